// The blit and pixel-effect family: copies, transparency, additive and subtractive blends,
// nearest-neighbour scaling and in-place colour effects on RGB565 surfaces.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/QVDIB16.h"

namespace qv {

// Levels L count transparency: 0 applies fully, 255 leaves the destination as it was.
// Unit-size members draw the w x h source rectangle at (sx, sy) with its corner at (dx, dy);
// scaled members stretch the whole source into the dw x dh rectangle at (dx, dy). Every member
// clips against the destination, and against the source too, so any arguments are safe.
void BltCopy(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy);
void BltBlend(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
              uint8_t level);
void BltAlpha(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy);
void BltAlphaLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
                   uint8_t level);
void BltAdd(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy);
void BltAddLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
                 uint8_t level);
void BltSub(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy);
void BltSubLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
                 uint8_t level);

void BltZoom(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh);
void BltZoomAlpha(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh);
void BltZoomAlphaLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                       uint8_t level);
void BltZoomAdd(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh);
void BltZoomAddLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                     uint8_t level);
void BltZoomSub(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh);
void BltZoomSubLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                     uint8_t level);

// Every word of the surface, row padding included, becomes the colour.
void FillColour(QVDIB16& surface, uint8_t r, uint8_t g, uint8_t b);
// 0 monochrome, 1 sepia, 2 invert, 3 monochrome-invert; other types change nothing (the tint,
// effect 4, needs its colour and goes through ApplyTint).
void ApplyColourEffect(QVDIB16& surface, int type);
// Keeps weight L of the picture and 255 - L of the tint colour.
void ApplyTint(QVDIB16& surface, uint8_t r, uint8_t g, uint8_t b, uint8_t level);
// Tints the destination under the whole mask where the mask's red level is below threshold.
void BltMaskTint(const QVDIB16& mask, QVDIB16& dst, int dx, int dy, uint8_t r, uint8_t g, uint8_t b,
                 uint8_t threshold);

}  // namespace qv
