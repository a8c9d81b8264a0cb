// Naming and writing screenshots.
#include "GAME/Screenshot.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/PngFile.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"

namespace qv {

namespace {
// Saves the screen surface under the first free name of the current local second. TakeScreenshot
// reads the clock once, makes the folder, then asks ScreenshotName for sequence 1, 2, 3 and so on
// until a name is free. Every failure warns and returns false, and only a written file is traced.
constexpr int kMaxPerSecond = 1000;  // a second that has more is given up
}  // namespace

std::string ScreenshotName(const std::tm& local, int sequence) {
  char name[48];
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become 202401.
  std::snprintf(name, sizeof name, "%04d%02d%02d-%02d%02d%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  std::string text = name;
  if (sequence > 1) text += "-" + std::to_string(sequence);
  return text + ".png";
}

bool TakeScreenshot() {
  std::tm local{};
  if (!LocalTimeNow(local)) {
    WarnWithNote("cannot write a screenshot: the local time is not known");
    return false;
  }
  const std::filesystem::path folder =
      Utf8Path(resources.saveDirectory.CStr() != nullptr ? resources.saveDirectory.CStr() : "") /
      "screenshots";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  // error is tested first because is_directory overwrites it. With no error set, the path exists
  // as something else or is absent, and the warning falls back to the ENOTDIR text.
  if (error || !std::filesystem::is_directory(folder, error)) {
    WarnWithNote("cannot write a screenshot: " + Utf8(folder) +
                 " is not a folder that can be made (" +
                 (error ? error.message() : std::string(std::strerror(ENOTDIR))) + ")");
    return false;
  }
  for (int sequence = 1; sequence <= kMaxPerSecond; ++sequence) {
    const std::string name = ScreenshotName(local, sequence);
    const std::filesystem::path path = folder / name;
    // A name that is taken, even by a link to nothing, is passed over and left as it is.
    if (std::filesystem::symlink_status(path, error).type() !=
        std::filesystem::file_type::not_found) {
      // A status that cannot be read is not not_found either, so that name counts as taken.
      continue;
    }
    const QVDIB16& screen = screenSurface();
    if (!WriteRgb565Png(Utf8(path), screen.Pixels(), screen.PitchPixels(), screen.GetWidth(),
                        screen.GetHeight())) {
      // A failed write ends the attempt; the next number is not tried.
      WarnWithNote("cannot write the screenshot " + Utf8(path) + " (" + std::strerror(errno) + ")");
      return false;
    }
    Trace("screenshot", {{"file", name}});
    return true;
  }
  WarnWithNote("cannot write a screenshot: " + Utf8(folder) + " already holds " +
               std::to_string(kMaxPerSecond) + " of this second");
  return false;
}

}  // namespace qv
