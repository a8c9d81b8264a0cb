// The save and load screens: ten pages of twelve slots, one design for both.
#include "GAME/SaveScreens.h"

#include "CLASS/MESSAGE/PlayerWords.h"
#include "CLASS/SCREEN/MenuRows.h"
#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/PlayerQuestions.h"
#include "GAME/QVGame.h"
#include "GAME/SaveData.h"
#include "GAME/SaveGame.h"
#include "GAME/Thumbnail.h"
#include "PLATFORM/Platform.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

namespace {

// Ids share one numbering: 1 to 12 are the slots of the page, 13 and 14 the two page buttons. Id -
// 1 indexes hoverTexts, so the button texts follow the slots' at 12 and 13, while slotUsed is read
// for slot ids alone.
constexpr int32_t kPreviousId = kSlotsPerPage + 1;
constexpr int32_t kNextId = kSlotsPerPage + 2;
constexpr int kHeadingY = 24;
constexpr int kButtonY = 440;
// The hovered slot's thumbnail, below the left column where it covers no frame or button.
constexpr int kThumbnailX = 10;
constexpr int kThumbnailY = 418;

// Texts in Shift-JIS.
// ----年--月--日--時--分
const char* const kNoDate = "----\x94\x4e--\x8c\x8e--\x93\xfa--\x8e\x9e--\x95\xaa";

// Position and size, as the restore and present calls take them; the click map takes right and
// bottom edges instead.
struct Rect {
  int x, y, w, h;
};

int SlotLeft(int32_t s) { return SlotInRightColumn(s) ? 338 : 10; }

// The two page buttons, placed from the main font's widths.
struct Buttons {
  // Centres both words with a gap of 20 in the 300 pixels from x 338. With widths 100 and 80,
  // previousX is 338 + 100 / 2 = 388, nextX 508 and highlightX 380. Each highlight thus starts 8
  // pixels left of its word and, being 20 wider, ends 12 past it; the two meet at x 500 without
  // overlapping.
  explicit Buttons(QVGame& game) {
    previousWidth = game.TextWidth(Words(PlayerWord::PreviousPage));
    nextWidth = game.TextWidth(Words(PlayerWord::NextPage));
    previousX = 338 + (300 - previousWidth - 20 - nextWidth) / 2;
    nextX = previousX + previousWidth + 20;
    highlightX = 330 + (280 - previousWidth - nextWidth) / 2;
  }
  int previousWidth, nextWidth, previousX, nextX, highlightX;
};

// The area to light for an id. Whatever is neither a slot nor kPreviousId gets the next button's
// area, so -1 must be sorted out before the call.
Rect Highlight(QVGame& game, int32_t id) {
  if (id >= 1 && id <= kSlotsPerPage)
    return {SlotInRightColumn(id) ? 330 : 10, SlotRowTop(id), 300, 40};
  const Buttons b(game);
  if (id == kPreviousId) return {b.highlightX, kButtonY, b.previousWidth + 20, LineHeight() + 2};
  return {b.highlightX + b.previousWidth + 20, kButtonY, b.nextWidth + 20, LineHeight() + 2};
}

// One of the two screens over their shared state.
class SlotScreen {
 public:
  SlotScreen(QVGame& game, SlotScreens& state, bool load)
      : game_(game), state_(state), load_(load) {}

  // Each image is taken out of resources.loadBuffer before the next load reuses it. ShowPage comes
  // last because it draws with both images and fills the same buffer with slot files.
  void Enter() {
    if (LoadResource("System", "save01.qvg")) LoadMenuImage(*resources.loadBuffer);
    if (LoadResource("System", "save02.qvg")) LoadChoiceFrame(*resources.loadBuffer);
    ShowPage(state_.page);
  }

  void Tick() {
    const int32_t picked = PickMenuItem(*game_.clickMap, state_.hover, [this](int32_t id) {
      ShowHover(id, id == -1 ? QVString("") : state_.hoverTexts[id - 1]);
    });
    // A choice may have redrawn the page or left the screen, so the rest of the tick is skipped.
    if (picked != -1) {
      Choose(picked);
      return;
    }
    if (TakeRightClick() || TakeKeyPress(kInputEsc)) {
      LeaveSlotScreen();
      GoBack();
    } else if ((TakePageUp() || TakeKeyPress(kInputLeft)) && state_.page != 0) {
      // Choose does not check the range; the page tests here do, as the missing click areas do for
      // the mouse.
      Choose(kPreviousId);
    } else if ((TakePageDown() || TakeKeyPress(kInputRight)) && state_.page != kSavePages - 1) {
      Choose(kNextId);  // the page keys and Left and Right turn the pages as the buttons do
    }
    ClearLatches();
    (void)WaitFrame(16);
  }

