// QVMessageOut: the walk over a page, its control codes, line breaking and the typewriter.
#include "CLASS/MESSAGE/QVMessageOut.h"

#include <algorithm>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/Translation.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

constexpr uint8_t kColourTable[8][3] = {{0, 24, 80},     {192, 192, 192}, {255, 128, 255},
                                        {255, 128, 128}, {128, 128, 255}, {128, 255, 128},
                                        {255, 255, 128}, {255, 255, 255}};
constexpr int32_t kRestoreDelay = 9999;

// A byte a translated page draws on its own.
bool DrawnSingleByte(uint8_t b) { return b >= 0x20 && b < 0x7F; }

// Steps that draw: a character, an inserted string, ruby and the exclamation pairs (and, in a
// translated page, its single-byte characters).
bool DrawsAt(const QVString& s, int32_t p, bool singleBytes) {
  if (TwoByteAt(s, p)) return true;
  const ControlCodeRow* row = ControlCodeAt(s, p);
  if (row == nullptr) return singleBytes && DrawnSingleByte(s.ByteAt(p));
  const ControlCode c = row->code;
  return c == ControlCode::Insert || c == ControlCode::Ruby || c == ControlCode::ExclaimQuestion ||
         c == ControlCode::ExclaimExclaim;
}

// Closing punctuation may end past the right edge: 、 。 」 ） 』.
bool Hangs(const QVString& piece) {
  if (piece.ByteAt(0) != 0x81) return false;
  const uint8_t trail = piece.ByteAt(1);
  return trail == 0x41 || trail == 0x42 || trail == 0x76 || trail == 0x6A || trail == 0x78;
}

// The span from position up to the next "R:", two-byte characters never being taken for it;
// position moves past that "R:". A span that is never closed runs to the end of the text.
QVString RubyPart(const QVString& text, int32_t& position) {
  const int32_t start = position;
  int32_t p = start;
  while (text.ByteAt(p) != 0 && !IsControlCodeAt(text, p, ControlCode::Ruby)) {
    p += TwoByteAt(text, p) ? 2 : 1;
  }
  position = text.ByteAt(p) != 0 ? p + 2 : p;
  return text.Substring(start, p - start);
}

// Calls draw with each two-byte character of text in turn until it returns false; single bytes
// are passed over unless singleBytes draws them too.
template <typename Draw>
void ForEachCharacter(const QVString& text, bool singleBytes, Draw&& draw) {
  for (int32_t i = 0; i < text.Length();) {
    const int32_t n = TwoByteAt(text, i) ? 2 : 1;
    if ((n == 2 || (singleBytes && DrawnSingleByte(text.ByteAt(i)))) &&
        !draw(text.Substring(i, n))) {
      return;
    }
    i += n;
  }
}

}  // namespace

void QVMessageOut::SetArea(int32_t left, int32_t top, int32_t right, int32_t bottom,
                           int32_t lineGap, int32_t delay) {
  left_ = left;
  top_ = top;
  right_ = right;
  bottom_ = bottom;
  cursorX_ = left;
  cursorY_ = top;
  lineGap_ = lineGap;
  defaultDelay_ = delay;
  delay_ = delay;
  markerWidth_ = mainText().LineHeight();
}

void QVMessageOut::Reset() {
  cursorX_ = left_;
  cursorY_ = top_;
  markerX_ = 0;
  markerY_ = 0;
  SetColour(0);
  delay_ = defaultDelay_;
  textPosition_ = 0;
  emphasisDots_ = 0;
  fullAt_ = -1;
}

void QVMessageOut::SetColour(int32_t n) {
  if (n < 0 || n > 7) return;
  std::copy(kColourTable[n], kColourTable[n] + 3, colour_);
}

void QVMessageOut::SetDelay(int32_t ms, bool typewriter) {
  // Text drawn without delay becomes visible before the typewriter resumes.
  if (typewriter && delay_ == 0) PresentScreen();
  delay_ = ms == kRestoreDelay ? defaultDelay_ : std::max(ms, 0);
}

void QVMessageOut::SetDefaultDelay(int32_t ms) {
  if (delay_ == defaultDelay_) delay_ = std::max(ms, 0);
  defaultDelay_ = std::max(ms, 0);
}

