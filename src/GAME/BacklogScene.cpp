// The backlog of the pages read: drawing its page, scrolling and dragging it, playing a voice
// again.
#include "GAME/BacklogScene.h"

#include <algorithm>

#include "CLASS/MESSAGE/ControlCodes.h"
#include "CLASS/MESSAGE/PageText.h"
#include "CLASS/MESSAGE/PlayerWords.h"
#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/History.h"
#include "GAME/PlayerNotices.h"
#include "GAME/QVGame.h"
#include "GAME/SaveScreens.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/SettingsFlags.h"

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
constexpr int kMarkLeft = kTextRight + 14;
constexpr int kMarkWidth = 24;

bool Inside(int32_t x, int32_t y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return x > left && x < right && y > top && y < bottom;
}

// The history's point of the page a backlog entry shows, -1 when it has none to go back to.
int64_t PointOfEntry(int32_t entry) {
  if (!history.AtPoint()) return -1;  // not where a save could be made
  const uint64_t page =
      reading.pagesShown - reading.backlog.size() + 1 + static_cast<uint64_t>(entry);
  return history.PageFirstWaited(page);
}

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
    if (text.ByteAt(p) == 0x7F) {  // keeps a translated page's letters from reading as a code
      p += 1;
      continue;
    }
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
  // The picture, darkened to half; with the cover, the scene without the message window, so the
  // window's own text neither shows through nor runs into the lines.
  if (settings.backlogCover != 0) {
    ShowComposition();
  } else {
    BltCopy(under_, screenSurface(), 0, 0, 640, 480, 0, 0);
  }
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
    rects_.push_back({kTextLeft - 30, top, kTextRight + 10, bottom, i, PointOfEntry(i)});
    if (rects_.back().point >= 0) {
      smallText().DrawString(screenSurface(), kMarkLeft + 2, top + 6, Words(PlayerWord::JumpMark),
                             255, 200, 128);
    }
    bottom = top - kEntryGap;
  }
  PresentScreen();
  if (!TraceEnabled()) return;
  std::string entries;
  for (auto it = rects_.rbegin(); it != rects_.rend(); ++it) {
    const BacklogEntry& entry = reading.backlog[static_cast<size_t>(it->entry)];
    std::string fields = TraceObject(
        {{"left", it->left}, {"top", it->top}, {"right", it->right}, {"bottom", it->bottom}});
    fields.pop_back();
    if (entry.voice.Length() != 0) {
      fields += "," + TraceObject({{"voice", HostText(entry.voice.CStr())}}).substr(1);
      fields.pop_back();
    }
    if (it->point >= 0) {
      const EntryRect mark = MarkRect(*it);
      fields += R"(,"jump":[)" + std::to_string(mark.left) + "," + std::to_string(mark.top) + "," +
                std::to_string(mark.right) + "," + std::to_string(mark.bottom) + "]";
    }
    if (!entries.empty()) entries += ',';
    entries += fields + "}";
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
    // A click on an entry with a voice plays it again; one on its mark offers to go back.
    for (const EntryRect& r : rects_) {
      const BacklogEntry& entry = reading.backlog[static_cast<size_t>(r.entry)];
      const EntryRect mark = MarkRect(r);
      if (r.point >= 0 &&
          Inside(input.mouseX, input.mouseY, mark.left, mark.top, mark.right, mark.bottom)) {
        OfferJump(game, r);
        return;
      }
      if (Inside(input.mouseX, input.mouseY, r.left, r.top, r.right, r.bottom) &&
          entry.voice.Length() != 0) {
        PlayVoice(entry.voice);
        ShowPlayerNotice(PlayerNotice::VoiceReplayed);
      }
    }
  } else if (TakeKeyPress(kInputEnter)) {
    // Enter on the entry under the pointer.
    for (const EntryRect& r : rects_) {
      if (r.point >= 0 &&
          Inside(input.mouseX, input.mouseY, r.left, r.top, MarkRect(r).right, r.bottom)) {
        OfferJump(game, r);
        return;
      }
    }
  }
  ClearLatches();
  (void)WaitFrame(16);
}

BacklogScene::EntryRect BacklogScene::MarkRect(const EntryRect& entry) {
  return {kMarkLeft,         entry.top,   kMarkLeft + kMarkWidth,
          entry.top + kLine, entry.entry, entry.point};
}

void BacklogScene::OfferJump(QVGame& game, const EntryRect& entry) {
  ClearLatches();
  if (!AskTheReader(Words(PlayerWord::JumpQuestion))) return;
  Close();
  (void)game.GoBack(entry.point, "page");
  ClearLatches();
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
