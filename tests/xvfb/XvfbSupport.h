// Helpers of the real-window tests: programs on the PATH, a private X server, and the player's
// window found and photographed with xdotool and ImageMagick.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "PLATFORM/PngFile.h"
#include "support/BackgroundProcess.h"

namespace qvtest {

// The program's full path from PATH; empty when it is not installed.
std::string Which(const std::string& program);

// An X server on a display number it picks itself, so parallel runs never collide.
class XServer {
 public:
  XServer() = default;
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;
  ~XServer();
  // Starts it with one screen of the size ("1024x768") and points DISPLAY at it.
  bool Start(const std::string& size = "1024x768");

 private:
  pid_t pid_ = -1;
};

// xdotool, ImageMagick's import and timeout; empty unless all are installed.
struct XTools {
  std::string xdotool, import, timeout;
  static XTools Find();
  bool Complete() const { return !xdotool.empty() && !import.empty() && !timeout.empty(); }
  // The first window of the class, waited for up to 20 s; empty when none appeared.
  std::string WaitForWindow(const std::string& className) const;
  // Reads the window's picture; false when it cannot be taken.
  bool Photograph(const std::string& window, const std::string& pngPath,
                  qv::RgbaImage& image) const;
  // xdotool with the arguments; true on success.
  bool Do(const std::vector<std::string>& args) const;
};

}  // namespace qvtest
