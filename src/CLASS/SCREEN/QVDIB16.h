// QVDIB16: the RGB565 surface with an optional transparency plane, and the .qvg decoder.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/TextCells.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

// 8-bit channels to RGB565 by truncating the low bits.
constexpr uint16_t PackRGB565(uint8_t r, uint8_t g, uint8_t b) {
  return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | ((b & 0xF8) >> 3));
}
// Each channel widened to 8 bits by repeating its top bits below, so a full field gives 255.
constexpr uint8_t Red8(uint16_t p) {
  return static_cast<uint8_t>(((p & 0xF800) >> 8) + ((p & 0xE000) >> 13));
}
constexpr uint8_t Green8(uint16_t p) {
  return static_cast<uint8_t>(((p & 0x07E0) >> 3) + ((p & 0x0600) >> 9));
}
constexpr uint8_t Blue8(uint16_t p) {
  return static_cast<uint8_t>(((p & 0x001F) << 3) + ((p & 0x001C) >> 2));
}

// A top-down RGB565 picture. Rows are padded to 4 bytes; the alpha plane, when present, holds
// one transparency byte per pixel (0 opaque, 255 invisible) with no row padding. A surface owns
// its memory through its subclass; Pixels() and Alpha() are views replaced by every Create.
class QVDIB16 {
 public:
  // Largest picture a surface holds and a .qvg may announce, in pixels.
  static constexpr int64_t kMaxImagePixels = int64_t{8192} * 8192;
  // A .qvg: the magic byte, the type (1: with a transparency plane), two unused bytes, width and
  // height; then the red, green and blue palette levels, the index plane and the alpha plane.
  static constexpr uint8_t kQvgMagic = 110;
  static constexpr int32_t kQvgHeaderBytes = 12;
  static constexpr int32_t kQvgPaletteBytes = 768;

  QVDIB16() = default;
  QVDIB16(const QVDIB16&) = delete;
  QVDIB16& operator=(const QVDIB16&) = delete;
  virtual ~QVDIB16() = default;

  // Reshapes the surface and clears it (pixels black, alpha 255); a size of 0 or less, or one of
  // more than kMaxImagePixels pixels, makes it empty.
  virtual void Create(int32_t width, int32_t height, uint8_t alphaFlag) = 0;

  // Decodes a .qvg held in the stream. False, with the surface untouched, for a wrong magic
  // byte or a file whose header or planes are cut short or whose size is out of range; an
  // unknown image type succeeds without effect.
  [[nodiscard]] bool LoadFromStream(QVMemoryStream& stream);
  // The size LoadFromStream gives the surface, read from the header alone; false when it would
  // leave the surface as it is or empty it.
  [[nodiscard]] static bool QvgSize(const QVMemoryStream& stream, int32_t& width, int32_t& height,
                                    bool& alpha);
  // The bytes of pixels and alpha plane that Create(width, height, alpha) holds; 0 for a size
  // that makes the surface empty.
  static int64_t BytesFor(int32_t width, int32_t height, bool alpha);

  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  int32_t Pitch() const { return pitch_; }
  int32_t PitchPixels() const { return pitchPixels_; }
  int32_t SizeBytes() const { return sizeBytes_; }
  int32_t SizePixels() const { return sizePixels_; }
  bool HasAlpha() const { return hasAlpha_ != 0; }
  int32_t AlphaSize() const { return alphaSize_; }
  uint16_t* Pixels() { return pixels_; }
  const uint16_t* Pixels() const { return pixels_; }
  uint8_t* Alpha() { return alpha_; }
  const uint8_t* Alpha() const { return alpha_; }

  // No bounds checks: callers clip.
  uint16_t* PixelPtr(int x, int y) { return pixels_ + Index(x, y, pitchPixels_); }
  const uint16_t* PixelPtr(int x, int y) const { return pixels_ + Index(x, y, pitchPixels_); }
  uint8_t* AlphaPtr(int x, int y) { return alpha_ + Index(x, y, width_); }
  const uint8_t* AlphaPtr(int x, int y) const { return alpha_ + Index(x, y, width_); }

  // Where text was drawn into the surface, while the record is on; every Create empties it.
  TextCells& Cells() { return cells_; }
  const TextCells& Cells() const { return cells_; }

 protected:
  // The geometry step shared by both kinds; false when the surface ends up empty.
  bool SetGeometry(int32_t width, int32_t height, uint8_t alphaFlag);
  void SetPlanes(uint16_t* pixels, uint8_t* alpha) {
    pixels_ = pixels;
    alpha_ = alpha;
  }

 private:
  static int64_t Index(int x, int y, int32_t rowLength) { return int64_t{y} * rowLength + x; }

  int32_t width_ = 0;
  int32_t height_ = 0;
  int32_t pitch_ = 0;
  int32_t pitchPixels_ = 0;
  int32_t sizeBytes_ = 0;
  int32_t sizePixels_ = 0;
  uint16_t* pixels_ = nullptr;
  uint8_t hasAlpha_ = 0;
  int32_t alphaSize_ = 0;
  uint8_t* alpha_ = nullptr;
  TextCells cells_;
};

}  // namespace qv
