// QVEffect16: the rule values of wipes and the single frames of cross-fades and rule wipes.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

// Frames are whole 640x480 pictures without row padding; surfaces of another size are left
// alone. Levels run 0 (all `from`) to 255 (all `to`). Constructed after BuildBlendTables.
class QVEffect16 {
 public:
  static constexpr int kWidth = 640;
  static constexpr int kHeight = 480;
  static constexpr int kPixels = kWidth * kHeight;

  QVEffect16();
  QVEffect16(const QVEffect16&) = delete;
  QVEffect16& operator=(const QVEffect16&) = delete;

  // The straight copy of a whole frame.
  static void CopyFrame(const QVDIB16& source, QVDIB16& destination);
  // Takes the index plane of a type-0 640x480 .qvg as the thresholds; any other file (or one
  // cut short) keeps the previous values.
  void LoadRule(const QVMemoryStream& stream);
  // Levels 0 and 255 copy a whole frame; others blend the parity's half of out and flip it.
  void CrossFadeFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level);
  // As CrossFadeFrame, each pixel weighted by clamp(2 * level - its rule value).
  void RuleFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level);

  const uint8_t* Rule() const { return rule_.get(); }

 private:
  // mul(w, c) for every RGB565 field value, c being the field widened to 8 bits.
  struct Weighted {
    uint8_t red[32];
    uint8_t green[64];
    uint8_t blue[32];
  };
  // A cross-fade frame's results by the from and to values of each RGB565 field, the other
  // fields 0.
  struct FadeFields {
    uint16_t red[32 * 32];
    uint16_t green[64 * 64];
    uint16_t blue[32 * 32];
  };
  static uint16_t Blend(uint16_t f, uint16_t t, const Weighted& keep, const Weighted& take);

  std::unique_ptr<uint8_t[]> rule_;
  std::unique_ptr<Weighted[]> weighted_;  // by weight 0 .. 255
  std::unique_ptr<FadeFields> fadeFields_;
};

}  // namespace qv
