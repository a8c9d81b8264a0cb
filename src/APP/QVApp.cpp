// The application object: window creation, the start-up and shut-down order, the message loop
// and the window procedure.
#include "APP/QVApp.h"

#include <iterator>
#include <utility>

#include "APP/DisplayMode.h"
#include "APP/Settings.h"
#include "APP/TranslationChoice.h"
#include "CLASS/MESSAGE/PlayerWords.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/PlayerNotices.h"
#include "GAME/Screenshot.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"
#include "RUNTIME/QVJoyPad.h"
#include "RUNTIME/Random.h"

namespace qv {

// The host is given plain functions, which carry no object, so they find the application here. Run
// sets it and the destructor clears it.
QVApp* theApp = nullptr;

namespace {

constexpr int kPictureWidth = 640;
constexpr int kPictureHeight = 480;

void WindowProcedure(const Message& message) {
  if (theApp != nullptr) theApp->WindowProc(message);
}

void CloseRequest() {
  if (theApp != nullptr) theApp->OnClose();
}

}  // namespace

// Only the object that Run registered takes the handlers off; destroying another QVApp leaves them
// in place.
QVApp::~QVApp() {
  if (theApp == this) {
    theApp = nullptr;
    SetMessageHandler(nullptr);
    SetCloseRequestHandler(nullptr);
  }
}

int QVApp::Run(const char* title) {
  theApp = this;
  SetMessageHandler(&WindowProcedure);
  SetCloseRequestHandler(&CloseRequest);
  ComputeWindowSize();
  // Nothing of the engine has started yet, so a failure returns without ReleaseEngine.
  if (!Host().CreateMainWindow(HostText(title))) return 0;
  Host().SetImmediateHandler(&WindowProcedure);
  OnCreate();
  SetUpMenu(*this);
  LoadSettings(*this);
  Host().ShowMainWindow();
  if (!notice.empty()) Host().ShowNotice(notice);
  const int code = MessageLoop();
  // Taken off before the release, so the host can no longer enter the window procedure through it
  // while the engine's objects are going away.
  Host().SetImmediateHandler(nullptr);
  ReleaseEngine();
  return code;
}

int QVApp::MessageLoop() {
  Platform& host = Host();
  while (true) {
    if (DispatchStopSignal()) continue;
    // The game ticks only when the queue is empty, so input that is waiting reaches the latches
    // before the next tick. The menu items follow each tick, since it may change what the game can
    // take.
    if (!host.HasMessage()) {
      game.Tick();
      UpdateMenuItems();
      continue;
    }
    Message message;
    if (!host.TakeMessage(message)) continue;
    // Quit ends the loop here and is not dispatched; its value is the exit code that OnDestroy
    // posted.
    if (message.id == MessageId::Quit) return message.value;
    DispatchMessage(message);
  }
}

void QVApp::ComputeWindowSize() {
  int width = 0;
  int height = 0;
  Host().DesktopSize(width, height);
  screenWidth = width;
  screenHeight = height;
  menuBarHeight = Host().MenuBarHeight();
  windowWidth = kPictureWidth;
  // The bar takes its height from the window, so it is added to keep 480 lines for the picture: a
  // bar of 20 gives a window height of 500.
  windowHeight = kPictureHeight + menuBarHeight;
}

void QVApp::WindowProc(const Message& message) {
  if (windowDestroyed_) {
    // The loop must still see the end of the program.
    if (message.id == MessageId::Quit) Host().PostQuit(message.value);
    return;
  }
  switch (message.id) {
    case MessageId::MouseMove: OnMouseMove(message.x, message.y); break;
    case MessageId::LeftButtonUp:
      // A click counts at the release, not at the press. The latch stays set after this message,
      // while the held flag follows the button.
      input.leftClickLatch = 1;
      input.leftButtonHeld = 0;
      break;
    case MessageId::LeftButtonDown: input.leftButtonHeld = 1; break;
    case MessageId::RightButtonUp: input.rightClickLatch = 1; break;
    case MessageId::MiddleButtonUp: input.requestLatch = PlayerRequest::Hide; break;
    case MessageId::Wheel:
      // The low 16 bits are read as a signed amount: 65416 (0xFF88) becomes -120 and turns down,
      // 120 turns up. Zero counts as up.
      if (static_cast<int16_t>(message.value) < 0) {
        input.wheelDownLatch = 1;
      } else {
        input.wheelUpLatch = 1;
      }
      break;
    case MessageId::KeyDown: OnKeyDown(static_cast<Key>(message.value)); break;
    case MessageId::Activate: input.windowActive = message.value != 0 ? 1 : 0; break;
    case MessageId::Close: OnClose(); break;
    // The end of the session skips the exit question and passes the message's value on as the exit
    // code.
    case MessageId::EndSession: CloseWindow(message.value); break;
    case MessageId::Paint: PresentScreen(); break;
    case MessageId::Command: OnCommand(message.value & 0xFFFF); break;
    // MessageLoop keeps Quit to itself, so one that arrives here was delivered by another route.
    // Posting it again lets the loop still end with the same code.
    case MessageId::Quit: Host().PostQuit(message.value); break;
  }
}

void QVApp::OnCreate() {
  SetUpPaths();
  LoadDevMode();
  Trace("paths",
        {{"game", resources.baseDirectory.CStr()}, {"saves", resources.saveDirectory.CStr()}});
  CreateVariableStore();
  // A translation that cannot be found costs only a warning; start-up goes on.
  if (std::string error; !FindTranslations(translationPath, error)) Warn("translation", error);
  CreateJoyPad();
  SeedRandom();
  InitScreen();
  InitSound();
  BeginTimerResolution();
  game.StartUp();
  // Comes after StartUp, which has to set the game up first. The result is dropped, so the program
  // runs on either way.
  if (startAt) (void)game.StartAt(startAt->script, startAt->scene);
}

void QVApp::OnDestroy(int exitCode) {
  if (devOverlay.Shown()) devOverlay.Toggle(game);
  // Written before full screen is left, so that the next run starts the way this one ended. A
  // file that cannot be written keeps the settings of the previous run.
  const bool settingsKept = SaveSettings(*this);
  // ToggleFullScreen is called directly because SwitchDisplayMode would also bring back the menu
  // bar, which a closing window does not need.
  if (fullScreen != 0) ToggleFullScreen(*this);
  const bool globalKept = game.ShutDown();
  // A failed write shows only when the exit code would have been 0: 0 becomes 1, but 3 stays 3.
  Host().PostQuit(exitCode == 0 && !(settingsKept && globalKept) ? 1 : exitCode);
}

// The window may be destroyed while a tick waits; the code unwinding from that wait may still
// draw or play, so the objects live until the loop has ended.
void QVApp::ReleaseEngine() {
  // Sound goes before the screen and the variable store after both, the reverse of their order in
  // OnCreate. The joypad, though made before them, goes first.
  DestroyJoyPad();
  ExitSound();
  ExitScreen();
  ReleaseShared();
  DestroyVariableStore();
  EndTimerResolution();
}

void QVApp::OnClose() {
  if (!Host().ShowMessageBox(HostText(Words(PlayerWord::ExitQuestion)),
                             HostText(Words(PlayerWord::ExitCaption)), MessageBoxKind::OkCancel)) {
    return;
  }
  CloseWindow(0);
}

void QVApp::CloseWindow(int exitCode) {
  // The session may end while the close box's question is open: the box's answer comes after.
  if (windowDestroyed_) return;
  // Runs while the window still exists, because it may have to leave full screen. It also posts
  // Quit, which the loop takes later.
  OnDestroy(exitCode);
  Host().DestroyMainWindow();
  // From here WindowProc drops everything but Quit, and a second CloseWindow returns at once, so
  // the settings are not saved twice.
  windowDestroyed_ = true;
  // The loop cannot take the posted Quit while a tick is still waiting; this request is what the
  // code inside that tick can see.
  RequestQuit();
}

void QVApp::OnKeyDown(Key key) {
  switch (key) {
    case Key::F1:
    case Key::AltEnter: SwitchDisplayMode(*this); break;
    case Key::ShiftF5:
      // A reload is asked for only while a game is being played; in other scenes the key does
      // nothing.
      if (scenes.sceneNumber == Scene::InGame) game.RequestReload();
      break;
    case Key::F8:
      if (settings.devMode != 0) devOverlay.Toggle(game);
      break;
    // Keys with a menu twin go through OnCommand, so both ways always do the same.
    case Key::F5: OnCommand(kMenuQuickSave); break;
    case Key::F9: OnCommand(kMenuQuickLoad); break;
    case Key::F12: OnCommand(kMenuScreenshot); break;
    case Key::Backspace: OnCommand(kMenuBackPage); break;
    case Key::PageUp: input.pageUpLatch = 1; break;
    case Key::PageDown: input.pageDownLatch = 1; break;
    case Key::Delete:
    case Key::H: input.requestLatch = PlayerRequest::Hide; break;
    default: break;
  }
}

// Serves menu items and the keys that OnKeyDown forwards. Most game actions only set requestLatch,
// which holds a single request: a second one set before the game looks replaces the first.
void QVApp::OnCommand(int id) {
  switch (id) {
    case kMenuDisplayMode: SwitchDisplayMode(*this); break;
    case kMenuBgm:
    case kMenuSoundEffects:
    case kMenuVoices:
    case kMenuEffects:
    case kMenuJoypad:
    case kMenuClipboard:
    case kMenuSpeech: ToggleSetting(id); break;
    case kMenuVersion: ShowVersion(); break;
    // The game takes these where it can act on them, at its next look for input.
    case kMenuQuickSave: input.requestLatch = PlayerRequest::QuickSave; break;
    case kMenuQuickLoad: input.requestLatch = PlayerRequest::QuickLoad; break;
    case kMenuLoad: input.requestLatch = PlayerRequest::LoadScreen; break;
    case kMenuBacklog: input.requestLatch = PlayerRequest::Backlog; break;
    case kMenuAutoAdvance: input.requestLatch = PlayerRequest::AutoAdvance; break;
    case kMenuSceneSkip: input.requestLatch = PlayerRequest::SceneSkip; break;
    case kMenuBackPage: input.requestLatch = PlayerRequest::BackPage; break;
    case kMenuBackChoice: input.requestLatch = PlayerRequest::BackChoice; break;
    case kMenuScreenshot:
      // Taken at once instead of through the latch, and the player is told of success and failure
      // alike.
      ShowPlayerNotice(TakeScreenshot() ? PlayerNotice::ScreenshotSaved
                                        : PlayerNotice::ScreenshotFailed);
      break;
    case kMenuOpenDataFolder: OpenDataFolder(); break;
    case kMenuExit: OnClose(); break;
    default:
      // Ids without a case of their own are offered to the language menu first, then to the
      // settings; one that neither takes has no effect.
      if (!ChooseLanguageItem(id)) (void)ChooseSetting(*this, id);
      break;
  }
}

void QVApp::OnMouseMove(int32_t x, int32_t y) {
  AutoHideMenuBar(*this, y);
  input.mouseX = x;
  input.mouseY = y;
}

void QVApp::UpdateMenuItems() {
  // The position in this table is also the index into itemsEnabled_, so the order must stay the
  // same from call to call.
  const std::pair<int, bool> items[] = {
      {kMenuQuickSave, game.CanTake(PlayerRequest::QuickSave)},
      {kMenuQuickLoad, game.CanTake(PlayerRequest::QuickLoad)},
      {kMenuLoad, game.CanTake(PlayerRequest::LoadScreen)},
      {kMenuBacklog, game.CanTake(PlayerRequest::Backlog)},
      {kMenuAutoAdvance, game.CanTake(PlayerRequest::AutoAdvance)},
      {kMenuSceneSkip, game.CanTake(PlayerRequest::SceneSkip)},
      {kMenuBackPage, game.CanTake(PlayerRequest::BackPage)},
      {kMenuBackChoice, game.CanTake(PlayerRequest::BackChoice)},
  };
  if (itemsEnabled_.empty()) itemsEnabled_.assign(std::size(items), true);  // as the bar is built
  for (size_t i = 0; i < std::size(items); ++i) {
    // This runs after every tick; skipping items that have not changed spares the host a call for
    // each of them.
    if (itemsEnabled_[i] == items[i].second) continue;
    itemsEnabled_[i] = items[i].second;
    Host().EnableMenuItem(items[i].first, items[i].second);
  }
}

void QVApp::OpenDataFolder() {
  const std::string folder = resources.saveDirectory.CStr();
  // The box below appears only when the folder could not be opened, so the player can still find
  // it by its path.
  if (Host().OpenFolder(folder)) return;
  (void)Host().ShowMessageBox(
      "The file manager could not be started. The saves and screenshots are in\n" + folder,
      HostText(Words(PlayerWord::DataFolderCaption)), MessageBoxKind::Ok);
}

void QVApp::ShowVersion() {
  (void)Host().ShowMessageBox("QV engine " QV_VERSION
                              "\nan open-source player of classic visual novels",
                              HostText(Words(PlayerWord::VersionCaption)), MessageBoxKind::Ok);
}

}  // namespace qv
