// The blit family: clipping, row walking and nearest-neighbour sampling around the row kernels.
#include "CLASS/SCREEN/QVBlit.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SCREEN/BlendTables.h"
#include "CLASS/SCREEN/BlitRows.h"

namespace qv {

namespace {

// Draws rectangles of one 16-bit surface onto another, at unit size or scaled, and recolours
// surfaces in place. Unit-size calls fill a Rect, clip it with ClipUnit and hand its rows to a
// kernel, or to memmove for plain copies. Scaled calls set up a ZoomWalk with PrepareZoom, and
// WalkZoom then steps through the source rows for ZoomCopy or ZoomBlend. Both paths clip before
// they carry text cells or take row pointers, and return with the destination untouched when
// nothing is left to draw.
struct Rect {
  int64_t dx, dy, w, h, sx, sy;
};

// Clips one axis against the destination (moving the source start along), then against the
// source so that no read leaves it either.
void ClipAxis(int64_t& d, int64_t& len, int64_t& s, int64_t dstLen, int64_t srcLen) {
  // With d = -3, len = 10 and s = 0, the first three pixels fall off the edge: len becomes 7, s 3
  // and d 0.
  if (d < 0) {
    len += d;
    s -= d;
    d = 0;
  }
  if (d + len > dstLen) len = dstLen - d;
  // A negative source start moves the destination right by as much as the length shrinks, so d +
  // len stays within the limit set above.
  if (s < 0) {
    len += s;
    d -= s;
    s = 0;
  }
  if (s + len > srcLen) len = srcLen - s;
}

// Clipping can leave a length of zero or less, which means nothing is visible; r is fit for use
// only when this returns true.
bool ClipUnit(const QVDIB16& src, const QVDIB16& dst, Rect& r) {
  ClipAxis(r.dx, r.w, r.sx, dst.GetWidth(), src.GetWidth());
  ClipAxis(r.dy, r.h, r.sy, dst.GetHeight(), src.GetHeight());
  return r.w > 0 && r.h > 0;
}

// The source's text cells follow its pixels; replaced: the destination's own pixels are gone.
void CarryCells(const QVDIB16& src, QVDIB16& dst, const Rect& r, bool replaced) {
  dst.Cells().CarryCopy(src.Cells(), static_cast<int>(r.sx), static_cast<int>(r.sy),
                        static_cast<int>(r.w), static_cast<int>(r.h), static_cast<int>(r.dx),
                        static_cast<int>(r.dy), replaced);
}

// r is taken by value, so clipping leaves the caller's rectangle alone. The cells are carried as
// not replaced, because the destination can show through a blend.
void BlendRect(const QVDIB16& src, QVDIB16& dst, Rect r, BlendOp op, uint8_t level) {
  if (!ClipUnit(src, dst, r)) return;
  CarryCells(src, dst, r, false);
  const RowKernel kernel = ActiveRowKernel(op);
  const auto n = static_cast<int32_t>(r.w);
  for (int64_t row = 0; row < r.h; ++row) {
    const auto sx = static_cast<int>(r.sx);
    const auto sy = static_cast<int>(r.sy + row);
    // Null can reach only the Blend kernel: the callers that pass another op check HasAlpha first.
    const uint8_t* alpha = src.HasAlpha() ? src.AlphaPtr(sx, sy) : nullptr;
    kernel(src.PixelPtr(sx, sy), alpha,
           dst.PixelPtr(static_cast<int>(r.dx), static_cast<int>(r.dy + row)), n, level);
  }
}

// The destination rectangle after clipping and the 16.16 sampling positions of its first pixel.
struct ZoomWalk {
  int64_t dx, dy, w, h;
  int64_t startX, startY, stepX, stepY;
};

// The full rectangle goes along with the clipped one, which alone no longer tells the scale.
void CarryZoomCells(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                    const ZoomWalk& z, bool replaced) {
  dst.Cells().CarryZoom(src.Cells(), src.GetWidth(), src.GetHeight(), {dx, dy, dw, dh},
                        {static_cast<int>(z.dx), static_cast<int>(z.dy), static_cast<int>(z.w),
                         static_cast<int>(z.h)},
                        replaced);
}

// Only the destination is clipped; the sampler skips source positions outside the image.
bool ClipAxisZoom(int64_t& d, int64_t& len, int64_t dstLen, int64_t srcLen, int64_t& start,
                  int64_t& step) {
  // The step is kept in single precision, as the picture's sampling depends on its rounding.
  const auto stepF = static_cast<float>(1.0 / (static_cast<double>(len) / srcLen));
  // The step is source pixels per destination pixel: 100 pixels stretched to 200 give 0.5, kept as
  // 32768.
  step = static_cast<int64_t>(stepF * 65536.0f);
  int64_t skip = 0;
  if (d < 0) {
    len += d;
    skip = -d;
    d = 0;
  }
  if (d + len > dstLen) len = dstLen - d;
  // The start comes from the float step, not from the truncated one. At a third of a pixel per
  // step, skipping 300 pixels gives 100 * 65536 = 6553600, while 300 * 21845 would give 6553500
  // and sample column 99.
  start = static_cast<int64_t>(static_cast<float>(static_cast<float>(skip) * stepF) * 65536.0f);
  return len > 0;
}

bool PrepareZoom(const QVDIB16& src, const QVDIB16& dst, int dx, int dy, int dw, int dh,
                 ZoomWalk& z) {
  // Empty sizes must be turned away here, since ClipAxisZoom divides by both the source length and
  // the scale.
  if (src.GetWidth() <= 0 || src.GetHeight() <= 0 || dw <= 0 || dh <= 0) return false;
  z.dx = dx;
  z.dy = dy;
  z.w = dw;
  z.h = dh;
  return ClipAxisZoom(z.dx, z.w, dst.GetWidth(), src.GetWidth(), z.startX, z.stepX) &&
         ClipAxisZoom(z.dy, z.h, dst.GetHeight(), src.GetHeight(), z.startY, z.stepY);
}

// Destination pixels of one row whose sample lies inside the source: positions only grow, so
// they form a prefix of the row.
int64_t SampledRun(const ZoomWalk& z, int64_t srcWidth) {
  // The step truncates to 0 when the enlargement exceeds 65536 times; the whole row then samples
  // one column, and the division below must not be reached.
  if (z.stepX == 0) return (z.startX >> 16) < srcWidth ? z.w : 0;
  const int64_t limit = srcWidth << 16;  // first position outside
  if (z.startX >= limit) return 0;
  // Division rounded up counts the positions below the limit: a source 3 wide with a step of 1.5
  // gives 2, for positions 0 and 1.5, as the next one is 3.0.
  return std::min(z.w, (limit - z.startX + z.stepX - 1) / z.stepX);
}

// Calls rowFn with the source row, the destination row and the run, which is the same for all rows
// because the horizontal positions do not depend on the row.
template <typename RowFn>
void WalkZoom(const QVDIB16& src, const ZoomWalk& z, RowFn&& rowFn) {
  const int64_t run = SampledRun(z, src.GetWidth());
  if (run <= 0) return;
  int64_t fy = z.startY;
  for (int64_t row = 0; row < z.h; ++row, fy += z.stepY) {
    const int64_t sy = fy >> 16;
    // Source rows only grow, so the remaining destination rows lie outside as well.
    if (sy >= src.GetHeight()) return;
    rowFn(static_cast<int>(sy), static_cast<int>(z.dy + row), run);
  }
}

// Destination rows that sample the same source row as the one before them repeat it.
void ZoomCopy(const QVDIB16& src, QVDIB16& dst, const ZoomWalk& z) {
  int previousSy = -1;
  const uint16_t* previous = nullptr;
  WalkZoom(src, z, [&](int sy, int dy, int64_t run) {
    uint16_t* d = dst.PixelPtr(static_cast<int>(z.dx), dy);
    if (sy == previousSy) {
      // The earlier destination row is already sampled, so it is copied at two bytes per pixel; at
      // threefold height this serves about two rows in three.
      std::memcpy(d, previous, static_cast<size_t>(run) * 2);
    } else {
      const uint16_t* s = src.PixelPtr(0, sy);
      int64_t fx = z.startX;
      for (int64_t i = 0; i < run; ++i, fx += z.stepX) d[i] = s[fx >> 16];
    }
    previousSy = sy;
    previous = d;
  });
}

// The sampled pixels and transparencies of a row are gathered once and blended by the row
// kernel; rows sampling the same source row reuse them when the row fits the buffer.
void ZoomBlend(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh, BlendOp op,
               uint8_t level) {
  ZoomWalk z;
  if (!PrepareZoom(src, dst, dx, dy, dw, dh, z)) return;
  CarryZoomCells(src, dst, dx, dy, dw, dh, z, !src.HasAlpha());
  // Without transparencies there is nothing to blend by, so op and level play no part and the
  // picture is copied scaled.
  if (!src.HasAlpha()) {
    ZoomCopy(src, dst, z);
    return;
  }
  const BlitKernels& kernels = ActiveKernels();
  const RowKernel kernel = kernels.rows[static_cast<int>(op)];
  constexpr int32_t kBuffer = GatherPlan::kPixels;
  uint16_t pixels[kBuffer];
  uint8_t alpha[kBuffer];
  GatherPlan plan;
  // The plan depends only on the starting column, so a row that fits the buffer needs it built
  // just once for the whole picture.
  int64_t columnsFrom = -1;  // the first destination column of the plan
  int gatheredSy = -1;
  // Bytes from the start of each plane to its end, for the gather's slack.
  const int64_t pixelBytes = src.SizeBytes();
  const int64_t alphaBytes = src.AlphaSize();
  WalkZoom(src, z, [&](int sy, int dy, int64_t run) {
    const uint16_t* s = src.PixelPtr(0, sy);
    const uint8_t* a = src.AlphaPtr(0, sy);
    uint16_t* d = dst.PixelPtr(static_cast<int>(z.dx), dy);
    for (int64_t done = 0; done < run; done += kBuffer) {
      const auto n = static_cast<int32_t>(std::min<int64_t>(kBuffer, run - done));
      // Both conditions matter: the buffers hold a complete row only when the run fits, and they
      // belong to source row gatheredSy.
      if (run <= kBuffer && sy == gatheredSy) {
        kernel(pixels, alpha, d, n, level);
        continue;
      }
      if (columnsFrom != done) {
        // Each chunk starts at the position that stepping from the row's start would have reached,
        // so chunk borders do not shift the samples.
        int64_t fx = z.startX + done * z.stepX;
        for (int32_t i = 0; i < n; ++i, fx += z.stepX) {
          plan.columns[i] = static_cast<int32_t>(fx >> 16);
        }
        plan.n = n;
        kernels.planGather(plan);
        columnsFrom = done;
      }
      // Columns never decrease, so the chunk's last one is the furthest read and decides whether
      // the slack fits.
      const int32_t last = plan.columns[n - 1];
      const int64_t at = int64_t{sy} * src.PitchPixels() + last;
      const int64_t alphaAt = int64_t{sy} * src.GetWidth() + last;
      // Pixels take two bytes and transparencies one, hence the different end offsets. Close to
      // the end of either plane the table version gathers instead.
      const bool roomy =
          2 * at + 2 + kGatherSlack <= pixelBytes && alphaAt + 1 + kGatherSlack <= alphaBytes;
      (roomy ? kernels.gather : TableKernels().gather)(s, a, plan, pixels, alpha);
      // A wider row leaves only its last chunk in the buffers, so it is marked as not reusable.
      gatheredSy = run > kBuffer ? -1 : sy;
      kernel(pixels, alpha, d + done, n, level);
    }
  });
}

}  // namespace

void BltCopy(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy) {
  Rect r{dx, dy, w, h, sx, sy};
  if (!ClipUnit(src, dst, r)) return;
  CarryCells(src, dst, r, true);
  // Transparencies are copied only when both surfaces have them; otherwise those of the
  // destination stay as they were.
  const bool withAlpha = src.HasAlpha() && dst.HasAlpha();
  for (int64_t row = 0; row < r.h; ++row) {
    const auto sxi = static_cast<int>(r.sx);
    const auto syi = static_cast<int>(r.sy + row);
    const auto dxi = static_cast<int>(r.dx);
    const auto dyi = static_cast<int>(r.dy + row);
    // memmove allows the two spans to overlap within a row when source and destination are the
    // same surface.
    std::memmove(dst.PixelPtr(dxi, dyi), src.PixelPtr(sxi, syi), static_cast<size_t>(r.w) * 2);
    if (withAlpha) {
      std::memmove(dst.AlphaPtr(dxi, dyi), src.AlphaPtr(sxi, syi), static_cast<size_t>(r.w));
    }
  }
}

void BltBlend(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
              uint8_t level) {
  BlendRect(src, dst, {dx, dy, w, h, sx, sy}, BlendOp::Blend, level);
}

void BltAlpha(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy) {
  // A source without transparencies counts as opaque, so it is copied and its cells replace those
  // below.
  if (!src.HasAlpha()) return BltCopy(src, dst, dx, dy, w, h, sx, sy);
  BlendRect(src, dst, {dx, dy, w, h, sx, sy}, BlendOp::Alpha, 0);
}

void BltAlphaLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
                   uint8_t level) {
  // Without transparencies the level alone weighs the whole rectangle, through the Blend kernel.
  BlendRect(src, dst, {dx, dy, w, h, sx, sy}, src.HasAlpha() ? BlendOp::AlphaLevel : BlendOp::Blend,
            level);
}

