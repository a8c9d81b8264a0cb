// qvplay in a real window on a private X server: its title, its picture, and the single-instance
// rule for a second copy.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "PLATFORM/PngFile.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// The program's full path from PATH; empty when it is not installed.
std::string Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

// Starts a program in the background with its output thrown away; its pid.
pid_t Spawn(const std::vector<std::string>& argv, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, 0);
    dup2(null, 1);
    dup2(null, 2);
    if (keepFd >= 0 && keepFd != 3) {
      dup2(keepFd, 3);
      close(keepFd);
    }
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return pid;
}

void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// An X server on a display number it picks itself, so parallel runs never collide.
class XServer {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid_ = Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"},
                 fds[1]);
    close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (poll(&p, 1, 20000) > 0) {
      char c = 0;
      if (read(fds[0], &c, 1) != 1 || c == '\n') break;
      number += c;
    }
    close(fds[0]);
    if (number.empty()) return false;
    display_ = ":" + number;
    return true;
  }
  ~XServer() { Stop(pid_); }
  const std::string& Display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

TEST(RealWindow, ShowsTheWhiteStartUpPictureUnderItsTitle) {
  const std::string xdotool = Which("xdotool");
  const std::string import = Which("import");
  const std::string timeout = Which("timeout");
  if (Which("Xvfb").empty() || xdotool.empty() || import.empty() || timeout.empty()) {
    GTEST_SKIP() << "Xvfb, xdotool, ImageMagick's import or timeout is not installed";
  }
  XServer server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  setenv("DISPLAY", server.Display().c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  qvtest::TempDir dir;
  std::filesystem::create_directories(dir / "game");
  const std::string game = (dir / "game").string();
  const pid_t player = Spawn({QVPLAY_PATH, game});

  const qvtest::ProcessResult found =
      qvtest::RunProcess(timeout, {"20", xdotool, "search", "--sync", "--class", "qvplay"});
  ASSERT_EQ(found.exitCode, 0) << "no window appeared: " << found.err;
  const std::string window = found.out.substr(0, found.out.find('\n'));

  // The title changes during the start-up; the picture is white once the window is painted.
  const std::string shot = (dir / "window.png").string();
  RgbaImage image;
  std::string title;
  bool white = false;
  for (int attempt = 0; attempt < 100 && !white; ++attempt) {
    title = qvtest::RunProcess(xdotool, {"getwindowname", window}).out;
    if (qvtest::RunProcess(import, {"-window", window, "png:" + shot}).exitCode == 0 &&
        ReadPng(shot, image)) {
      // The renderer may widen RGB565 to 8 bits a little differently from our own PNGs.
      white =
          std::all_of(image.pixels.begin(), image.pixels.end(), [](uint8_t v) { return v >= 250; });
    }
    if (!white) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(title, "ルメノテスト\n");
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 480);
  EXPECT_TRUE(white) << "the window never showed the white start-up screen";

  // A second copy on the same game ends at once without a window of its own.
  const qvtest::ProcessResult second = qvtest::RunProcess(QVPLAY_PATH, {game});
  EXPECT_EQ(second.exitCode, 0) << second.err;
  const qvtest::ProcessResult windows =
      qvtest::RunProcess(xdotool, {"search", "--class", "qvplay"});
  EXPECT_EQ(std::count(windows.out.begin(), windows.out.end(), '\n'), 1) << windows.out;
  Stop(player);
}

}  // namespace
}  // namespace qv
