// QVSprite: slot operations, composition and the rebuild from saved records.
#include "CLASS/SCREEN/QVSprite.h"

#include <cstring>

#include "CLASS/SCREEN/QVBlit.h"

namespace qv {

namespace {

// Keeps a fixed set of sprite slots, each a picture and a record at the same index. Loading an
// image, text or a fill resets the record first, so the slot starts hidden, unzoomed and without
// an effect. Position, level, mode and zoom change only the record and are applied when drawing,
// whereas effects and tints rewrite the pixels. DrawAll paints in index order, so slot 0 lies
// behind the rest. RebuildSlot restores a saved record by replaying these same calls in a fixed
// order.
constexpr int32_t kKindImage = 0;
constexpr int32_t kKindText = 2;
constexpr int32_t kKindFill = 4;
// The value of a record's effect field that marks a tint, whose colour and weight are then in the
// tint fields. It is unrelated to kKindFill, which belongs to the kind field.
constexpr int32_t kTint = 4;

// A saved name need not be terminated.
QVString SavedName(const QVSpriteRecord& saved) {
  return QVString(saved.name, static_cast<int32_t>(strnlen(saved.name, sizeof saved.name - 1)));
}

// Positions and sizes come from scripts and save files and may be extreme; sums wrap in 32 bits
// as two's-complement values instead of overflowing.
int32_t Add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t Sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

}  // namespace

QVSprite::QVSprite() {
  for (int i = 0; i < kSlots; ++i) ResetSlot(i);
}

void QVSprite::SetName(QVSpriteRecord& r, const QVString& name) {
  std::memset(r.name, 0, sizeof r.name);
  // One byte is left for the terminating zero, which the memset has already written; a longer name
  // is cut.
  const int32_t n = std::min<int32_t>(name.Length(), sizeof r.name - 1);
  if (n > 0) std::memcpy(r.name, name.CStr(), static_cast<size_t>(n));
}

// Clears the record only; the picture stays in images_ until the slot is filled again. A cleared
// kind equals kKindImage, so it is the used field that tells an empty slot.
void QVSprite::ResetSlot(int slot) {
  if (!Valid(slot)) return;
  QVSpriteRecord& r = records_[slot];
  std::memset(&r, 0, sizeof r);
  r.effect = kNoEffect;
}

void QVSprite::LoadImage(int slot, const QVString& name, QVMemoryStream& stream) {
  if (!Valid(slot)) return;
  ResetSlot(slot);
  QVDIBBuf16& image = images_[slot];
  (void)image.LoadFromStream(stream);
  QVSpriteRecord& r = records_[slot];
  r.kind = kKindImage;
  r.used = 1;
  // The size is read back from the surface after decoding, so the record matches the picture
  // actually held.
  r.width = r.zoomWidth = image.GetWidth();
  r.height = r.zoomHeight = image.GetHeight();
  SetName(r, name);
}

void QVSprite::SwapImage(int slot, const QVString& name, QVMemoryStream& stream) {
  if (!Valid(slot)) return;
  // A copy, not a reference, because LoadImage resets the record. Only visibility and the centre
  // are carried over: a picture 200 wide at x = 100 replaced by one 100 wide moves to 100 + (200 -
  // 100) / 2 = 150. Level, mode, zoom and effect start afresh.
  const QVSpriteRecord old = records_[slot];
  LoadImage(slot, name, stream);
  QVSpriteRecord& r = records_[slot];
  r.visible = old.visible;
  r.x = Add32(old.x, Sub32(old.width, r.width) / 2);
  r.y = Add32(old.y, Sub32(old.height, r.height) / 2);
}

void QVSprite::SetText(int slot, QVTextOut16& textOut, const QVString& text, int style, uint8_t red,
                       uint8_t green, uint8_t blue) {
  if (!Valid(slot)) return;
  ResetSlot(slot);
  QVSpriteRecord& r = records_[slot];
  // Measuring comes first because Create needs the size. Colour and style reach RenderSpriteText
  // only through the record, so they are stored before that call.
  textOut.MeasureSpriteText(r, text);
  r.red = red;
  r.green = green;
  r.blue = blue;
  r.textStyle = style;
  images_[slot].Create(r.width, r.height, 1);
  textOut.RenderSpriteText(r, images_[slot], text);
  r.kind = kKindText;
  r.used = 1;
  r.zoomWidth = r.width;
  r.zoomHeight = r.height;
  SetName(r, text);
}

void QVSprite::SetFill(int slot, int w, int h, uint8_t red, uint8_t green, uint8_t blue) {
  if (!Valid(slot)) return;
  ResetSlot(slot);
  images_[slot].Create(w, h, 0);
  FillColour(images_[slot], red, green, blue);
  QVSpriteRecord& r = records_[slot];
  r.red = red;
  r.green = green;
  r.blue = blue;
  r.kind = kKindFill;
  r.used = 1;
  // The record keeps the size as asked for, even when Create made the surface empty for it.
  r.width = r.zoomWidth = w;
  r.height = r.zoomHeight = h;
}

void QVSprite::CopySlot(int from, int to) {
  // Copying a slot onto itself has to stop here, since Create would clear the picture before it
  // was read.
  if (!Valid(from) || !Valid(to) || from == to) return;
  const QVDIBBuf16& src = images_[from];
  images_[to].Create(src.GetWidth(), src.GetHeight(), src.HasAlpha() ? 1 : 0);
  BltCopy(src, images_[to], 0, 0, src.GetWidth(), src.GetHeight(), 0, 0);
  // The copy takes over position, visibility and the mark of a used-up colour effect as well.
  records_[to] = records_[from];
}

void QVSprite::SetPosition(int slot, int x, int y) {
  if (!Valid(slot)) return;
  QVSpriteRecord& r = records_[slot];
  // For a zoomed slot (x, y) places the zoomed picture, and the unzoomed position is derived so
  // that both share a centre. With width 100, zoomWidth 200 and x = 50, r.x becomes 50 - (100 -
  // 200) / 2 = 100.
  if (Zoomed(r.mode)) {
    r.zoomX = x;
    r.zoomY = y;
    r.x = Sub32(x, Sub32(r.width, r.zoomWidth) / 2);
    r.y = Sub32(y, Sub32(r.height, r.zoomHeight) / 2);
  } else {
    r.x = x;
    r.y = y;
  }
  r.visible = 1;
}

void QVSprite::HideSlot(int slot) {
  if (slot == -1) return HideAll();
  if (Valid(slot)) records_[slot].visible = 0;
}

void QVSprite::HideAll() {
  for (QVSpriteRecord& r : records_) r.visible = 0;
}

void QVSprite::ShowSlot(int slot) {
  if (Valid(slot)) records_[slot].visible = 1;
}

void QVSprite::SetLevel(int slot, int level) {
  // Only the low 8 bits are kept: 300 becomes 44, and 256 becomes 0, which DrawSlot treats as no
  // level.
  if (Valid(slot)) records_[slot].level = static_cast<uint8_t>(level);
}

void QVSprite::SetNormal(int slot) {
  // This also ends a zoom; the slot is drawn again at r.x and r.y in its own size.
  if (Valid(slot)) records_[slot].mode = 0;
}

void QVSprite::SetAdditive(int slot) {
  // Modes 0, 1 and 2 are normal, additive and subtractive at the picture's own size, and 3, 4 and
  // 5 are the same three zoomed. A zoomed slot therefore goes to 4 here and keeps its zoom.
  if (Valid(slot)) records_[slot].mode = Zoomed(records_[slot].mode) ? 4 : 1;
}

void QVSprite::SetSubtractive(int slot) {
  if (Valid(slot)) records_[slot].mode = Zoomed(records_[slot].mode) ? 5 : 2;
}

// Keeps the blending and the centre: a slot at x = 100 with width 100, zoomed to 200, gets zoomX =
// 100 + (100 - 200) / 2 = 50. Each call starts from the unzoomed position and size, so repeated
// zooms do not add up.
void QVSprite::ZoomSlot(int slot, int w, int h) {
  if (!Valid(slot)) return;
  QVSpriteRecord& r = records_[slot];
  if (r.mode == 1 || r.mode == 4) {
    r.mode = 4;
  } else if (r.mode == 2 || r.mode == 5) {
    r.mode = 5;
  } else {
    r.mode = 3;
  }
  r.zoomWidth = w;
  r.zoomHeight = h;
  r.zoomX = Add32(r.x, Sub32(r.width, w) / 2);
  r.zoomY = Add32(r.y, Sub32(r.height, h) / 2);
}

void QVSprite::ApplyEffect(int slot, int type) {
  // The effect overwrites the pixels and cannot be undone, so a slot takes one until it is filled
  // again.
  if (!Valid(slot) || HasEffect(slot)) return;
  ApplyColourEffect(images_[slot], type);
  QVSpriteRecord& r = records_[slot];
  r.effect = type;
  r.tintRed = r.tintGreen = r.tintBlue = r.tintLevel = 0;
}

void QVSprite::TintSlot(int slot, uint8_t red, uint8_t green, uint8_t blue, uint8_t weight) {
  if (!Valid(slot) || HasEffect(slot)) return;
  ApplyTint(images_[slot], red, green, blue, weight);
  QVSpriteRecord& r = records_[slot];
  r.effect = kTint;
  // Kept so that RebuildSlot can repeat the tint on a freshly made picture.
  r.tintRed = red;
  r.tintGreen = green;
  r.tintBlue = blue;
  r.tintLevel = weight;
}

// The slot is not checked here; DrawAll passes indices in range. A level of 0 selects the routine
// without a level, and an unknown mode draws nothing.
void QVSprite::DrawSlot(int slot, QVDIB16& target) const {
  const QVSpriteRecord& r = records_[slot];
  const QVDIBBuf16& image = images_[slot];
  const uint8_t level = r.level;
  switch (r.mode) {
    case 0:
      if (level == 0) return BltAlpha(image, target, r.x, r.y, r.width, r.height, 0, 0);
      return BltAlphaLevel(image, target, r.x, r.y, r.width, r.height, 0, 0, level);
    case 1:
      if (level == 0) return BltAdd(image, target, r.x, r.y, r.width, r.height, 0, 0);
      return BltAddLevel(image, target, r.x, r.y, r.width, r.height, 0, 0, level);
    case 2:
      if (level == 0) return BltSub(image, target, r.x, r.y, r.width, r.height, 0, 0);
      return BltSubLevel(image, target, r.x, r.y, r.width, r.height, 0, 0, level);
    case 3:
      if (level == 0)
        return BltZoomAlpha(image, target, r.zoomX, r.zoomY, r.zoomWidth, r.zoomHeight);
      return BltZoomAlphaLevel(image, target, r.zoomX, r.zoomY, r.zoomWidth, r.zoomHeight, level);
    case 4:
      if (level == 0) return BltZoomAdd(image, target, r.zoomX, r.zoomY, r.zoomWidth, r.zoomHeight);
      return BltZoomAddLevel(image, target, r.zoomX, r.zoomY, r.zoomWidth, r.zoomHeight, level);
    case 5:
      if (level == 0) return BltZoomSub(image, target, r.zoomX, r.zoomY, r.zoomWidth, r.zoomHeight);
      return BltZoomSubLevel(image, target, r.zoomX, r.zoomY, r.zoomWidth, r.zoomHeight, level);
    default: return;
  }
}

void QVSprite::DrawAll(QVDIB16& target) const {
  for (int i = 0; i < kSlots; ++i) {
    if (records_[i].visible != 0) DrawSlot(i, target);
  }
}

void QVSprite::GetRecord(int slot, QVSpriteRecord& out) const {
  // An invalid slot yields the background's record.
  out = records_[Valid(slot) ? slot : 0];
}

int QVSprite::GetDisplayWidth(int slot) const {
  if (!Valid(slot)) return 0;
  const QVSpriteRecord& r = records_[slot];
  return Zoomed(r.mode) ? r.zoomWidth : r.width;
}

int QVSprite::GetDisplayHeight(int slot) const {
  if (!Valid(slot)) return 0;
  const QVSpriteRecord& r = records_[slot];
  return Zoomed(r.mode) ? r.zoomHeight : r.height;
}

const QVDIBBuf16& QVSprite::Image(int slot) const { return images_[Valid(slot) ? slot : 0]; }

// Predicts what RebuildSlot would allocate without creating anything: images from their header,
// text by measuring it. The alpha arguments mirror the Create calls, true for text and false for
// fills, and must change along with them.
int64_t QVSprite::RebuildBytes(const QVSpriteRecord& saved, QVTextOut16& textOut,
                               const QVMemoryStream* image) {
  if (saved.used == 0) return 0;
  switch (saved.kind) {
    case kKindImage: {
      int32_t width = 0;
      int32_t height = 0;
      bool alpha = false;
      if (image == nullptr || !QVDIB16::QvgSize(*image, width, height, alpha)) return 0;
      return QVDIB16::BytesFor(width, height, alpha);
    }
    case kKindText: {
      QVSpriteRecord measured;
      textOut.MeasureSpriteText(measured, SavedName(saved));
      return QVDIB16::BytesFor(measured.width, measured.height, true);
    }
    case kKindFill: return QVDIB16::BytesFor(saved.width, saved.height, false);
    default: return 0;
  }
}

// The order matters. The picture comes first because filling a slot resets its record, mode
// precedes zoom, zoom precedes position, and visibility comes last.
void QVSprite::RebuildSlot(int slot, const QVSpriteRecord& saved, QVTextOut16& textOut,
                           QVMemoryStream* image) {
  if (!Valid(slot)) return;
  ResetSlot(slot);
  if (saved.used == 0) return;
  const QVString name = SavedName(saved);
  switch (saved.kind) {
    case kKindImage:
      if (image != nullptr) {
        LoadImage(slot, name, *image);
      } else {
        images_[slot].Create(0, 0, 0);  // no stale picture from before the load
      }
      break;
    case kKindText:
      SetText(slot, textOut, name, saved.textStyle, saved.red, saved.green, saved.blue);
      break;
    case kKindFill:
      SetFill(slot, saved.width, saved.height, saved.red, saved.green, saved.blue);
      break;
    default: break;
  }
  SetLevel(slot, saved.level);
  // The slot is not zoomed yet, so a saved 4 becomes 1 here and ZoomSlot raises it back to 4;
  // likewise 5 goes through 2. A saved 3 needs no step, as ZoomSlot makes it from 0.
  switch (saved.mode) {
    case 1:
    case 4: SetAdditive(slot); break;
    case 2:
    case 5: SetSubtractive(slot); break;
    default: break;
  }
  if (Zoomed(saved.mode)) {
    ZoomSlot(slot, saved.zoomWidth, saved.zoomHeight);
    // With the zoomed mode set, SetPosition takes zoomX and zoomY and works out the unzoomed
    // position itself.
    SetPosition(slot, saved.zoomX, saved.zoomY);
  } else {
    SetPosition(slot, saved.x, saved.y);
  }
  // The picture was made anew without its colour change, so the saved one is applied again.
  if (saved.effect == kTint) {
    TintSlot(slot, saved.tintRed, saved.tintGreen, saved.tintBlue, saved.tintLevel);
  } else if (saved.effect != kNoEffect) {
    ApplyEffect(slot, saved.effect);
  }
  ShowSlot(slot);
  // SetPosition has already made the slot visible, so hiding it any earlier would be undone.
  if (saved.visible == 0) HideSlot(slot);
}

}  // namespace qv