void BltAdd(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy) {
  // Adding needs the source's transparencies; without them nothing is drawn and no cells are
  // carried. The other unit-size additive and subtractive calls do the same.
  if (src.HasAlpha()) BlendRect(src, dst, {dx, dy, w, h, sx, sy}, BlendOp::Add, 0);
}

void BltAddLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
                 uint8_t level) {
  if (src.HasAlpha()) BlendRect(src, dst, {dx, dy, w, h, sx, sy}, BlendOp::AddLevel, level);
}

void BltSub(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy) {
  if (src.HasAlpha()) BlendRect(src, dst, {dx, dy, w, h, sx, sy}, BlendOp::Sub, 0);
}

void BltSubLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int w, int h, int sx, int sy,
                 uint8_t level) {
  if (src.HasAlpha()) BlendRect(src, dst, {dx, dy, w, h, sx, sy}, BlendOp::SubLevel, level);
}

void BltZoom(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh) {
  ZoomWalk z;
  if (!PrepareZoom(src, dst, dx, dy, dw, dh, z)) return;
  // Each destination pixel drawn is overwritten, so the cells are carried as replaced. The
  // destination's transparencies are not written.
  CarryZoomCells(src, dst, dx, dy, dw, dh, z, true);
  ZoomCopy(src, dst, z);
}

