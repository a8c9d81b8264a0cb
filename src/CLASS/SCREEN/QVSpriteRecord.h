// The 320-byte sprite slot record that save files hold verbatim.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace qv {

// Little-endian plain data; its layout is part of the save-file format.
struct QVSpriteRecord {
  int32_t kind;    // 0 image, 2 text, 4 colour fill
  char name[256];  // image file name or text, NUL-terminated
  uint8_t used;
  uint8_t visible;
  uint8_t reserved1[2];
  int32_t mode;   // 0 normal, 1 additive, 2 subtractive, 3..5 the same zoomed
  uint8_t level;  // transparency level, 0 = none
  uint8_t reserved2[3];
  int32_t width;
  int32_t height;
  int32_t x;
  int32_t y;
  int32_t zoomX;
  int32_t zoomY;
  int32_t zoomWidth;
  int32_t zoomHeight;
  int32_t textStyle;  // 0 plain, 1 shadow, 2 outline
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t reserved3;
  int32_t effect;  // 255 none; 0..3 colour effects, 4 tint
  uint8_t tintRed;
  uint8_t tintGreen;
  uint8_t tintBlue;
  uint8_t tintLevel;
};

static_assert(std::endian::native == std::endian::little, "records are stored as in memory");
static_assert(sizeof(QVSpriteRecord) == 320);
static_assert(offsetof(QVSpriteRecord, name) == 4);
static_assert(offsetof(QVSpriteRecord, used) == 260);
static_assert(offsetof(QVSpriteRecord, visible) == 261);
static_assert(offsetof(QVSpriteRecord, mode) == 264);
static_assert(offsetof(QVSpriteRecord, level) == 268);
static_assert(offsetof(QVSpriteRecord, width) == 272);
static_assert(offsetof(QVSpriteRecord, zoomX) == 288);
static_assert(offsetof(QVSpriteRecord, zoomHeight) == 300);
static_assert(offsetof(QVSpriteRecord, textStyle) == 304);
static_assert(offsetof(QVSpriteRecord, red) == 308);
static_assert(offsetof(QVSpriteRecord, effect) == 312);
static_assert(offsetof(QVSpriteRecord, tintLevel) == 319);

}  // namespace qv