TextStop QVMessageOut::ShowText(const QVString& text, bool typewriter) {
  bool instant = false;
  if (settings.effectsOn == 0 || screenState.skipMode == 1) {
    instant = true;
    typewriter = false;
  }
  Step step = Step::Next;
  tookClick_ = false;
  while (step == Step::Next && text.ByteAt(textPosition_) != 0) {
    if (screenState.skipMode == 0) {
      PollInput();
      // The click (or Enter or Space) is taken even when there is no typewriter to cut short.
      if (TakeClickOrKey()) {
        tookClick_ = true;
        if (typewriter) {
          instant = true;
          typewriter = false;
        }
      } else if (typewriter && (input.inputBits & kInputCtrl) != 0) {
        instant = true;
        typewriter = false;
        SetSkipMode(1);
      } else if (typewriter && (input.rightClickLatch != 0 || input.pageUpLatch != 0 ||
                                (input.keyPresses & kInputEsc) != 0)) {
        // The menu or the backlog asked for: the page is completed at once and the request is
        // left for the game to act on when the page waits.
        instant = true;
        typewriter = false;
      }
    }
    step = StepAt(text, typewriter);
  }
  if (step == Step::Quit) return TextStop::None;
  if (step == Step::Full) {
    // Nothing more fits: a redraw walks the whole page and stops at the same place.
    PlaceMarker();
    fullAt_ = textPosition_;
    textPosition_ = text.Length();
  }
  // Whatever was drawn without being presented is shown, however the page stopped.
  if (instant || (typewriter && delay_ == 0)) PresentScreen();
  if (step == Step::PageEnd) return TextStop::PageEnd;
  if (step == Step::MessageEnd) return TextStop::MessageEnd;
  if (step == Step::Full) return TextStop::Full;
  return TextStop::None;
}

void QVMessageOut::Redraw(const QVString& text) {
  const int32_t end = textPosition_;
  Reset();
  WalkForRedraw(text, end);
}

void QVMessageOut::RedrawWithName(const QVString& name, const QVString& text) {
  const int32_t end = textPosition_;
  Reset();
  DrawName(name, 0, 0, 0);
  LineAdvance();
  WalkForRedraw(text, end);
}

void QVMessageOut::ShowName(const QVString& name, bool typewriter) {
  DrawName(name, 0, 24, 80);
  if (typewriter) {
    PresentScreen();
    (void)WaitFrame(static_cast<uint32_t>(delay_));
  }
  LineAdvance();
}

void QVMessageOut::WalkForRedraw(const QVString& text, int32_t end) {
  while (textPosition_ < end && text.ByteAt(textPosition_) != 0) {
    const Step step = StepAt(text, false);
    if (step == Step::Full) PlaceMarker();
    if (step == Step::Full || step == Step::MessageEnd) return;
  }
}

QVMessageOut::Step QVMessageOut::StepAt(const QVString& text, bool typewriter) {
  const int32_t p = textPosition_;
  // Once a line would start below the area nothing more is drawn, however the walk goes on.
  if (cursorY_ > bottom_ && DrawsAt(text, p, singleBytesDrawn_)) return Step::Full;
  if (TwoByteAt(text, p)) return DrawCharAt(text, typewriter);
  const ControlCodeRow* row = ControlCodeAt(text, p);
  if (row == nullptr) {
    if (!singleBytesDrawn_ || !DrawnSingleByte(text.ByteAt(p))) {
      textPosition_ += 1;
      return Step::Next;
    }
    if (text.ByteAt(p) == ' ' && BreaksAtSpace(text)) {
      textPosition_ += 1;
      LineAdvance();
      return cursorY_ > bottom_ ? Step::Full : Step::Next;
    }
    return DrawPieceAt(text.Substring(p, 1), typewriter);
  }
  switch (row->code) {
    case ControlCode::Colour: SetColour(ControlArgument(text, p, *row)); break;
    case ControlCode::Insert:
      Insert(translation.Variable(VariableStore().GetString(ControlArgument(text, p, *row))),
             typewriter);
      break;
    case ControlCode::Ruby:
      textPosition_ += row->Length();
      Ruby(text, typewriter);
      return Step::Next;
    case ControlCode::ExclaimQuestion:
    case ControlCode::ExclaimExclaim: HalfWidthPair(text.Substring(p, 2), typewriter); break;
    case ControlCode::Delay: SetDelay(ControlArgument(text, p, *row), typewriter); break;
    case ControlCode::EmphasisDots: emphasisDots_ = emphasisDots_ != 0 ? 0 : 1; break;
    case ControlCode::LineBreak:
      LineAdvance();
      if (cursorY_ > bottom_) return Step::Full;
      break;
    case ControlCode::PageEnd:
    case ControlCode::MessageEnd:
      PlaceMarker();
      textPosition_ += row->Length();
      return row->code == ControlCode::PageEnd ? Step::PageEnd : Step::MessageEnd;
  }
  textPosition_ += row->Length();
  return Step::Next;
}

bool QVMessageOut::BreaksAtSpace(const QVString& text) {
  if (cursorX_ == left_) return false;
  int32_t word = 0;
  for (int32_t p = textPosition_ + 1; text.ByteAt(p) != 0 && text.ByteAt(p) != ' ' &&
                                      !TwoByteAt(text, p) && ControlCodeAt(text, p) == nullptr;
       ++p) {
    if (DrawnSingleByte(text.ByteAt(p))) word += mainText().TextWidth(text.Substring(p, 1));
  }
  return cursorX_ + mainText().TextWidth(" ") + word > right_;
}

QVMessageOut::Step QVMessageOut::DrawCharAt(const QVString& text, bool typewriter) {
  return DrawPieceAt(text.Substring(textPosition_, 2), typewriter);
}

