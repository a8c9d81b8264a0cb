// The intro and the title menu: the opening, the title's buttons and what they start.
#include "GAME/TitleScene.h"

#include "CLASS/MESSAGE/ReadingState.h"
#include "CLASS/SCREEN/QVClickableMap.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/ScreenTransitions.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/History.h"
#include "GAME/QVGame.h"
#include "GAME/SceneRooms.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

namespace {

constexpr const char* kTitlePicture = "tai.qvg";
constexpr const char* kButtons[] = {"tb1.qvg", "tb2.qvg", "tb3.qvg", "tb4.qvg"};
constexpr int kButtonTop[] = {165, 235, 305, 375};

// Whether the reader asked to skip the opening: a click or a key since it began, left in its
// latch until the opening ends.
bool IntroSkipAsked() {
  if (settings.introSkip == 0) return false;
  PollInput();
  return input.leftClickLatch != 0 || input.rightClickLatch != 0 ||
         (input.keyPresses & (kInputEnter | kInputSpace | kInputEsc)) != 0;
}

// The picture from "Graphic" as the background, faded in over ms (at once when the opening is
// skipped, with skippable set); false when it is missing.
bool FadeInBackground(const char* file, uint32_t ms, bool skippable = false) {
  if (!LoadResource("Graphic", file)) return false;
  LoadBackground(file, *resources.loadBuffer);
  ComposeSprites();
  ComposeToNext();
  if (skippable) {
    (void)CrossFadeUnless(ms, &IntroSkipAsked);
  } else {
    CrossFade(ms);
  }
  return true;
}

// The four buttons in slots 1 to 4, centred; the screen opaque as the highlight copy in
// nextBuffer, then at level 128 as the normal copy in prevBuffer, which stays on screen.
void BuildButtons(QVClickableMap& map) {
  for (int n = 1; n <= 4; ++n) {
    if (!LoadResource("Graphic", kButtons[n - 1])) continue;
    LoadSprite(n, kButtons[n - 1], *resources.loadBuffer);
    SetSpritePosition(n, (640 - GetSpriteWidth(n)) / 2, kButtonTop[n - 1]);
  }
  ComposeSprites();
  ShowComposition();
  SaveScreenToNext();
  for (int n = 1; n <= 4; ++n) SetSpriteLevel(n, 128);
  ComposeSprites();
  ShowComposition();
  SaveScreenToPrev();
  PresentScreen();
  map.Clear();
  map.Add(kStartLeft, kStartTop, kStartRight, kStartBottom, 0);
}

}  // namespace

void TitleScene::PlayIntro(QVGame& game) {
  if (LoadResource("System", "logo.qvg")) {
    LoadBackground("logo.qvg", *resources.loadBuffer);
    ComposeSprites();
    ComposeToNext();
    (void)CrossFadeUnless(1750, &IntroSkipAsked);
    if (timing.quitRequested != 0) return;
  }
  PlaySe("logo.ogg", 0);
  // Counted from the end of the last frame wait, which here is the start-up.
  (void)WaitFrameUnless(3500, &IntroSkipAsked);
  FillNext(255, 255, 255);
  (void)CrossFadeUnless(1750, &IntroSkipAsked);
  if (timing.quitRequested != 0) return;
  if (FadeInBackground(kTitlePicture, 1750, true) && timing.quitRequested != 0) return;
  BuildButtons(*game.clickMap);
  scenes.sceneNumber = Scene::TitleMenu;
  // With the button lit, a key pressed in the opening would start the game: it is forgotten.
  if (settings.titleHighlight != 0) PollInput();
  ClearLatches();
  LightFirstButton(game);
  PlayBgm(1);
}

void TitleScene::LightFirstButton(QVGame& game) {
  if (settings.titleHighlight == 0) return;
  LightRegion(*game.clickMap, 0, hover.on, hover.index, &Highlight);
  // Lit as the keys light it: it stays so until the pointer moves.
  input.keyHover = 1;
  input.keyHoverX = input.mouseX;
  input.keyHoverY = input.mouseY;
}

void TitleScene::Tick(QVGame& game) {
  const int32_t picked = PickMenuItem(*game.clickMap, hover, &Highlight);
  if (picked != -1) {
    Choose(game, picked);
  } else if (TakeRequest(PlayerRequest::LoadScreen)) {
    game.OpenLoadScreen();
  } else if (TakeRequest(PlayerRequest::QuickLoad)) {
    game.QuickLoad();
  }
  ClearLatches();
  (void)WaitFrame(16);
}

void TitleScene::Rebuild(QVGame& game) {
  hover = MenuHover();
  BuildButtons(*game.clickMap);
  LightFirstButton(game);
}

void TitleScene::Highlight(int32_t id) {
  if (id == -1) {
    // The normal copy under all four buttons.
    RestoreRectFromPrev(190, 175, 280, 305);
    PresentRect(190, 175, 280, 305);
  } else if (id == 0) {
    RestoreRectFromNext(190, 165, 280, 80);
    PresentRect(190, 165, 280, 80);
  }
}

void TitleScene::Choose(QVGame& game, int32_t id) {
  PlaySe("click.ogg", 0);
  switch (id) {
    case 0:
      if (LoadResource("Script", "0000.vns")) {
        game.script->LoadScript(*resources.loadBuffer);
        game.script->Group4().SetScriptNumber(0);
      } else {
        // Nothing to run: the game scene ends at once and the title comes back.
        game.script->SetStatus(ScriptStatus::End);
      }
      for (int slot = 0; slot < QVSprite::kSlots; ++slot) ClearSprite(slot);
      VariableStore().ClearGame();
      reading.backlog.clear();
      history.Clear();
      scenes.sceneNumber = Scene::InGame;
      break;
    case 1: scenes.sceneNumber = Scene::SaveScreen; break;
    case 2: scenes.sceneNumber = Scene::LoadScreen; break;
    case 3: scenes.sceneNumber = Scene::None; break;
    default: break;
  }
  HideAllSprites();
  SetBackgroundColour(0, 0, 0);
  FillNext(0, 0, 0);
  CrossFadeWithMusic(1000, 0);
}

void TitleScene::Show(QVGame& game) {
  game.script->Group3().SetAutoMode(0);
  reading.backlog.clear();
  history.Clear();
  game.script->Group3().Reset();
  game.script->Group4().Reset();
  SetSkipMode(0);
  StopSe();
  HideAllSprites();
  FillNext(0, 0, 0);
  CrossFadeWithMusic(1500, 0);
  (void)FadeInBackground(kTitlePicture, 1500);
  PlayBgm(1);
  BuildButtons(*game.clickMap);
  game.Rooms().title.LightFirstButton(game);
  scenes.sceneNumber = Scene::TitleMenu;
}

}  // namespace qv
