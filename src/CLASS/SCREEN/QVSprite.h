// QVSprite: the 32-layer sprite set, slot 0 the background, composed on demand.
#pragma once

#include <cstdint>

#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Each slot is a record (saved verbatim) and an owned image that is reshaped, never replaced.
// Every operation ignores a slot index outside 0 .. 31; the getters then read 0 and GetRecord
// gives slot 0's record.
class QVSprite {
 public:
  static constexpr int kSlots = 32;

  QVSprite();
  QVSprite(const QVSprite&) = delete;
  QVSprite& operator=(const QVSprite&) = delete;

  void ResetSlot(int slot);
  // The decoder's result is not tested: a rejected file leaves the previous pixels.
  void LoadImage(int slot, const QVString& name, QVMemoryStream& stream);
  // A new image whose centre stays where the old one's was; keeps only the visibility.
  void SwapImage(int slot, const QVString& name, QVMemoryStream& stream);
  void SetText(int slot, QVTextOut16& textOut, const QVString& text, int style, uint8_t r,
               uint8_t g, uint8_t b);
  void SetFill(int slot, int w, int h, uint8_t r, uint8_t g, uint8_t b);
  // Copying a slot onto itself changes nothing.
  void CopySlot(int from, int to);
  // Zoomed slots take (x, y) as the zoomed rectangle's corner. Shows the slot.
  void SetPosition(int slot, int x, int y);
  // Slot -1 hides all.
  void HideSlot(int slot);
  void HideAll();
  void ShowSlot(int slot);
  // Modulo 256.
  void SetLevel(int slot, int level);
  void SetNormal(int slot);
  void SetAdditive(int slot);
  void SetSubtractive(int slot);
  // Zooms about the image's centre to w x h.
  void ZoomSlot(int slot, int w, int h);
  // Each image takes one colour effect or tint until it is given new content.
  void ApplyEffect(int slot, int type);
  void TintSlot(int slot, uint8_t r, uint8_t g, uint8_t b, uint8_t weight);
  // Whether the slot's image has taken its colour effect or tint.
  bool HasEffect(int slot) const { return Valid(slot) && records_[slot].effect != kNoEffect; }

  // Draws the visible slots, 0 first, over what the target holds.
  void DrawAll(QVDIB16& target) const;
  void GetRecord(int slot, QVSpriteRecord& out) const;
  int GetDisplayWidth(int slot) const;
  int GetDisplayHeight(int slot) const;
  const QVDIBBuf16& Image(int slot) const;

  // Rebuilds a slot from a saved record through the operations above, ending with exactly the
  // saved rectangles, mode, level, effect and visibility. image holds the record's image file
  // for an image slot, or is null when the file was not found (the slot then shows nothing).
  void RebuildSlot(int slot, const QVSpriteRecord& saved, QVTextOut16& textOut,
                   QVMemoryStream* image);
  // The bytes of picture that RebuildSlot would give the slot, found without building it.
  static int64_t RebuildBytes(const QVSpriteRecord& saved, QVTextOut16& textOut,
                              const QVMemoryStream* image);

 private:
  static constexpr int32_t kNoEffect = 255;
  static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
  static bool Zoomed(int32_t mode) { return mode >= 3 && mode <= 5; }
  static void SetName(QVSpriteRecord& r, const QVString& name);
  void DrawSlot(int slot, QVDIB16& target) const;

  QVSpriteRecord records_[kSlots];
  QVDIBBuf16 images_[kSlots];
};

}  // namespace qv
