// Programs on the PATH, the private X server and the window tools.
#include "XvfbSupport.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "support/TestSupport.h"

namespace qvtest {

// Finds outside programs on PATH, runs a private X server that is stopped with its XServer object,
// and drives windows through child processes. Start puts the display number into this process's
// DISPLAY, so it must succeed before the player or the xdotool and import calls, which are given
// no display argument.
std::string Which(const std::string& program) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    // Past the last colon find gives npos; min turns it into the length, so start then passes the
    // end and the loop stops.
    const size_t end = std::min(dirs.find(':', start), dirs.size());
    const std::string candidate = dirs.substr(start, end - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return "";
}

XServer::~XServer() { Stop(pid_); }

bool XServer::Start(const std::string& size) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_ =
      Spawn({"Xvfb", "-displayfd", "3", "-screen", "0", size + "x24", "-nolisten", "tcp"}, fds[1]);
  // With this copy open, read would see no end of file if the server died before writing its
  // number.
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
  // A reply of "99\n" gives ":99".
  setenv("DISPLAY", (":" + number).c_str(), 1);
  return true;
}

XTools XTools::Find() { return XTools{Which("xdotool"), Which("import"), Which("timeout")}; }

std::string XTools::WaitForWindow(const std::string& className) const {
  const ProcessResult found =
      RunProcess(timeout, {"20", xdotool, "search", "--sync", "--class", className});
  if (found.exitCode != 0) return "";
  return found.out.substr(0, found.out.find('\n'));
}

bool XTools::Photograph(const std::string& window, const std::string& pngPath,
                        qv::RgbaImage& image) const {
  return RunProcess(import, {"-window", window, "png:" + pngPath}).exitCode == 0 &&
         qv::ReadPng(pngPath, image);
}

bool XTools::Do(const std::vector<std::string>& args) const {
  return RunProcess(xdotool, args).exitCode == 0;
}

}  // namespace qvtest
