// Whether message pages and choice items fit where the engine lays them out.
#pragma once

#include <string>

#include "CLASS/SYSTEM/QVString.h"

namespace qvtool {

// Lays a message that ends with ">#" out as the window does, at once; what does not fit, empty
// when it fits or does not end a message (the rest of a page that fills the window is never
// shown). A translated page draws its single bytes. The screen module must exist.
std::string PageFitProblem(const qv::QVString* name, const qv::QVString& page, bool translated);
// Whether a choice item's text fits the frame it is drawn in.
bool ChoiceFits(const qv::QVString& item);

}  // namespace qvtool
