// The system menu (scene 6): drawing it over the game picture, hover, the items' actions.
#include "GAME/SystemMenu.h"

#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/HoverState.h"
#include "GAME/QVGame.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qv {

// A row's position is also its click id, so the order must match MenuId and the cases of
// ChooseMenuItem. Moving a row here alone would give its text another row's action.
const MenuRow kMenu[kMenuRows] = {
    {"\x83\x5a\x81\x5b\x83\x75\x82\xb7\x82\xe9"},                  // セーブする
    {"\x83\x8d\x81\x5b\x83\x68\x82\xb7\x82\xe9"},                  // ロードする
    {"\x83\x56\x81\x5b\x83\x93\x83\x58\x83\x4c\x83\x62\x83\x76"},  // シーンスキップ
    {"\x91\x81\x91\x97\x82\xe8"},                                  // 早送り
    {"\x8e\xa9\x93\xae\x91\x97\x82\xe8"},                          // 自動送り
    {"\x83\x6f\x83\x62\x83\x4e\x83\x8d\x83\x4f"},                  // バックログ
    {"\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe9"},  // タイトルに戻る
    {"\x83\x51\x81\x5b\x83\x80\x8f\x49\x97\xb9"},                  // ゲーム終了
    {"\x96\xdf\x82\xe9"},                                          // 戻る
};

namespace {

constexpr const char* kHeading =
    "\x81\x7c\x83\x56\x83\x58\x83\x65\x83\x80\x81\x7c";  // －システム－

enum MenuId : int32_t {
  kSave = 0,
  kLoad = 1,
  kSceneSkip = 2,
  kFastForward = 3,
  kAutoAdvance = 4,
  kBacklog = 5,
  kTitle = 6,
  kQuit = 7,
  kBack = 8
};

}  // namespace

void QVGame::DrawText(int x, int y, const QVString& text, uint8_t r, uint8_t g, uint8_t b) {
  (void)mainText().DrawString(screenSurface(), x, y, text, r, g, b);
}

int QVGame::TextWidth(const QVString& text) { return mainText().TextWidth(text); }

// Draws the menu twice, as the slot screens do: lit rows into the Next copy, then normal rows into
// the Prev copy, which is also what is presented. HighlightMenuItem then needs no text drawing.
// The click areas are built with the second pass.
void QVGame::OpenSystemMenu() {
  if (LoadResource("System", "sysm.qvg")) LoadMenuImage(*resources.loadBuffer);
  // The game picture without the message window, the menu picture and the heading with the
  // scene's caption.
  const auto drawBackdrop = [this] {
    ShowComposition();
    DrawMenuImage();
    DrawText(20, 24, kHeading, 255, 255, 128);
    DrawText(40 + TextWidth(kHeading), 24, script->Group4().caption, 255, 255, 255);
  };
  drawBackdrop();
  for (int row = 0; row < kMenuRows; ++row) {
    DrawText(kMenuLeft, MenuRowTop(row), kMenu[row].text, 255, 128, 128);
  }
  SaveScreenToNext();
  // Covers the lit rows with a fresh backdrop before the normal ones are drawn in the same places.
  drawBackdrop();
  // The map is shared with the slot screens, so their areas must go before the rows are added.
  clickMap->Clear();
  for (int row = 0; row < kMenuRows; ++row) {
    const int top = MenuRowTop(row);
    DrawText(kMenuLeft, top, kMenu[row].text, 255, 255, 255);
    // An area is as wide as its text and 20 pixels high, less than the 300 by 35 that
    // HighlightMenuItem copies. A click to the right of a short text therefore counts as beside
    // the items and closes the menu.
    clickMap->Add(kMenuLeft, top, kMenuLeft + TextWidth(kMenu[row].text), top + 20, row);
  }
  SaveScreenToPrev();
  PresentScreen();
}

void QVGame::HighlightMenuItem(int32_t id) {
  if (id >= 0 && id < kMenuRows) {
    RestoreRectFromNext(kMenuLeft, MenuRowTop(id), 300, 35);
    PresentRect(kMenuLeft, MenuRowTop(id), 300, 35);
  } else {
    // Every row from the normal copy.
    RestoreRectFromPrev(170, 70, 300, 350);
    PresentRect(170, 70, 300, 350);
  }
}

void QVGame::SystemMenuTick() {
  PollInput();
  int32_t picked = -1;
  const int32_t index = TrackHoverAndKeys(
      *clickMap, hover.menuHoverOn, hover.menuHoverIndex,
      [this](int32_t id) { HighlightMenuItem(id); }, picked);
  // Must come before the plain click test below. A click on an item is taken here, so one still
  // waiting there lies beside the items.
  if (index != -1 && TakeLeftClick()) picked = clickMap->IdAt(index);
  if (picked != -1) {
    ChooseMenuItem(picked);
    return;
  }
  if (TakeLeftClick()) {
    CloseSystemMenu();  // a click beside the items
  } else if (TakeRightClick()) {
    // A right click does not close the menu: it shows the bare game picture and passes control to
    // scene 7.
    ShowComposition();
    PresentScreen();
    scenes.sceneNumber = 7;
  }
  ClearLatches();
  (void)WaitFrame(16);
}

// Returns to the game by rebuilding what the script was waiting on, judged by its status. The menu
// was drawn over the screen, so a page stop needs its window again and a choice its items; other
// states need just the composition. Every path ends in scene 2.
void QVGame::CloseSystemMenu() {
  switch (script->GetStatus()) {
    case ScriptStatus::PageWait:
    case ScriptStatus::MessageWait: script->Group3().ShowWindow(); break;
    case ScriptStatus::Choice:
      // The choice is drawn over the window when it came with a message, else over the scene.
      if (!script->Group3().IsNewPage()) {
        script->Group3().ShowWindow();
      } else {
        ShowComposition();
      }
      // Comes after the window or the scene is drawn, since either would cover the choice.
      script->Group4().RedrawChoice(script->Text());
      break;
    default:
      ShowComposition();
      PresentScreen();
      break;
  }
  PresentScreen();
  scenes.sceneNumber = 2;
}

void QVGame::ChooseMenuItem(int32_t id) {
  PlayVoice("click.ogg");
  switch (id) {
    case kSave:
      EnterSaveScreen();
      scenes.sceneNumber = 3;
      break;
    case kLoad:
      // Set before the load screen opens, so that a right click there comes back to this menu.
      loadReturn = LoadScreenReturn::SystemMenu;
      EnterLoadScreen();
      scenes.sceneNumber = 4;
      break;
    case kFastForward:
      SetSkipMode(1);
      CloseSystemMenu();
      break;
    case kSceneSkip:
      // CloseSystemMenu sets scene 2, so it runs before the mode is started; whatever the later
      // call draws or sets then stands. Auto advance and the backlog keep the same order.
      CloseSystemMenu();
      StartSceneSkip();
      break;
    case kAutoAdvance:
      CloseSystemMenu();
      StartAutoAdvance();
      break;
    case kBacklog:
      CloseSystemMenu();
      OpenBacklog();
      break;
    case kBack: CloseSystemMenu(); break;
    case kTitle: ShowTitle(); break;
    case kQuit:
      // The same question as the close box; Cancel keeps the menu.
      RequestClose();
      break;
    default: break;
  }
}

}  // namespace qv
