// Laying pages and choice items out with the engine's own window and font.
#include "PageFit.h"

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVGroup3.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qvtool {

namespace {
// A choice item's text starts 8 pixels into its 420-pixel frame.
constexpr int kChoiceTextWidth = 404;
}  // namespace

std::string PageFitProblem(const qv::QVString* name, const qv::QVString& page, bool translated) {
  if (!qv::IsControlCodeAt(page, page.Length() - 2, qv::ControlCode::MessageEnd)) return {};
  qv::QVMessageOut out;
  out.SetArea(qv::kMessageLeft, qv::kMessageTop, qv::kMessageRight, qv::kMessageBottom,
              qv::kMessageLineGap, 40);
  out.Reset();
  out.SetSingleBytesDrawn(translated);
  if (name != nullptr) out.ShowName(*name, false);
  qv::TextStop stop = qv::TextStop::PageEnd;
  while (stop == qv::TextStop::PageEnd) stop = out.ShowText(page, false);
  if (stop == qv::TextStop::Full) {
    return "the message does not fit the window; not shown: " +
           qv::SjisToUtf8(page.CStr() + out.FullAt());
  }
  if (out.CursorY() > qv::kMessageBottom) {
    return "the message does not fit the window: an inserted text runs past its end";
  }
  return {};
}

bool ChoiceFits(const qv::QVString& item) {
  return qv::mainText().TextWidth(item) <= kChoiceTextWidth;
}

}  // namespace qvtool
