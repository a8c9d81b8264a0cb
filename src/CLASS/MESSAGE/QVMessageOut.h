// QVMessageOut: lays out and draws the message window's text, with its control codes, line
// breaking, ruby, emphasis dots and the typewriter.
//
// Page text is Shift-JIS: two-byte characters are drawn, two-byte ASCII sequences are control
// codes ("F:nn" colour, "T:nn" string variable, "R:base R:reading R:" ruby, "!?" and "!!",
// "W:nnnn" delay, "K:" emphasis dots, "LL" line break, ">>" page end, ">#" message end), every
// other single byte is passed over. Everything is drawn onto the screen module's screen surface
// with mainText (ruby and dots with smallText); coordinates are back-buffer pixels, delays
// milliseconds per character. The screen module must exist while any of this draws.
#pragma once

#include <cstdint>

#include "CLASS/SYSTEM/QVString.h"

namespace qv {

// Where ShowText stopped.
enum class TextStop : int32_t {
  None = 0,        // the text ran out, or the program is quitting
  PageEnd = 1,     // at ">>": the reader clicks and the page goes on
  MessageEnd = 2,  // at ">#"
  Full = 3,        // the area is full: the rest of the page is given up, the reader clicks
};

class QVMessageOut {
 public:
  QVMessageOut() = default;

  // A character must end at or before right; a line must start at or above bottom. The marker
  // width becomes mainText's line height.
  void SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t lineGap,
               int32_t delay);
  // Cursor to the top-left, marker (0, 0), default colour, delay and dots, text position 0.
  void Reset();

  // Continues the page from the text position. With typewriter, characters appear one at a time
  // with the delay, each presented as drawn; a left click, Enter or Space shows the rest at once
  // and Ctrl also turns fast-forward on. Without effects or in fast-forward the page appears at
  // once.
  TextStop ShowText(const QVString& text, bool typewriter);
  // Draws the page again at once up to the text position, presenting nothing.
  void Redraw(const QVString& text);
  // The same with the speaker's name line first.
  void RedrawWithName(const QVString& name, const QVString& text);
  // The speaker's name in brackets on the top line, the bracket standing left of the text.
  void ShowName(const QVString& name, bool typewriter);

  int32_t MarkerX() const { return markerX_; }
  int32_t MarkerY() const { return markerY_; }
  int32_t TextPosition() const { return textPosition_; }
  void SetTextPosition(int32_t position) { textPosition_ = position; }
  // Colours 0..7 of the table; other numbers change nothing.
  void SetColour(int32_t n);
  // 9999 restores the default delay; a negative delay counts as 0 (no typewriter).
  void SetDelay(int32_t ms, bool typewriter);
  // A new default delay (the player's text speed), in force at once unless a "W:" code of the
  // page set another; negative counts as 0.
  void SetDefaultDelay(int32_t ms);

  // On for a translated page: its printable ASCII bytes are drawn at the font's advances and a
  // line breaks at the space before a word that does not fit (a longer word breaks where it
  // must); off, they are passed over as in the original's pages.
  void SetSingleBytesDrawn(bool on) { singleBytesDrawn_ = on; }

  // Whether the last ShowText took the reader's click, Enter or Space.
  bool TookClick() const { return tookClick_; }
  // Where the last page that ran out of room stopped drawing; -1 when none did since the reset.
  int32_t FullAt() const { return fullAt_; }
  int32_t CursorX() const { return cursorX_; }
  int32_t CursorY() const { return cursorY_; }
  int32_t Delay() const { return delay_; }

 private:
  enum class Step { Next, Full, Quit, PageEnd, MessageEnd };

  Step StepAt(const QVString& text, bool typewriter);
  Step DrawCharAt(const QVString& text, bool typewriter);
  Step DrawPieceAt(const QVString& piece, bool typewriter);
  // At a space of a translated page: a new line when the word after it does not fit.
  bool BreaksAtSpace(const QVString& text);
  void Insert(const QVString& text, bool typewriter);
  void Ruby(const QVString& text, bool typewriter);
  void HalfWidthPair(const QVString& pair, bool typewriter);
  // After ruby and the exclamation pairs: the whole screen, then one delay.
  void PresentScreenAndWait(bool typewriter);
  void WalkForRedraw(const QVString& text, int32_t end);
  void DrawName(const QVString& name, uint8_t r, uint8_t g, uint8_t b);
  void LineAdvance();
  void PlaceMarker();
  void DrawPiece(const QVString& piece);

  int32_t cursorX_ = 0;
  int32_t cursorY_ = 0;
  int32_t left_ = 0;
  int32_t top_ = 0;
  int32_t right_ = 640;
  int32_t bottom_ = 480;
  int32_t markerX_ = 0;
  int32_t markerY_ = 0;
  int32_t lineGap_ = 0;
  int32_t markerWidth_ = 20;
  uint8_t colour_[3] = {0, 24, 80};
  int32_t defaultDelay_ = 64;
  int32_t delay_ = 64;
  int32_t textPosition_ = 0;
  uint8_t emphasisDots_ = 0;
  int32_t fullAt_ = -1;
  bool tookClick_ = false;
  bool singleBytesDrawn_ = false;
};

}  // namespace qv