QVMessageOut::Step QVMessageOut::DrawPieceAt(const QVString& piece, bool typewriter) {
  const int32_t w = mainText().TextWidth(piece);
  if (cursorX_ + w > right_ && !Hangs(piece)) {
    LineAdvance();
    if (cursorY_ > bottom_) return Step::Full;
  }
  DrawPiece(piece);
  int32_t extra = 0;
  if (emphasisDots_ == 1) {
    const int32_t rubyHeight = smallText().LineHeight();
    smallText().DrawString(screenSurface(), cursorX_ + (w - rubyHeight) / 2,
                           cursorY_ - rubyHeight + 1, "\x81\x45", colour_[0], colour_[1],
                           colour_[2]);  // ・
    extra = rubyHeight - 1;
  }
  if (typewriter && delay_ != 0) {
    PresentRect(cursorX_ - 1, cursorY_ - 1 - extra, w + 3, mainText().LineHeight() + 3 + extra);
    if (WaitFrame(static_cast<uint32_t>(delay_))) return Step::Quit;
  }
  textPosition_ += piece.Length();
  cursorX_ += w;
  return Step::Next;
}

void QVMessageOut::Insert(const QVString& text, bool typewriter) {
  ForEachCharacter(text, singleBytesDrawn_, [&](const QVString& piece) {
    const int32_t w = mainText().TextWidth(piece);
    if (cursorX_ + w > right_) {
      LineAdvance();
      if (cursorY_ > bottom_) return false;
    }
    DrawPiece(piece);
    if (typewriter && delay_ != 0) {
      PresentRect(cursorX_ - 1, cursorY_ - 1, w + 3, mainText().LineHeight() + 3);
      (void)WaitFrame(static_cast<uint32_t>(delay_));
    }
    cursorX_ += w;
    return true;
  });
}

void QVMessageOut::Ruby(const QVString& text, bool typewriter) {
  const QVString base = RubyPart(text, textPosition_);
  const QVString reading = RubyPart(text, textPosition_);
  const int32_t baseWidth = mainText().TextWidth(base);
  const int32_t readingWidth = smallText().TextWidth(reading);
  const int32_t rubyHeight = smallText().LineHeight();
  // Placed before the base is drawn: a base that wraps leaves its reading on the line before.
  int32_t rubyX = cursorX_ + (baseWidth - readingWidth) / 2;
  const int32_t firstRubyY = cursorY_ - rubyHeight + 1;
  int32_t rubyY = firstRubyY;
  if (readingWidth > baseWidth && rubyX < left_) rubyX = left_;
  Insert(base, typewriter);
  ForEachCharacter(reading, singleBytesDrawn_, [&](const QVString& piece) {
    const int32_t w = smallText().TextWidth(piece);
    if (rubyX + w > right_) {
      rubyX = left_;
      rubyY = firstRubyY + mainText().LineHeight() + rubyHeight - 1;
      if (rubyY > bottom_) return false;
    }
    smallText().DrawString(screenSurface(), rubyX, rubyY, piece, colour_[0], colour_[1],
                           colour_[2]);
    rubyX += w;
    return true;
  });
  PresentScreenAndWait(typewriter);
}

void QVMessageOut::HalfWidthPair(const QVString& pair, bool typewriter) {
  cursorX_ += mainText().DrawString(screenSurface(), cursorX_, cursorY_, pair, colour_[0],
                                    colour_[1], colour_[2]);
  PresentScreenAndWait(typewriter);
}

void QVMessageOut::PresentScreenAndWait(bool typewriter) {
  if (typewriter && delay_ != 0) {
    PresentScreen();
    (void)WaitFrame(static_cast<uint32_t>(delay_));
  }
}

void QVMessageOut::DrawName(const QVString& name, uint8_t r, uint8_t g, uint8_t b) {
  const QVString line = QVString("\x81\x79") + name + QVString("\x81\x7A");  // 【 name 】
  mainText().DrawString(screenSurface(), left_ - markerWidth_, top_, line, r, g, b);
}

void QVMessageOut::LineAdvance() {
  cursorX_ = left_;
  cursorY_ += mainText().LineHeight() + lineGap_;
}

void QVMessageOut::PlaceMarker() {
  const int32_t lineStep = mainText().LineHeight() + lineGap_;
  if (cursorY_ > bottom_) {
    // The page ran out of room: the icon stands after the last line.
    markerX_ = right_;
    markerY_ = cursorY_ - lineStep;
  } else if (cursorX_ + markerWidth_ > right_) {
    markerX_ = left_;
    markerY_ = cursorY_ + lineStep;
  } else {
    markerX_ = cursorX_;
    markerY_ = cursorY_;
  }
}

void QVMessageOut::DrawPiece(const QVString& piece) {
  mainText().DrawString(screenSurface(), cursorX_, cursorY_, piece, colour_[0], colour_[1],
                        colour_[2]);
}

}  // namespace qv
