// The backlog of the pages read: drawing its page, scrolling and dragging it, playing a voice
// again.
#include "GAME/BacklogScene.h"

#include <algorithm>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/QVGame.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

// The backlog's page: entries stack up from the bottom, each a name line and its text lines.
constexpr int kTextLeft = 48;
constexpr int kTextRight = 600;
constexpr int kBottom = 468;
constexpr int kTop = 12;
constexpr int kLine = 24;
constexpr int kEntryGap = 10;
constexpr const char* kVoiceMark = "\x81\xf4";  // ♪

// The lines of an entry's text as drawn: two-byte characters wrapped at the right edge, "LL"
// breaking, the exclamation pairs kept.
std::vector<QVString> WrapLines(const QVString& text) {
  std::vector<QVString> lines(1, QVString(""));
  int width = 0;
  for (int32_t p = 0; text.ByteAt(p) != 0;) {
    if (IsControlCodeAt(text, p, ControlCode::LineBreak)) {
      lines.emplace_back("");
      width = 0;
      p += 2;
      continue;
    }
    const int32_t size = TwoByteAt(text, p) ? 2 : 1;
    const QVString piece = text.Substring(p, size);
    const int w = mainText().TextWidth(piece);
    if (width + w > kTextRight - kTextLeft) {
      lines.emplace_back("");
      width = 0;
    }
    lines.back() = lines.back() + piece;
    width += w;
    p += size;
  }
  return lines;
}

int EntryHeight(const BacklogEntry& entry, size_t lines) {
  return static_cast<int>(lines + (entry.name.Length() != 0 ? 1 : 0)) * kLine;
}

}  // namespace

void BacklogScene::Open(QVGame& game) {
  if (reading.backlog.empty()) return;
  under_.Create(640, 480, 0);
  BltCopy(screenSurface(), under_, 0, 0, 640, 480, 0, 0);
  scroll_ = 0;
  openedAt_ = NowMs();
  dragFromY_ = -1;
  dragged_ = false;
  scenes.sceneNumber = Scene::Backlog;
  Draw(game);
}

void BacklogScene::Draw(QVGame& game) {
  // The picture, darkened to half.
  BltCopy(under_, screenSurface(), 0, 0, 640, 480, 0, 0);
  for (int y = 0; y < 480; ++y) {
    uint16_t* row = screenSurface().PixelPtr(0, y);
    for (int x = 0; x < 640; ++x) row[x] = static_cast<uint16_t>((row[x] >> 1) & 0x7BEF);
  }
  rects_.clear();
  int bottom = kBottom;
  for (int32_t i = static_cast<int32_t>(reading.backlog.size()) - 1 - scroll_; i >= 0; --i) {
    const BacklogEntry& entry = reading.backlog[static_cast<size_t>(i)];
    const std::vector<QVString> lines = WrapLines(entry.text);
    const int top = bottom - EntryHeight(entry, lines.size());
    if (top < kTop && !rects_.empty()) break;
    int y = top;
    if (entry.voice.Length() != 0) game.DrawText(kTextLeft - 26, y, kVoiceMark, 128, 255, 128);
    if (entry.name.Length() != 0) {
      game.DrawText(kTextLeft - 10, y, QVString("\x81\x79") + entry.name + QVString("\x81\x7a"),
                    255, 255, 128);  // 【name】
      y += kLine;
    }
    for (const QVString& line : lines) {
      game.DrawText(kTextLeft, y, line, 255, 255, 255);
      y += kLine;
    }
    rects_.push_back({kTextLeft - 30, top, kTextRight + 10, bottom, i});
    bottom = top - kEntryGap;
  }
  PresentScreen();
  if (!TraceEnabled()) return;
  std::string entries;
  for (auto it = rects_.rbegin(); it != rects_.rend(); ++it) {
    const BacklogEntry& entry = reading.backlog[static_cast<size_t>(it->entry)];
    if (!entries.empty()) entries += ',';
    if (entry.voice.Length() != 0) {
      entries += TraceObject({{"left", it->left},
                              {"top", it->top},
                              {"right", it->right},
                              {"bottom", it->bottom},
                              {"voice", HostText(entry.voice.CStr())}});
    } else {
      entries += TraceObject(
          {{"left", it->left}, {"top", it->top}, {"right", it->right}, {"bottom", it->bottom}});
    }
  }
  Trace("backlog", {{"open", 1}, {"entries", TraceJson{"[" + entries + "]"}}});
}

void BacklogScene::Tick(QVGame& game) {
  PollInput();
  const int32_t oldest = static_cast<int32_t>(reading.backlog.size()) - 1;
  const int32_t shown = std::max<int32_t>(1, static_cast<int32_t>(rects_.size()) - 1);
  int32_t scroll = scroll_;
  bool close = TakeRightClick() || TakeKeyPress(kInputEsc);
  if (TakeWheelUp() || TakeKeyPress(kInputUp)) ++scroll;
  if (TakePageUp()) scroll += shown;
  if (TakeKeyPress(kInputDown)) --scroll;
  if (TakeWheelDown()) {
    if (scroll == 0) close = true;
    --scroll;
  }
  if (TakePageDown()) {
    if (scroll == 0) close = true;
    scroll -= shown;
  }
  // Dragging moves the pages with the pointer, an entry's line at a time.
  if (input.leftButtonHeld != 0) {
    if (dragFromY_ < 0) {
      dragFromY_ = input.mouseY;
      dragFromScroll_ = scroll_;
      dragged_ = false;
    }
    const int32_t moved = (input.mouseY - dragFromY_) / kLine;
    if (moved != 0) dragged_ = true;
    scroll = dragFromScroll_ + moved;
  } else if (dragFromY_ >= 0) {
    if (dragged_) (void)TakeLeftClick();  // the release of a drag plays nothing
    dragFromY_ = -1;
    dragged_ = false;
  }
  if (close) {
    Close();
    return;
  }
  scroll = std::clamp(scroll, 0, std::max(oldest, 0));
  if (scroll != scroll_) {
    scroll_ = scroll;
    Draw(game);
  } else if (TakeLeftClick()) {
    // A click on an entry with a voice plays it again.
    for (const EntryRect& r : rects_) {
      const BacklogEntry& entry = reading.backlog[static_cast<size_t>(r.entry)];
      if (input.mouseX > r.left && input.mouseX < r.right && input.mouseY > r.top &&
          input.mouseY < r.bottom && entry.voice.Length() != 0) {
        PlayVoice(entry.voice);
      }
    }
  }
  ClearLatches();
  (void)WaitFrame(16);
}

void BacklogScene::Close() {
  BltCopy(under_, screenSurface(), 0, 0, 640, 480, 0, 0);
  PresentScreen();
  // The auto-advance delay does not run while the backlog is read.
  reading.autoFrom += NowMs() - openedAt_;
  scenes.sceneNumber = Scene::InGame;
  Trace("backlog", {{"open", 0}});
  ClearLatches();
}

}  // namespace qv