void BltZoomAlpha(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh) {
  ZoomBlend(src, dst, dx, dy, dw, dh, BlendOp::Alpha, 0);
}

void BltZoomAlphaLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                       uint8_t level) {
  ZoomBlend(src, dst, dx, dy, dw, dh, BlendOp::AlphaLevel, level);
}

void BltZoomAdd(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh) {
  ZoomBlend(src, dst, dx, dy, dw, dh, BlendOp::Add, 0);
}

void BltZoomAddLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                     uint8_t level) {
  ZoomBlend(src, dst, dx, dy, dw, dh, BlendOp::AddLevel, level);
}

void BltZoomSub(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh) {
  ZoomBlend(src, dst, dx, dy, dw, dh, BlendOp::Sub, 0);
}

void BltZoomSubLevel(const QVDIB16& src, QVDIB16& dst, int dx, int dy, int dw, int dh,
                     uint8_t level) {
  ZoomBlend(src, dst, dx, dy, dw, dh, BlendOp::SubLevel, level);
}

void FillColour(QVDIB16& surface, uint8_t r, uint8_t g, uint8_t b) {
  // The fill wipes out the text along with the pixels, so its cells have to go too.
  surface.Cells().Clear();
  std::fill_n(surface.Pixels(), surface.SizePixels(), PackRGB565(r, g, b));
}

