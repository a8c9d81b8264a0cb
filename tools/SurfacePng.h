// A surface of the engine written as an RGBA PNG, its alpha plane as the PNG's transparency.
#pragma once

#include <string>

#include "CLASS/SCREEN/QVDIB16.h"

namespace qvtool {

[[nodiscard]] bool WriteSurfacePng(const qv::QVDIB16& surface, const std::string& path);

}  // namespace qvtool
