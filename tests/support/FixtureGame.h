// Fixture games for the tests: .qvg pictures made in code, scripts written as UTF-8 and stored
// as Shift-JIS, a game folder in a TempDir, and headless runs of it with their screenshots and
// trace.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "PLATFORM/PngFile.h"
#include "support/TestSupport.h"

namespace qvtest {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb&) const = default;
};
// For test messages: (r, g, b).
void PrintTo(const Rgb& c, std::ostream* os);

// A .qvg file of type 0 (opaque) or 1 (with the alpha plane from alphaOf, 0 opaque .. 255
// invisible; all 0 when alphaOf is empty), palette entry i being paletteOf(i), index bytes from
// indexOf(x, y).
std::vector<uint8_t> QvgBytes(uint8_t type, int32_t width, int32_t height,
                              const std::function<Rgb(int)>& paletteOf,
                              const std::function<uint8_t(int, int)>& indexOf,
                              const std::function<uint8_t(int, int)>& alphaOf = nullptr);
// A picture of one colour: opaque (type 0) when alpha is negative, else type 1 with every pixel
// at that transparency.
std::vector<uint8_t> SolidQvg(int32_t width, int32_t height, Rgb colour, int alpha = -1);
// A 640x480 rule image whose threshold at (x, y) is ruleOf(x, y).
std::vector<uint8_t> RuleQvg(const std::function<uint8_t(int, int)>& ruleOf);

// The colour a picture pixel of this colour shows: each channel cut to RGB565 and widened again.
Rgb Shown(Rgb colour);

// UTF-8 lines as a script file: Shift-JIS, CR LF after every line and one more, so the last
// line is read. Throws when a character has no Shift-JIS form.
std::string ScriptBytes(const std::vector<std::string>& utf8Lines);

// Runs qvplay --headless on the game folder with the events ("MS ACTION" lines) written to
// dir/events.txt and the trace to dir/trace.jsonl; the options come before the folder.
ProcessResult PlayHeadless(const std::filesystem::path& dir, const std::string& events,
                           const std::filesystem::path& game,
                           const std::vector<std::string>& options);

// A game folder with its runs: `qvplay --headless` with an event file, the trace and the
// screenshots kept beside the folder until the next run.
class FixtureGame {
 public:
  FixtureGame();
  // The game folder (with Script, Graphic, System ... below it).
  const std::filesystem::path& Folder() const { return folder_; }
  // Writes Script/<name> from UTF-8 lines (see ScriptBytes).
  void Script(const std::string& name, const std::vector<std::string>& utf8Lines);
  // Writes a file of the game, e.g. File("Graphic/bg.qvg", SolidQvg(...)).
  void File(const std::string& path, const std::vector<uint8_t>& bytes);

  // Plays with the events ("MS ACTION" lines) until --run-ms; extra options come before the
  // folder. The trace and the event file's screenshots replace those of the previous run.
  ProcessResult Play(const std::string& events, uint32_t runMs,
                     const std::vector<std::string>& extra = {});
  // The trace lines of the last run, and whether one of them holds the text.
  std::vector<std::string> TraceLines() const;
  bool Traced(const std::string& part) const;
  // The trace lines holding the text, in order.
  std::vector<std::string> TraceWith(const std::string& part) const;
  // The trace line's "t", or -1 for the first line holding part when none does.
  int64_t TimeOf(const std::string& part) const;
  // A pixel of a screenshot of the last run; fails the test when the file is missing.
  Rgb Pixel(const std::string& screenshot, int x, int y);
  // Where a screenshot of the event file goes.
  std::filesystem::path ScreenshotPath(const std::string& screenshot) const;
  bool HasScreenshot(const std::string& screenshot) const;
  // Whether some pixel of the w x h rectangle at (x, y) is that colour.
  bool Holds(const std::string& screenshot, int x, int y, int w, int h, Rgb colour);
  // Whether two screenshots agree on every pixel of the rectangle.
  bool SameRegion(const std::string& a, const std::string& b, int x, int y, int w, int h);

 private:
  const qv::RgbaImage& Screenshot(const std::string& name);

  TempDir dir_;
  std::filesystem::path folder_;
  std::map<std::string, qv::RgbaImage> shots_;
};

}  // namespace qvtest
