// Shrinking the screen to a thumbnail, and the thumbnail files.
#include "GAME/Thumbnail.h"

#include <algorithm>
#include <string>

#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/Resource.h"

namespace qv {

namespace {

// Averages 4x4 blocks of the screen into a 160x120 picture, stores it as a PNG, and later draws it
// back at 80x60 with 2x2 averages. Writing and drawing both take the file name from ThumbnailName,
// so they agree on it.
constexpr int kBlock = 4;  // screen pixels per thumbnail pixel, each way

// Rows are packed at 4 bytes a pixel: (2, 1) in a 160 wide image is byte 648. Nothing is range
// checked, so callers keep x and y inside.
uint8_t* PixelAt(RgbaImage& image, int x, int y) {
  return &image.pixels[(static_cast<size_t>(y) * static_cast<size_t>(image.width) +
                        static_cast<size_t>(x)) *
                       4];
}

}  // namespace

RgbaImage CaptureThumbnail() {
  RgbaImage thumbnail;
  thumbnail.width = kThumbnailWidth;
  thumbnail.height = kThumbnailHeight;
  // The fill also sets alpha to opaque, which the loop below leaves alone.
  thumbnail.pixels.assign(static_cast<size_t>(kThumbnailWidth) * kThumbnailHeight * 4, 255);
  const QVDIB16& screen = screenSurface();
  // A surface under 640x480 would be read past its edge, so it gives the plain white picture
  // instead.
  if (screen.GetWidth() < kThumbnailWidth * kBlock ||
      screen.GetHeight() < kThumbnailHeight * kBlock) {
    return thumbnail;
  }
  for (int ty = 0; ty < kThumbnailHeight; ++ty) {
    for (int tx = 0; tx < kThumbnailWidth; ++tx) {
      int sum[3] = {0, 0, 0};
      for (int y = 0; y < kBlock; ++y) {
        const uint16_t* row = screen.PixelPtr(tx * kBlock, ty * kBlock + y);
        for (int x = 0; x < kBlock; ++x) {
          sum[0] += Red8(row[x]);
          sum[1] += Green8(row[x]);
          sum[2] += Blue8(row[x]);
        }
      }
      uint8_t* out = PixelAt(thumbnail, tx, ty);
      // Adding 8, half of 16, rounds to nearest: a sum of 104 gives 7. The largest sum, 4080,
      // gives 255 and still fits.
      for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>((sum[c] + 8) / 16);
    }
  }
  return thumbnail;
}

QVString ThumbnailName(const QVString& saveName) {
  std::string name = saveName.CStr() != nullptr ? saveName.CStr() : "";
  // Only the last extension goes: "a.b.dat" becomes "a.b.png". A name without a dot just gains
  // ".png".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.erase(dot);
  return QVString((name + ".png").c_str());
}

bool WriteThumbnail(const QVString& saveName, const RgbaImage& thumbnail) {
  std::string path;
  return ResolveHostPath(resources.saveDirectory + ThumbnailName(saveName), true, path) &&
         WritePng(path, thumbnail);
}

bool DrawThumbnail(const QVString& saveName, int x, int y) {
  std::string path;
  RgbaImage image;
  // Everything is checked before the surface is touched. Width and height are compared one by one,
  // since 120x160 has the same product and PixelAt would then read wrong pixels.
  if (IsLinkInSaveFolder(ThumbnailName(saveName)) ||
      !ResolveHostPath(resources.saveDirectory + ThumbnailName(saveName), false, path) ||
      !ReadPng(path, image, int64_t{kThumbnailWidth} * kThumbnailHeight) ||
      image.width != kThumbnailWidth || image.height != kThumbnailHeight) {
    return false;
  }
  QVDIB16& screen = screenSurface();
  // A picture of an earlier frame and its text, made by the same glyphs: all of it counts as text.
  const int left = std::max(x, 0), top = std::max(y, 0);
  // Clipped to the surface: x = -10 gives left 0 and width 70.
  screen.Cells().Add({left, top, std::min(x + kThumbnailWidth / 2, screen.GetWidth()) - left,
                      std::min(y + kThumbnailHeight / 2, screen.GetHeight()) - top});
  for (int ty = 0; ty < kThumbnailHeight / 2; ++ty) {
    const int sy = y + ty;
    if (sy < 0 || sy >= screen.GetHeight()) continue;
    for (int tx = 0; tx < kThumbnailWidth / 2; ++tx) {
      const int sx = x + tx;
      // Skipped pixels still advance tx, so a clipped picture is cut, not shifted.
      if (sx < 0 || sx >= screen.GetWidth()) continue;
      int sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          const uint8_t* p = PixelAt(image, 2 * tx + dx, 2 * ty + dy);
          for (int c = 0; c < 3; ++c) sum[c] += p[c];
        }
      }
      *screen.PixelPtr(sx, sy) =
          PackRGB565(static_cast<uint8_t>((sum[0] + 2) / 4), static_cast<uint8_t>((sum[1] + 2) / 4),
                     static_cast<uint8_t>((sum[2] + 2) / 4));
    }
  }
  return true;
}

}  // namespace qv