// Only pixel values change, so the text cells stay, unlike in FillColour.
void ApplyColourEffect(QVDIB16& surface, int type) {
  ActiveKernels().colourEffect(surface.Pixels(), surface.SizePixels(), type);
}

void ApplyTint(QVDIB16& surface, uint8_t r, uint8_t g, uint8_t b, uint8_t level) {
  // The two weights add up to 255, and the colour is multiplied by its weight once per call: level
  // 100 leaves 155 for the tint.
  const auto tint = static_cast<uint8_t>(255 - level);
  ActiveKernels().tint(surface.Pixels(), nullptr, surface.SizePixels(), level, Mul(tint, r),
                       Mul(tint, g), Mul(tint, b), 0);
}

void BltMaskTint(const QVDIB16& mask, QVDIB16& dst, int dx, int dy, uint8_t r, uint8_t g, uint8_t b,
                 uint8_t threshold) {
  // The mask takes the place of the source in clipping, so its pixels stay lined up with the
  // destination when dx or dy is negative.
  Rect rect{dx, dy, mask.GetWidth(), mask.GetHeight(), 0, 0};
  if (!ClipUnit(mask, dst, rect)) return;
  const BlitKernels& kernels = ActiveKernels();
  for (int64_t row = 0; row < rect.h; ++row) {
    // The fixed weights 100 and 155 give the same mix as ApplyTint at level 100; here the mask row
    // and threshold select the pixels.
    kernels.tint(dst.PixelPtr(static_cast<int>(rect.dx), static_cast<int>(rect.dy + row)),
                 mask.PixelPtr(static_cast<int>(rect.sx), static_cast<int>(rect.sy + row)),
                 static_cast<int32_t>(rect.w), 100, Mul(155, r), Mul(155, g), Mul(155, b),
                 threshold);
  }
}

}  // namespace qv
