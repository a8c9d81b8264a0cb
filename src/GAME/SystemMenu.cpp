// The system menu: drawing it over the game picture, hover, the items' actions, and the picture
// with the menu put aside.
#include "GAME/SystemMenu.h"

#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/PlayerQuestions.h"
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

void SystemMenuScene::Open(QVGame& game) {
  if (LoadResource("System", "sysm.qvg")) LoadMenuImage(*resources.loadBuffer);
  // The game picture without the message window, the menu picture and the heading with the
  // scene's caption.
  const auto drawBackdrop = [&game] {
    ShowComposition();
    DrawMenuImage();
    game.DrawText(20, 24, kHeading, 255, 255, 128);
    game.DrawText(40 + game.TextWidth(kHeading), 24, game.script->Group4().caption, 255, 255, 255);
  };
  drawBackdrop();
  for (int row = 0; row < kMenuRows; ++row) {
    game.DrawText(kMenuLeft, MenuRowTop(row), kMenu[row].text, 255, 128, 128);
  }
  SaveScreenToNext();
  drawBackdrop();
  game.clickMap->Clear();
  for (int row = 0; row < kMenuRows; ++row) {
    const int top = MenuRowTop(row);
    game.DrawText(kMenuLeft, top, kMenu[row].text, 255, 255, 255);
    game.clickMap->Add(kMenuLeft, top, kMenuLeft + game.TextWidth(kMenu[row].text), top + 20, row);
  }
  SaveScreenToPrev();
  PresentScreen();
}

void SystemMenuScene::Highlight(int32_t id) {
  if (id >= 0 && id < kMenuRows) {
    RestoreRectFromNext(kMenuLeft, MenuRowTop(id), 300, 35);
    PresentRect(kMenuLeft, MenuRowTop(id), 300, 35);
  } else {
    // Every row from the normal copy.
    RestoreRectFromPrev(170, 70, 300, 350);
    PresentRect(170, 70, 300, 350);
  }
}

void SystemMenuScene::Tick(QVGame& game) {
  const int32_t picked = PickMenuItem(*game.clickMap, hover, &Highlight);
  if (picked != -1) {
    Choose(game, picked);
    return;
  }
  if (TakeLeftClick() || TakeKeyPress(kInputEsc)) {
    Close(game);  // a click beside the items, or Esc
  } else if (TakeRightClick()) {
    ShowComposition();
    PresentScreen();
    scenes.sceneNumber = Scene::SystemMenuHidden;
  }
  ClearLatches();
  (void)WaitFrame(16);
}

void SystemMenuScene::Close(QVGame& game) {
  QVScript& script = *game.script;
  switch (script.GetStatus()) {
    case ScriptStatus::PageWait:
    case ScriptStatus::MessageWait: script.Group3().ShowWindow(); break;
    case ScriptStatus::Choice:
      // The choice is drawn over the window when it came with a message, else over the scene.
      if (!script.Group3().IsNewPage()) {
        script.Group3().ShowWindow();
      } else {
        ShowComposition();
      }
      script.Group4().RedrawChoice(script.Text());
      break;
    default:
      ShowComposition();
      PresentScreen();
      break;
  }
  PresentScreen();
  scenes.sceneNumber = Scene::InGame;
}

void SystemMenuScene::Choose(QVGame& game, int32_t id) {
  PlayVoice("click.ogg");
  switch (id) {
    case kSave:
      game.EnterSaveScreen();
      scenes.sceneNumber = Scene::SaveScreen;
      break;
    case kLoad:
      game.EnterLoadScreen(LoadScreenReturn::SystemMenu);
      scenes.sceneNumber = Scene::LoadScreen;
      break;
    case kFastForward:
      SetSkipMode(1);
      Close(game);
      break;
    case kSceneSkip:
      Close(game);
      game.StartSceneSkip();
      break;
    case kAutoAdvance:
      Close(game);
      game.StartAutoAdvance();
      break;
    case kBacklog:
      Close(game);
      game.OpenBacklog();
      break;
    case kBack: Close(game); break;
    case kTitle:
      if (Confirmed(PlayerQuestion::BackToTitle)) game.ShowTitle();  // Cancel keeps the menu
      break;
    case kQuit:
      // The same question as the close box; Cancel keeps the menu.
      RequestClose();
      break;
    default: break;
  }
}

void SystemMenuScene::HiddenTick(QVGame& game) {
  // The left latch is taken first; the right one only when no left click came.
  PollInput();
  if (TakeLeftClick() || TakeRightClick() || TakeKeyPress(kInputEnter | kInputSpace | kInputEsc)) {
    Open(game);
    scenes.sceneNumber = Scene::SystemMenu;
  }
  ClearLatches();
  (void)WaitFrame(16);
}

}  // namespace qv