 private:
  const char* Heading() const {
    return load_ ? Words(PlayerWord::LoadHeading) : Words(PlayerWord::SaveHeading);
  }

  // The slot's number, a space and its date; fills its hover text and used flag.
  QVString Caption(int32_t page, int32_t slot) {
    const int32_t number = SlotNumber(page, slot);
    SaveHeader header;
    // The order matters: the header is read only from a file that was just loaded. A missing file,
    // one too short for a header or one with another magic makes the slot unused. Only the header
    // is looked at, so a slot shown as used can still be refused by LoadGame.
    const bool used = LoadBaseFile(SlotFileName(number)) &&
                      ReadSaveHeader(*resources.loadBuffer, header) && header.magic == kSaveMagic;
    state_.hoverTexts[slot - 1] = used ? header.title : QVString(Words(PlayerWord::UnusedSlot));
    state_.slotUsed[slot - 1] = used ? 1 : 0;
    // Slot 3 of page 2 is number 2 * 12 + 3 = 27, captioned "027 " and its date.
    return SlotDigits(number) + QVString(" ") + (used ? header.date : QVString(kNoDate));
  }

  void DrawBackdrop() {
    ShowComposition();
    DrawMenuImage();
    game_.DrawText(20, kHeadingY, Heading(), 255, 255, 128);
  }

  // Draws the page twice: first lit, kept as the next picture, then normal, kept as the previous
  // one and presented. ShowHover only copies areas between these pictures and the screen, so both
  // must be renewed whenever a caption or the page changes.
  void ShowPage(int32_t page) {
    if (page < 0 || page >= kSavePages) page = 0;
    // The new page is drawn with nothing lit, so the old hover must not carry over.
    state_.hover = MenuHover();
    QVString captions[kSlotsPerPage];
    // All slot files are read before drawing starts; both pictures use the same captions.
    for (int32_t s = 1; s <= kSlotsPerPage; ++s) captions[s - 1] = Caption(page, s);
    state_.hoverTexts[kPreviousId - 1] = Words(PlayerWord::PreviousPage);
    state_.hoverTexts[kNextId - 1] = Words(PlayerWord::NextPage);
    const Buttons b(game_);

    DrawBackdrop();
    DrawSlotFramesLit();
    for (int32_t s = 1; s <= kSlotsPerPage; ++s) {
      game_.DrawText(SlotLeft(s) + 8, SlotRowTop(s) + 10, captions[s - 1], 255, 128, 128);
    }
    // The lit picture has both buttons on every page; one without a click area is never picked, so
    // its lit form stays unseen.
    DrawOutlinedText(b.previousX, kButtonY, Words(PlayerWord::PreviousPage), 255, 128, 128);
    DrawOutlinedText(b.nextX, kButtonY, Words(PlayerWord::NextPage), 255, 128, 128);
    SaveScreenToNext();

    DrawBackdrop();
    game_.clickMap->Clear();
    DrawSlotFrames();
    for (int32_t s = 1; s <= kSlotsPerPage; ++s) {
      const int left = SlotLeft(s);
      const int top = SlotRowTop(s);
      game_.DrawText(left + 8, top + 10, captions[s - 1], 255, 255, 255);
      // Saving may go to any slot, loading only to a used one.
      if (!load_ || state_.slotUsed[s - 1] == 1)
        game_.clickMap->Add(left, top, left + 300, top + 40, s);
    }
    const int bottom = kButtonY + LineHeight();
    if (page != 0) {
      DrawOutlinedText(b.previousX, kButtonY, Words(PlayerWord::PreviousPage), 255, 255, 255);
      game_.clickMap->Add(b.previousX, kButtonY, b.previousX + b.previousWidth, bottom,
                          kPreviousId);
    }
    if (page != kSavePages - 1) {
      DrawOutlinedText(b.nextX, kButtonY, Words(PlayerWord::NextPage), 255, 255, 255);
      game_.clickMap->Add(b.nextX, kButtonY, b.nextX + b.nextWidth, bottom, kNextId);
    }
    SaveScreenToPrev();
    PresentScreen();
    state_.page = page;
  }

  // The system menu, or the title or the game the load screen was opened over.
  void GoBack() {
    // Copied before the reset, which makes the system menu the default for the next opening.
    const LoadScreenReturn back = load_ ? state_.loadReturn : LoadScreenReturn::SystemMenu;
    state_.loadReturn = LoadScreenReturn::SystemMenu;
    switch (back) {
      case LoadScreenReturn::SystemMenu:
        game_.OpenSystemMenu();
        scenes.sceneNumber = Scene::SystemMenu;
        break;
      case LoadScreenReturn::Title:
        game_.RebuildTitle();
        scenes.sceneNumber = Scene::TitleMenu;
        break;
      case LoadScreenReturn::Game: game_.CloseSystemMenu(); break;
    }
  }

