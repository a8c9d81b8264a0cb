// QVGroup3: the message block, its page waits and the message window's operations.
#include "CLASS/SCRIPT/QVGroup3.h"

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/MESSAGE/TextFeed.h"
#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SOUND/SoundManager.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

namespace {
constexpr int kBlinkPeriod = 60;  // frames: the icon shows for 31, then hides for 30
constexpr int kBlinkHide = 30;
// The auto-advance mark in the window's top right corner, and the band it covers.
constexpr const char* kAutoMark = "AUTO";
constexpr int kMarkRight = 630;
constexpr int kMarkTop = 324;
constexpr int kMarkBand[4] = {580, 322, 60, 24};  // x, y, w, h

// The characters of text from one position to another, a control code's argument passed over
// with it as the window passes it over: the two-byte ones, and in a translated page the printable
// single bytes too.
int32_t CharactersBetween(const QVString& text, int32_t from, int32_t to, bool singleBytes) {
  int32_t count = 0;
  WalkPage(text, from, to, [&](int32_t p, const ControlCodeRow* row) {
    const uint8_t b = text.ByteAt(p);
    if (row == nullptr && (TwoByteAt(text, p) || (singleBytes && b > ' ' && b < 0x7F))) ++count;
  });
  return count;
}
}  // namespace

void QVGroup3::SetContext() {
  message.SetArea(kMessageLeft, kMessageTop, kMessageRight, kMessageBottom, kMessageLineGap,
                  settings.textSpeed);
  message.Reset();
  windowShown = 0;
  hasName = 0;
  newPage = 1;
}

void QVGroup3::Execute(QVText& text, int32_t scriptNumber) {
  // 文章表示 does nothing: its lines are then passed over as group 0 records.
  if (text.HasRequiredArgs() && text.GetCode() == CodeIn(3, command::kMessage)) {
    ShowMessage(text, scriptNumber);
  }
}

void QVGroup3::ShowMessage(QVText& text, int32_t scriptNumber) {
  const int32_t record = text.RecordStart();
  scriptNumber_ = scriptNumber;
  constexpr int32_t kVoice = command::kMessage.file.index;
  if (text.HasArg(kVoice)) PlayVoice(text.ArgString(kVoice));
  if (newPage != 0) {
    reading.backlog.push_back(
        BacklogEntry{text.HasArg(0) ? translation.Name(text.ArgString(0)) : QVString(""),
                     QVString(""), QVString("")});
    ++reading.pagesShown;
    if (reading.backlog.size() > ReadingState::kBacklogPages) reading.backlog.pop_front();
  }
  if (text.HasArg(kVoice) && !reading.backlog.empty()) {
    reading.backlog.back().voice = text.ArgString(kVoice);
  }
  if (newPage != 0) {
    ShowComposition();
    DrawWindowImage();
    DrawAutoMark();
    windowShown = 1;
    waitFrom = 0;
  } else if (windowShown == 0) {
    // The unfinished page comes back as it was.
    ShowWindow();
    PresentScreen();
  }
  // A name given while a page continues is ignored.
  if (text.HasArg(0) && newPage != 0) {
    name = text.ArgString(0);
    shownName = translation.Name(name);
    message.ShowName(shownName, true);
    hasName = 1;
  } else {
    PresentScreen();
  }
  QVString lines;
  for (;;) {
    text.Fetch();
    const uint8_t group = text.GetGroup();
    const uint8_t code = text.GetCode();
    if (Is(group, code, command::kClose)) break;
    if (!Is(group, code, command::kTextRecord)) return;
    // Records are split at ASCII commas, so a text line ends at its first one.
    if (text.HasArg(0)) lines = lines + text.ArgString(0);
  }
  const QVString shownLines = translation.Page(ScriptFileName(scriptNumber), record, lines);
  TextStop stop;
  if (newPage != 0) {
    pageText = lines;
    shownText = shownLines;
    MatchLayout();
    stop = message.ShowText(shownText, true);
    newPage = 0;
  } else {
    pageText = pageText + lines;
    shownText = shownText + shownLines;
    MatchLayout();
    stop = message.ShowText(shownText, true);
  }
  StopAt(text, stop);
}

void QVGroup3::StopAt(QVText& text, TextStop stop) {
  if (message.TookClick()) SetAutoMode(0);  // the reader took over during the typewriter
  Trace("message", {{"stop", static_cast<int>(stop)}, {"position", message.TextPosition()}});
  const int32_t shownTo = stop == TextStop::Full ? message.FullAt() : message.TextPosition();
  if (!reading.backlog.empty()) {
    reading.backlog.back().text =
        PageTextBetween(shownText, 0, shownTo, shownText.NotEquals(pageText));
  }
  if (stop == TextStop::None) {
    text.SetStatus(ScriptStatus::Run);
    return;
  }
  ++stops_;
  const bool translated = shownText.NotEquals(pageText);
  FeedPage(ScriptFileName(scriptNumber_), hasName != 0 ? shownName : QVString(""),
           PlainPageText(shownText, waitFrom, shownTo, translated), translated);
  // A page that ran out of room ends as a message does: after the click the script goes on.
  text.SetStatus(stop == TextStop::PageEnd ? ScriptStatus::PageWait : ScriptStatus::MessageWait);
  PrepareClickCursor(message.MarkerX(), message.MarkerY());
  blinkCounter = 0;
  waitCharacters = CharactersBetween(shownText, waitFrom, shownTo, shownText.NotEquals(pageText));
  reading.autoCounting = 0;
}

