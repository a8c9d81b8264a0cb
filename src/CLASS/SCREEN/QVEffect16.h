// QVEffect16: the rule values of wipes and the single frames of cross-fades and rule wipes.
#pragma once

#include <cstdint>
#include <memory>

#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SCREEN/ScreenState.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

// Frames are whole 640x480 pictures without row padding; surfaces of another size are left
// alone. Levels run 0 (all `from`) to 255 (all `to`). Frames are computed on the active blit
// path.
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
  // Whether LoadRule takes the file's thresholds.
  static bool IsRule(const QVMemoryStream& stream);
  // Levels 0 and 255 copy a whole frame; others blend the parity's half of out and flip it.
  void CrossFadeFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level);
  // As CrossFadeFrame, each pixel weighted by clamp(2 * level - its rule value).
  void RuleFrame(const QVDIB16& from, const QVDIB16& to, QVDIB16& out, uint8_t level);

  const uint8_t* Rule() const { return rule_.get(); }

 private:
  std::unique_ptr<uint8_t[]> rule_;
};

}  // namespace qv
