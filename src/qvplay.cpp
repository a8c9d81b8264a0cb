// qvplay: the player's command line, windowed over SDL or headless on a virtual clock.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "APP/CommandLine.h"
#include "APP/QVApp.h"
#include "CLASS/SCREEN/BlitRows.h"
#include "CLASS/SCREEN/GlyphFace.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/InstanceLock.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/headless/HeadlessPlatform.h"
#include "PLATFORM/sdl/SdlPlatform.h"
#include "RUNTIME/Present.h"

namespace {

// "ルメノ"
constexpr const char* kWindowTitle = "\x83\x8b\x83\x81\x83\x6d";
constexpr int kBadCommandLine = 2;

int Fail(const std::string& message) {
  std::fprintf(stderr, "qvplay: %s\n", message.c_str());
  return kBadCommandLine;
}

int PlayOn(qv::Platform& platform, const std::optional<qv::StartPoint>& start) {
  qv::SetHost(&platform);
  qv::Trace("blitpath", {{"path", qv::BlitPathName(qv::ActiveBlitPath())}});
  qv::QVApp app;
  app.startAt = start;
  return app.Run(kWindowTitle);
}

// The script --start names, looked up as the engine will: the archive entry, else the file.
bool HoldsScript(const std::string& gameDir, int32_t number) {
  const qv::QVString name = qv::ScriptFileName(number);
  qv::ArchiveEntry entry;
  std::string host;
  return qv::FindArchiveEntry((gameDir + "/Script.pak").c_str(), name, entry) ||
         qv::ResolveHostPath(qv::QVString((gameDir + "/Script\\").c_str()) + name, false, host);
}

qv::HeadlessOptions HeadlessOptionsOf(const qv::HeadlessRequest& request) {
  qv::HeadlessOptions options;
  options.screenshotDir = request.screenshotDir;
  options.tracePath = request.tracePath;
  options.audioPath = request.audioPath;
  options.runMs = request.runMs.value_or(options.runMs);
  options.desktopWidth = request.desktopWidth.value_or(options.desktopWidth);
  options.desktopHeight = request.desktopHeight.value_or(options.desktopHeight);
  options.finalScreenshot = request.finalScreenshot;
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

int RunHeadless(const qv::CommandLine& commandLine) {
  qv::HeadlessOptions options = HeadlessOptionsOf(commandLine.headlessRequest);
  options.backBuffer = [](int& pitch) -> const uint16_t* {
    const qv::BackBuffer& buffer = qv::CurrentBackBuffer();
    pitch = buffer.pitch;
    return buffer.pixels;
  };
  std::string error;
  if (!commandLine.eventsPath.empty() &&
      !qv::LoadEventFile(commandLine.eventsPath, options.events, error)) {
    return Fail(error);
  }
  qv::HeadlessPlatform platform;
  if (!platform.Open(std::move(options), error)) return Fail(error);
  const int code = PlayOn(platform, commandLine.start);
  if (!platform.Finish()) return code != 0 ? code : 1;
  return code;
}

int RunWindowed(const std::string& gameDir, const std::string& saveDir,
                const std::optional<qv::StartPoint>& start) {
  // A second copy on the same game ends at once, as if it had never started.
  qv::InstanceLock lock;
  if (!lock.Acquire(saveDir.empty() ? gameDir : saveDir, gameDir)) return 0;
  qv::SdlPlatform platform;
  std::string error;
  if (!platform.Open(error)) {
    std::fprintf(stderr, "qvplay: %s\n", error.c_str());
    return 1;
  }
  return PlayOn(platform, start);
}

}  // namespace

int main(int argc, char** argv) {
  qv::CommandLine commandLine;
  std::string error;
  if (!qv::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), commandLine, error)) {
    return Fail(error + " (see qvplay --help)");
  }
  if (commandLine.help) {
    std::fputs(qv::UsageText(), stdout);
    return 0;
  }
  std::string gameDir;
  if (!qv::FindGameDirectory(commandLine.gameDir, QV_DEMO_DIR, gameDir, error)) return Fail(error);
  if (!commandLine.saveDir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(commandLine.saveDir, ec);
    if (!std::filesystem::is_directory(commandLine.saveDir, ec)) {
      return Fail("--save-dir '" + commandLine.saveDir + "' is not a directory");
    }
  }
  if (commandLine.start && !HoldsScript(gameDir, commandLine.start->script)) {
    return Fail("--start: " + std::string(qv::ScriptFileName(commandLine.start->script).CStr()) +
                " is neither in Script.pak nor in Script of " + gameDir);
  }
  qv::SetBaseDirectory(gameDir.c_str());
  qv::SetSaveDirectory(commandLine.saveDir.c_str());
  qv::SetFontFile(commandLine.fontPath);
  if (const char* path = std::getenv("QV_BLIT_PATH"); path != nullptr && *path != '\0') {
    std::string note;
    qv::ChooseBlitPath(path, note);
    if (!note.empty()) std::fprintf(stderr, "qvplay: QV_BLIT_PATH=%s\n", note.c_str());
  }
  if (commandLine.headless) return RunHeadless(commandLine);
  return RunWindowed(gameDir, commandLine.saveDir, commandLine.start);
}
