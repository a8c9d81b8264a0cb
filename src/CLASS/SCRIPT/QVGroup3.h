// QVGroup3: the text commands of group 3 and the message window they own: the frame, the page
// text, the speaker's name and the blinking click-wait icon.
#pragma once

#include <cstdint>

#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// The message window's text area and its line gap, where every message is laid out.
inline constexpr int32_t kMessageLeft = 84;
inline constexpr int32_t kMessageTop = 343;
inline constexpr int32_t kMessageRight = 566;
inline constexpr int32_t kMessageBottom = 450;
inline constexpr int32_t kMessageLineGap = 10;

// A message block is 台詞表示 with its text lines and [/]; the waits for the reader's clicks run
// frame by frame through the interpreter's status (PageWait, MessageWait). Drawing needs the
// screen module. The fields are the state a save records and restores.
class QVGroup3 {
 public:
  // Sets up the message area once the screen module exists.
  void SetContext();
  // scriptNumber: the script running, whose place keys the page's translation.
  void Execute(QVText& text, int32_t scriptNumber);

  // Paints the composed scene over the message window while it is shown; presents nothing.
  void HideWindow();
  // The window frame with the page drawn again as far as it had got; presents nothing.
  void ShowWindow();
  // Forgets the page and the name; the next message starts a fresh page.
  void Reset();
  bool IsNewPage() const { return newPage != 0; }
  // How many times a page has stopped for the reader (at >>, ># or a full window) since start.
  uint32_t StopCount() const { return stops_; }

  // Per-frame handlers of the statuses PageWait and MessageWait; a click, Enter or Space (or
  // fast-forward) goes on with the page or ends the message, otherwise the icon blinks.
  // With auto-advance on, the wait also ends once the page has been shown whole, its voice is
  // over and the delay for its characters has passed; the reader's click turns it off.
  void PageWaitTick(QVText& text);
  void MessageWaitTick(QVText& text);
  // Auto-advance on (1) or off: traced, and its mark shown in the window's corner or taken away.
  void SetAutoMode(uint8_t on);
  // Shows the rest of the page and sets the status by where it stopped.
  void ContinueText(QVText& text);
  // Keeps the background under the icon at the marker again (after ShowWindow).
  void RestoreClickIcon();

  // The speaker's name, empty when the page has none; setting the empty name means none.
  QVString SpeakerName() const;
  void SetSpeakerName(const QVString& speaker);
  // The text position in pageText, as saves keep it.
  int32_t TextPosition() const;
  void SetTextPosition(int32_t position);
  // After pageText and the name were restored from a save: what the window shows for them, and
  // the text position moved into it.
  void TranslateRestoredPage();

  QVMessageOut message;
  uint8_t windowShown = 0;
  QVString pageText;  // all lines of the page so far, control codes included
  uint8_t hasName = 0;
  QVString name;
  // The page and the name as the window shows them: the translation's, else pageText and name.
  // The text position counts in shownText; saves keep pageText and the position in it.
  QVString shownText;
  QVString shownName;
  uint8_t newPage = 1;
  int32_t blinkCounter = 0;
  int32_t waitFrom = 0;        // text position where the reading since the last wait began
  int32_t waitCharacters = 0;  // characters shown from there when the page stopped

 private:
  void ShowMessage(QVText& text, int32_t scriptNumber);
  // A translated page draws its single bytes; the original's pages pass them over.
  void MatchLayout();
  void StopAt(QVText& text, TextStop stop);
  void Blink();
  bool WaitEnds();
  // The mark over the frame just drawn, keeping what it covers; nothing while auto-advance is off.
  void DrawAutoMark();
  void EraseAutoMark();

  QVDIBBuf16 markUnder_;
  uint32_t stops_ = 0;
  int32_t scriptNumber_ = 0;  // of the last message block, for the text feed
};

}  // namespace qv
