// Small builders shared by the graphics tests: .qvg files in memory and filled surfaces.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qvtest {

// A .qvg of the given type whose palette entry i is (i, 255 - i, i / 2), with index bytes from
// indexOf(x, y) and, for type 1, alpha bytes from alphaOf(x, y).
std::vector<uint8_t> MakeQvg(uint8_t type, int32_t width, int32_t height,
                             const std::function<uint8_t(int, int)>& indexOf,
                             const std::function<uint8_t(int, int)>& alphaOf = nullptr);
void PutBytes(qv::QVMemoryStream& stream, const std::vector<uint8_t>& bytes);

// A surface whose pixels and (with alpha) transparency bytes come from the functions.
void MakeSurface(qv::QVDIBBuf16& s, int w, int h, const std::function<uint16_t(int, int)>& pixel,
                 const std::function<uint8_t(int, int)>& alpha = nullptr);
// Fills pixels (row padding included) and the alpha plane with bytes from a seeded generator.
void RandomSurface(qv::QVDIBBuf16& s, int w, int h, bool withAlpha, uint32_t seed);

}  // namespace qvtest
