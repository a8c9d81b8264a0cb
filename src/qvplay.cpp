// qvplay: the player's command line, windowed over SDL or headless on a virtual clock.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "APP/CommandLine.h"
#include "APP/FontChoice.h"
#include "APP/QVApp.h"
#include "APP/SaveFolder.h"
#include "APP/TranslationChoice.h"
#include "APP/UserPlaces.h"
#include "BACKENDS/headless/HeadlessPlatform.h"
#include "CLASS/MESSAGE/TextFeed.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/TextCells.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SYSTEM/Environment.h"
#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/InstanceLock.h"
#include "PLATFORM/ParentConsole.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/ProgramArguments.h"
#include "PLATFORM/StopSignals.h"
#include "PLATFORM/Trace.h"
#if defined(_WIN32)
#include "BACKENDS/win32/Win32Platform.h"
#elif defined(QV_WEB_PAGE)
#include "BACKENDS/web/WebPlatform.h"
#elif !defined(__EMSCRIPTEN__)
#include "BACKENDS/sdl/SdlPlatform.h"
#include "CLASS/SCREEN/MenuLabelFace.h"
#endif
#include "RUNTIME/Present.h"
#include "RUNTIME/SettingsFlags.h"

namespace {

#if defined(_WIN32)
using WindowPlatform = qv::Win32Platform;
#elif defined(QV_WEB_PAGE)
using WindowPlatform = qv::WebPlatform;
#elif defined(__EMSCRIPTEN__)
// Under node a refusal has only the terminal.
struct WindowPlatform {
  static bool ShowBoxWithoutWindow(const std::string&, const std::string&) { return false; }
};
#else
using WindowPlatform = qv::SdlPlatform;
#endif

// "ルメノ"
constexpr const char* kWindowTitle = "\x83\x8b\x83\x81\x83\x6d";
// These are the exit statuses that the help text promises, so a change here must be made there
// too. The help gives 3 to a headless run that has not ended in time, which is why the numbers
// jump from 2 to 4.
constexpr int kCannotWrite = 1;
constexpr int kBadCommandLine = 2;
constexpr int kNoJapaneseFont = 4;

// Whether a refusal nobody would read in a console is shown in a box: not for a headless run.
bool refusalBoxes = true;

// Ends the program with the message, in the console or terminal the player was started from,
// else (a start from the desktop) in a box with the same words.
int Fail(const std::string& message, int code = kBadCommandLine) {
  const std::string text = "qvplay: " + message;
  if (!qv::PrintForUser(stderr, text + "\n") && refusalBoxes) {
    (void)WindowPlatform::ShowBoxWithoutWindow(text, "qvplay");
  }
  return code;
}

// Ends the player before it plays or writes anything, because the single-instance lock cannot be
// made: told on stderr and in a box, which a start from the desktop shows.
int RefuseUnguarded(const std::string& why) {
  const std::string text =
      "qvplay: " + why + ", so the game is not played: another copy of it could be playing";
  (void)qv::PrintForUser(stderr, text + "\n");
  (void)WindowPlatform::ShowBoxWithoutWindow(text, "qvplay");
  return kCannotWrite;
}

// Takes the single-instance lock: nothing when it is this process's now, else the exit code the
// player ends with. A second copy on the same game ends at once, as if it had never started.
std::optional<int> TakeLock(qv::InstanceLock& lock, const std::string& saveDir,
                            const std::string& gameDir) {
  std::string why;
  const qv::LockOutcome outcome = lock.Acquire(saveDir, gameDir, why);
  if (outcome == qv::LockOutcome::HeldElsewhere) return 0;
  // Without the lock no copy could tell that another plays the game: none may play.
  if (outcome == qv::LockOutcome::CannotMake) return RefuseUnguarded(why);
  return std::nullopt;
}

// What the player does once its platform is open: play, or only say that it cannot.
struct Plan {
  bool noFont = false;
  bool dev = false;
  std::optional<qv::StartPoint> start;
  std::string notice;  // shown on the window when it opens
  std::string translationPath;
};

int PlayOn(qv::Platform& platform, const Plan& plan) {
  qv::SetHost(&platform);
  qv::Trace("blitpath", {{"path", qv::BlitPathName(qv::ActiveBlitPath())}});
  if (plan.noFont) {
    (void)platform.ShowMessageBox(qv::NoJapaneseFontText(), "qvplay", qv::MessageBoxKind::Ok);
    return kNoJapaneseFont;
  }
  qv::QVApp app;
  app.startAt = plan.start;
  app.notice = plan.notice;
  if (plan.dev) qv::settings.devMode = 1;
  app.translationPath = plan.translationPath;
  return app.Run(kWindowTitle);
}

// Where a game is looked for after the current directory: the program's own folder (as a game's
// executable lives in it), the installed demo, then the one of the build.
std::vector<std::string> FallbackDirectories() {
  std::vector<std::string> dirs;
  if (std::string own; qv::ProgramFolder(own)) dirs.push_back(own);
  if (std::string installed; qv::InstalledDemoFolder(installed)) dirs.push_back(installed);
#if defined(QV_DEMO_DIR)
  dirs.emplace_back(QV_DEMO_DIR);
#endif
  return dirs;
}

// Turns the parsed request into the platform's options. A number that was not given keeps the
// default already in the options, so without --run-ms the value of runMs stays as it was
// constructed.
qv::HeadlessOptions HeadlessOptionsOf(const qv::HeadlessRequest& request) {
  qv::HeadlessOptions options;
  options.screenshotDir = request.screenshotDir;
  options.tracePath = request.tracePath;
  options.audioPath = request.audioPath;
  options.runMs = request.runMs.value_or(options.runMs);
  options.desktopWidth = request.desktopWidth.value_or(options.desktopWidth);
  options.desktopHeight = request.desktopHeight.value_or(options.desktopHeight);
  options.finalScreenshot = request.finalScreenshot;
  // Each --screenshot-at becomes a timed event of the same type as those in an event file, but
  // goes into a list of its own.
  for (const qv::TimedScreenshot& shot : request.screenshotsAt) {
    qv::HeadlessEvent event;
    event.kind = qv::EventKind::Screenshot;
    event.at = shot.at;
    event.file = shot.file;
    event.text = shot.text;
    options.screenshotsAt.push_back(std::move(event));
  }
  return options;
}

int RunHeadless(const qv::CommandLine& commandLine, qv::HeadlessOptions options, const Plan& plan) {
  options.backBuffer = [](int& pitch) -> const uint16_t* {
    const qv::BackBuffer& buffer = qv::CurrentBackBuffer();
    pitch = buffer.pitch;
    return buffer.pixels;
  };
  if (commandLine.headlessRequest.textCells) {
    qv::RecordTextCells(true);
    options.besideScreenshot = [](const std::string& picturePath) {
      const std::vector<qv::CellRect> none;
      const bool screen = qv::CurrentBackBuffer().pixels != nullptr;
      return qv::WriteTextCellsFile(qv::TextCellsPathFor(picturePath),
                                    screen ? qv::screenSurface().Cells().Rects() : none);
    };
  }
  std::string error;
  qv::HeadlessPlatform platform;
  if (!platform.Open(std::move(options), error)) return Fail(error);
  const int code = PlayOn(platform, plan);
  if (!platform.Finish()) return code != 0 ? code : kCannotWrite;
  return code;
}

int RunWindowed(const Plan& plan) {
#if defined(__EMSCRIPTEN__) && !defined(QV_WEB_PAGE)
  // Under node there is no window: the browser's player is a page of its own.
  (void)plan;
  return Fail("this build plays only --headless; the browser's player is dist/qvplay-web");
#else
#if defined(_WIN32)
  qv::Win32Platform platform;
#elif defined(QV_WEB_PAGE)
  qv::WebPlatform platform;
#else
  qv::MenuLabelFace menuLabels;
  qv::SdlPlatform platform(menuLabels);
#endif
  std::string error;
  if (!platform.Open(error)) return Fail(error, 1);
#if !defined(_WIN32) && !defined(QV_WEB_PAGE)
  // A controller SDL does not know plays once its mapping is put in the player's data folder.
  std::string root;
  if (qv::UserDataRoot(root, error) &&
      !platform.AddControllerMappings(root + "/gamecontrollerdb.txt", error)) {
    std::fprintf(stderr, "qvplay: %s\n", error.c_str());
  }
#endif
  return PlayOn(platform, plan);
#endif
}

// Settles where the saves go and tells the player of saves copied there from the game folder;
// a new folder is named on the window, with the menu item that opens it.
bool SetUpSaveFolder(const std::string& named, const std::string& gameDir, std::string& saveDir,
                     std::string& notice, std::string& error) {
  qv::SaveFolder folder;
  if (!qv::PrepareSaveFolder(named, gameDir, folder, error)) return false;
  if (!folder.copied.empty()) {
    std::string names;
    for (const std::string& name : folder.copied) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr,
                 "qvplay: the saves now live in %s: copied %s there from the game folder, which "
                 "keeps its own copies\n",
                 folder.path.c_str(), names.c_str());
  }
  if (folder.made) {
    notice = (folder.copied.empty() ? "Saves and screenshots go to " : "The saves now live in ") +
             folder.path + " (機能 → データフォルダを開く)";
  }
  for (const std::string& line : folder.skipped) std::fprintf(stderr, "qvplay: %s\n", line.c_str());
  for (const std::string& link : folder.links) {
    std::fprintf(stderr,
                 "qvplay: %s is a link, which is not followed: the game starts without it and "
                 "leaves the link as it is unless a save is made in its place\n",
                 link.c_str());
  }
  saveDir = folder.path;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  qv::CommandLine commandLine;
  std::string error;
  const std::vector<std::string> args = qv::ProgramArguments(argc, argv);
  if (!qv::ParseCommandLine(args, commandLine, error)) {
    for (const std::string& arg : args) refusalBoxes = refusalBoxes && arg != "--headless";
    return Fail(error + " (see qvplay --help)");
  }
  refusalBoxes = !commandLine.headless;
  if (commandLine.help) {
    (void)qv::PrintForUser(stdout, qv::UsageText());
    return 0;
  }
  if (commandLine.version) {
    (void)qv::PrintForUser(stdout, "qvplay " QV_VERSION "\n");
    return 0;
  }
  // A folder that is not a game is refused before anything is written.
  std::string gameDir;
  if (!qv::FindGameDirectory(commandLine.gameDir, FallbackDirectories(), gameDir, error)) {
    return Fail(error);
  }
  if (commandLine.start && !qv::CheckStartScene(gameDir, *commandLine.start, error)) {
    return Fail(error);
  }
  // Read before anything is written, so that a refused run leaves no folder behind.
  qv::HeadlessOptions headlessOptions = HeadlessOptionsOf(commandLine.headlessRequest);
  if (!commandLine.eventsPath.empty() &&
      !qv::LoadEventFile(commandLine.eventsPath, headlessOptions.events, error)) {
    return Fail(error);
  }
  Plan plan;
  plan.start = commandLine.start;
  plan.dev = commandLine.dev;
  plan.translationPath = commandLine.translationPath;
  if (!plan.translationPath.empty() && !qv::ReadableCatalogue(plan.translationPath, error)) {
    return Fail("--translation: " + error);
  }
  std::string fontPath = commandLine.fontPath;
  if (fontPath.empty()) fontPath = qv::EnvironmentVariable("QV_FONT");
  std::string warning;
  plan.noFont = !qv::ChooseFont(fontPath, warning);
  if (!warning.empty()) std::fprintf(stderr, "qvplay: %s\n", warning.c_str());
  if (plan.noFont) {
    // The window's box says so too.
    (void)qv::PrintForUser(stderr, "qvplay: " + std::string(qv::NoJapaneseFontText()) + "\n");
  }
  qv::InstanceLock lock;
  const bool guarded = !commandLine.headless && !plan.noFont;
  // Where the lock needs no save folder it is taken first, so that a refused start writes nothing.
  if (guarded && !qv::InstanceLock::kNeedsSaveFolder) {
    if (const std::optional<int> code = TakeLock(lock, "", gameDir)) return *code;
  }
  if (!plan.noFont) {
    std::string named = commandLine.saveDir;
    if (named.empty()) named = qv::EnvironmentVariable("QV_SAVE_DIR");
    std::string saveDir;
    if (!SetUpSaveFolder(named, gameDir, saveDir, plan.notice, error)) {
      // A named folder that cannot serve is a bad command line; the default one, a failed write.
      return Fail(error, named.empty() ? kCannotWrite : kBadCommandLine);
    }
    qv::SetBaseDirectory(gameDir.c_str());
    qv::SetSaveDirectory(saveDir.c_str());
  }
  if (const std::string path = qv::EnvironmentVariable("QV_BLIT_PATH"); !path.empty()) {
    std::string note;
    qv::ChooseBlitPath(path, note);
    if (!note.empty()) std::fprintf(stderr, "qvplay: QV_BLIT_PATH=%s\n", note.c_str());
  }
  qv::InstallStopSignals();
  // The feed's file is opened (and so emptied) only by the copy that plays.
  const auto openTextOut = [&] {
    return commandLine.textOutPath.empty() || qv::OpenTextOut(commandLine.textOutPath, error);
  };
  if (commandLine.headless) {
    if (!openTextOut()) return Fail("--text-out: " + error);
    return RunHeadless(commandLine, std::move(headlessOptions), plan);
  }
  if (guarded && qv::InstanceLock::kNeedsSaveFolder) {
    if (const std::optional<int> code =
            TakeLock(lock, qv::resources.saveDirectory.CStr(), gameDir)) {
      return *code;
    }
  }
  if (!openTextOut()) return Fail("--text-out: " + error);
  return RunWindowed(plan);
}