  // Id -1 puts the whole page back; another id shows its text in the heading line and lights it,
  // and a used slot's thumbnail below the left column.
  void ShowHover(int32_t id, const QVString& text) {
    if (id == -1) {
      // The heading text, the lit area and the thumbnail lie apart, so the whole screen is
      // restored.
      RestoreRectFromPrev(0, 0, 640, 480);
      PresentRect(0, 0, 640, 480);
      return;
    }
    // Removes the text of the item hovered before, which may be longer than the new one.
    RestoreRectFromPrev(0, 20, 640, 30);
    game_.DrawText(40 + game_.TextWidth(Heading()), kHeadingY, text, 255, 255, 255);
    PresentRect(0, 20, 640, 30);
    const Rect r = Highlight(game_, id);
    RestoreRectFromNext(r.x, r.y, r.w, r.h);
    PresentRect(r.x, r.y, r.w, r.h);
    // The id test comes first: the page buttons have no slotUsed entry.
    if (id >= 1 && id <= kSlotsPerPage && state_.slotUsed[id - 1] == 1 &&
        DrawThumbnail(SlotFileName(SlotNumber(state_.page, id)), kThumbnailX, kThumbnailY)) {
      PresentRect(kThumbnailX, kThumbnailY, kThumbnailWidth / 2, kThumbnailHeight / 2);
    }
  }

  void Choose(int32_t id) {
    PlayVoice("click.ogg");
    if (id >= 1 && id <= kSlotsPerPage) {
      if (load_) {
        ChooseLoadSlot(id);
      } else {
        ChooseSaveSlot(id);
      }
    } else if (id == kPreviousId) {
      ShowPage(state_.page - 1);
    } else if (id == kNextId) {
      ShowPage(state_.page + 1);
    }
  }

  void ChooseSaveSlot(int32_t slot) {
    if (state_.slotUsed[slot - 1] == 1 && !Confirmed(PlayerQuestion::OverwriteSlot)) return;
    // SaveGame leaves an existing file as it was on failure, so the page shown is still right.
    if (!SaveGame(*game_.script, state_.page, slot)) {
      TellCannotSave();
      return;
    }
    (void)WriteThumbnail(SlotFileName(SlotNumber(state_.page, slot)), game_.thumbnail);
    // Reads the slot files again, so the new date and title appear and the slot counts as used.
    ShowPage(state_.page);
  }

  void ChooseLoadSlot(int32_t slot) {
    // From the title nothing is lost; over the game its place is.
    if (state_.loadReturn != LoadScreenReturn::Title && !Confirmed(PlayerQuestion::LoadOverGame))
      return;
    // On failure the running game is unchanged and the load screen stays open.
    if (!LoadGame(*game_.script, state_.page, slot)) {
      TellCannotLoad();
      return;
    }
    // Before RestoreAfterLoad, which may redraw a saved choice and needs the normal frame for it.
    LeaveSlotScreen();
    RestoreAfterLoad(*game_.script);
  }

  // The normal choice frame again, in place of the slot frame.
  static void LeaveSlotScreen() {
    if (LoadResource("System", "sen.qvg")) LoadChoiceFrame(*resources.loadBuffer);
  }

  QVGame& game_;
  SlotScreens& state_;
  bool load_;
};

}  // namespace

void DrawOutlinedText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b) {
  mainText().DrawStringOutlined(screenSurface(), x, y, text, r, g, b);
}

int LineHeight() { return mainText().LineHeight(); }

void TellCannotSave() {
  (void)Host().ShowMessageBox(HostText(Words(PlayerWord::CannotSave)),
                              HostText(Words(PlayerWord::SystemMessage)), MessageBoxKind::Ok);
}

void TellCannotLoad() {
  (void)Host().ShowMessageBox(HostText(Words(PlayerWord::CannotLoad)),
                              HostText(Words(PlayerWord::SystemMessage)), MessageBoxKind::Ok);
}

bool AskTheReader(const char* question) {
  return Host().ShowMessageBox(HostText(question), HostText(Words(PlayerWord::SystemMessage)),
                               MessageBoxKind::OkCancel);
}

// A SlotScreen lives for one call, so whatever must last between ticks belongs in SlotScreens.
// Enter has to run before the first Tick: it fills the click map, the hover texts and the used
// flags that Tick relies on.
void SlotScreens::Enter(QVGame& game, bool load) { SlotScreen(game, *this, load).Enter(); }

void SlotScreens::Tick(QVGame& game, bool load) { SlotScreen(game, *this, load).Tick(); }

}  // namespace qv
