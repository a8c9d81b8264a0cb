// Pictures, scripts and game folders for the tests.
#include "support/FixtureGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

#include "CLASS/SCREEN/QVDIB16.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qvtest {

// Builds pictures and scripts as bytes, stores them in a game folder, runs the player on it
// headless and answers questions about the trace and screenshots left behind. A test fills the
// folder through Script and File, calls Play, and then queries; the queries read the files of that
// run. Decoded screenshots are cached in shots_, which Play empties. SolidQvg and RuleQvg are both
// built on QvgBytes, which lays out a 12-byte header, 768 palette bytes, the index plane and, for
// type 1, an alpha plane, so a 2x2 picture of type 1 takes 788 bytes.
std::vector<uint8_t> QvgBytes(uint8_t type, int32_t width, int32_t height,
                              const std::function<Rgb(int)>& paletteOf,
                              const std::function<uint8_t(int, int)>& indexOf,
                              const std::function<uint8_t(int, int)>& alphaOf) {
  std::vector<uint8_t> f = {110, type, 0, 0};
  for (int32_t v : {width, height}) {
    for (int k = 0; k < 4; ++k) {
      // Stored low byte first whatever the machine's byte order: 640 (0x280) becomes 128, 2, 0, 0.
      f.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    }
  }
  std::vector<Rgb> palette(256);
  for (int i = 0; i < 256; ++i) palette[i] = paletteOf(i);
  // The palette is planar: 256 reds, then 256 greens, then 256 blues, not triples.
  for (const Rgb& c : palette) f.push_back(c.r);
  for (const Rgb& c : palette) f.push_back(c.g);
  for (const Rgb& c : palette) f.push_back(c.b);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) f.push_back(indexOf(x, y));
  }
  if (type == 1) {
    for (int y = 0; y < height; ++y) {
      // Calling an empty std::function would throw, hence the test before the call.
      for (int x = 0; x < width; ++x) f.push_back(alphaOf ? alphaOf(x, y) : 0);
    }
  }
  return f;
}

std::vector<uint8_t> SolidQvg(int32_t width, int32_t height, Rgb colour, int alpha) {
  // Every palette entry holds the colour, so index 0 serves for all pixels. A negative alpha
  // selects type 0, whose alpha plane is not written, so the cast of -1 to 255 never reaches the
  // file.
  return QvgBytes(
      alpha < 0 ? 0 : 1, width, height, [&](int) { return colour; },
      [](int, int) { return uint8_t{0}; }, [&](int, int) { return static_cast<uint8_t>(alpha); });
}

std::vector<uint8_t> RuleQvg(const std::function<uint8_t(int, int)>& ruleOf) {
  return QvgBytes(
      0, 640, 480,
      [](int i) {
        const auto v = static_cast<uint8_t>(i);
        // Entry i is the grey (i, i, i), which makes the index byte itself the threshold.
        return Rgb{v, v, v};
      },
      ruleOf);
}

void PrintTo(const Rgb& c, std::ostream* os) {
  *os << "(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ")";
}

Rgb Shown(Rgb colour) {
  // Uses the engine's own packing and widening, so expected colours follow its rounding.
  const uint16_t p = qv::PackRGB565(colour.r, colour.g, colour.b);
  return {qv::Red8(p), qv::Green8(p), qv::Blue8(p)};
}

std::string ScriptBytes(const std::vector<std::string>& utf8Lines) {
  std::string bytes;
  for (const std::string& line : utf8Lines) {
    bool ok = false;
    bytes += qv::Utf8ToSjis(line, &ok) + "\r\n";
    // Checked line by line so that the exception can name the offending text.
    if (!ok) throw std::runtime_error("text has no Shift-JIS form: " + line);
  }
  return bytes + "\r\n";
}

// folder_ is built from dir_, so dir_ must stay declared before it in the class.
FixtureGame::FixtureGame() : folder_(dir_ / "game") {
  std::filesystem::create_directories(folder_ / "Script");
}

void FixtureGame::Script(const std::string& name, const std::vector<std::string>& utf8Lines) {
  WriteFile(folder_ / "Script" / name, ScriptBytes(utf8Lines));
}

void FixtureGame::File(const std::string& path, const std::vector<uint8_t>& bytes) {
  WriteFile(folder_ / path, bytes);
}