void QVGroup3::HideWindow() {
  if (windowShown == 0) return;
  ShowComposition();
  windowShown = 0;
}

void QVGroup3::ShowWindow() {
  ShowComposition();
  DrawWindowImage();
  DrawAutoMark();
  windowShown = 1;
  MatchLayout();
  if (hasName != 0) {
    message.RedrawWithName(shownName, shownText);
  } else {
    message.Redraw(shownText);
  }
}

void QVGroup3::Reset() {
  message.Reset();
  windowShown = 0;
  hasName = 0;
  newPage = 1;
}

bool QVGroup3::WaitEnds() {
  if (screenState.skipMode == 1) return true;
  // The wheel turned towards the reader reads on as a click does, where the player wants it.
  if (TakeClickOrKey() || (settings.wheelDownReads != 0 && TakeWheelDown())) {
    SetAutoMode(0);  // the reader's own click takes over
    return true;
  }
  if (reading.autoMode == 0) return false;
  // The delay counts once the page is shown whole and its voice is over.
  if (VoicePlaying()) {
    reading.autoCounting = 0;
    return false;
  }
  if (reading.autoCounting == 0) {
    reading.autoCounting = 1;
    reading.autoFrom = NowMs();
  }
  return NowMs() - reading.autoFrom >= AutoAdvanceDelay(waitCharacters);
}

void QVGroup3::SetAutoMode(uint8_t on) {
  if (reading.autoMode == on) return;
  if (windowShown != 0 && on == 0) EraseAutoMark();
  reading.autoMode = on;
  reading.autoCounting = 0;
  Trace("mode", {{"auto", on}});
  if (windowShown != 0 && on != 0) {
    DrawAutoMark();
    PresentRect(kMarkBand[0], kMarkBand[1], kMarkBand[2], kMarkBand[3]);
  }
}

void QVGroup3::DrawAutoMark() {
  if (reading.autoMode == 0) return;
  markUnder_.Create(kMarkBand[2], kMarkBand[3], 0);
  BltCopy(screenSurface(), markUnder_, 0, 0, kMarkBand[2], kMarkBand[3], kMarkBand[0],
          kMarkBand[1]);
  QVTextOut16& font = mainText();
  font.DrawStringOutlined(screenSurface(), kMarkRight - font.TextWidth(kAutoMark), kMarkTop,
                          kAutoMark, 255, 255, 255);
}

void QVGroup3::EraseAutoMark() {
  BltCopy(markUnder_, screenSurface(), kMarkBand[0], kMarkBand[1], kMarkBand[2], kMarkBand[3], 0,
          0);
  PresentRect(kMarkBand[0], kMarkBand[1], kMarkBand[2], kMarkBand[3]);
}

void QVGroup3::PageWaitTick(QVText& text) {
  if (WaitEnds()) {
    DrawClickCursor(message.MarkerX(), message.MarkerY(), 1);
    waitFrom = message.TextPosition();
    ContinueText(text);
  } else {
    Blink();
  }
}

void QVGroup3::ContinueText(QVText& text) {
  MatchLayout();
  StopAt(text, message.ShowText(shownText, true));
}

void QVGroup3::MatchLayout() { message.SetSingleBytesDrawn(shownText.NotEquals(pageText)); }

void QVGroup3::MessageWaitTick(QVText& text) {
  if (WaitEnds()) {
    // The frame and the finished text stay until the next message or a hide.
    DrawClickCursor(message.MarkerX(), message.MarkerY(), 1);
    text.SetStatus(ScriptStatus::Run);
    hasName = 0;
    message.Reset();
    newPage = 1;
  } else {
    Blink();
  }
}

void QVGroup3::Blink() {
  if (blinkCounter == 0) {
    DrawClickCursor(message.MarkerX(), message.MarkerY(), 0);
    blinkCounter = kBlinkPeriod;
  } else {
    if (blinkCounter == kBlinkHide) DrawClickCursor(message.MarkerX(), message.MarkerY(), 1);
    --blinkCounter;
  }
}

void QVGroup3::RestoreClickIcon() { PrepareClickCursor(message.MarkerX(), message.MarkerY()); }

QVString QVGroup3::SpeakerName() const { return hasName != 0 ? name : QVString(""); }

void QVGroup3::SetSpeakerName(const QVString& speaker) {
  name = speaker;
  shownName = speaker;
  hasName = speaker.Length() != 0 ? 1 : 0;
}

int32_t QVGroup3::TextPosition() const {
  const int32_t shown = message.TextPosition();
  if (!translation.Active() || !shownText.NotEquals(pageText)) return shown;
  return Translation::MapPosition(shownText, pageText, shown);
}

void QVGroup3::SetTextPosition(int32_t position) { message.SetTextPosition(position); }

void QVGroup3::TranslateRestoredPage() {
  shownText = translation.SavedPage(pageText);
  shownName = translation.Name(name);
  if (shownText.NotEquals(pageText)) {
    message.SetTextPosition(Translation::MapPosition(pageText, shownText, message.TextPosition()));
  }
}

}  // namespace qv