ProcessResult PlayHeadless(const std::filesystem::path& dir, const std::string& events,
                           const std::filesystem::path& game,
                           const std::vector<std::string>& options) {
  WriteFile(dir / "events.txt", events);
  std::vector<std::string> args = {"--headless", "--events", (dir / "events.txt").string(),
                                   "--trace", (dir / "trace.jsonl").string()};
  args.insert(args.end(), options.begin(), options.end());
  // The fixtures look for their saves beside the game unless a test names another folder.
  if (std::find(options.begin(), options.end(), "--save-dir") == options.end()) {
    // Only a separate element equal to "--save-dir" suppresses this default; a joined form such as
    // "--save-dir=x" would not.
    args.insert(args.end(), {"--save-dir", game.string()});
  }
  args.push_back(game.string());
  return RunProcess(QVPLAY_PATH, args);
}

ProcessResult FixtureGame::Play(const std::string& events, uint32_t runMs,
                                const std::vector<std::string>& extra) {
  // Old pictures are dropped from memory and from disk, so a screenshot the new run does not take
  // cannot be answered with the previous run's.
  shots_.clear();
  std::filesystem::remove_all(dir_ / "shots");
  std::vector<std::string> options = {"--screenshot-dir", (dir_ / "shots").string(), "--run-ms",
                                      std::to_string(runMs)};
  options.insert(options.end(), extra.begin(), extra.end());
  return PlayHeadless(dir_.Path(), events, folder_, options);
}

std::vector<std::string> FixtureGame::TraceLines() const { return ReadLines(dir_ / "trace.jsonl"); }

bool FixtureGame::Traced(const std::string& part) const { return !TraceWith(part).empty(); }

std::vector<std::string> FixtureGame::TraceWith(const std::string& part) const {
  std::vector<std::string> out;
  for (const std::string& line : TraceLines()) {
    if (line.find(part) != std::string::npos) out.push_back(line);
  }
  return out;
}

int64_t FixtureGame::TimeOf(const std::string& part) const {
  const std::vector<std::string> lines = TraceWith(part);
  if (lines.empty()) return -1;
  // Reads the number after the line's first colon, so the time must be the first field:
  // {"t":1500,"x":2} gives 1500, as stoll stops at the comma. It throws when no number follows.
  return std::stoll(lines.front().substr(lines.front().find(':') + 1));
}

std::filesystem::path FixtureGame::ScreenshotPath(const std::string& screenshot) const {
  return dir_ / "shots" / screenshot;
}

bool FixtureGame::HasScreenshot(const std::string& screenshot) const {
  return std::filesystem::exists(ScreenshotPath(screenshot));
}

const qv::RgbaImage& FixtureGame::Screenshot(const std::string& name) {
  auto it = shots_.find(name);
  if (it == shots_.end()) {
    qv::RgbaImage image;
    // A failed read marks the test as failed but does not stop it. The image is cached either way,
    // so the file is not tried again until the next Play.
    EXPECT_TRUE(qv::ReadPng(ScreenshotPath(name).string(), image)) << name;
    it = shots_.emplace(name, std::move(image)).first;
  }
  return it->second;
}

Rgb FixtureGame::Pixel(const std::string& screenshot, int x, int y) {
  const qv::RgbaImage& image = Screenshot(screenshot);
  if (x < 0 || y < 0 || x >= image.width || y >= image.height) {
    ADD_FAILURE() << screenshot << " has no pixel " << x << "," << y;
    // The black returned here is only a filler, so Holds can still find black outside the picture;
    // the recorded failure is what tells the test.
    return {};
  }
  const uint8_t* p = &image.pixels[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

bool FixtureGame::Holds(const std::string& screenshot, int x, int y, int w, int h, Rgb colour) {
  // An empty rectangle (w or h of 0 or less) holds no colour and gives false, whereas SameRegion
  // gives true for one.
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      if (Pixel(screenshot, i, j) == colour) return true;
    }
  }
  return false;
}

bool FixtureGame::SameRegion(const std::string& a, const std::string& b, int x, int y, int w,
                             int h) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) {
      if (Pixel(a, i, j) != Pixel(b, i, j)) return false;
    }
  }
  return true;
}

}  // namespace qvtest
