// The built demo game for the tests that play it, and golden PNG comparison.
#include "support/DemoGame.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qvtest {

// Gives tests a private copy of the built demo's archives and checks PNG frames against stored
// goldens. MatchesGolden reads the actual picture, then either overwrites the golden with it or
// compares the two through FirstDifference, leaving the picture and a text note in the output
// folder when they disagree. UpdatingGoldens chooses between those paths and reads the environment
// on each call; the value must be exactly "1", so "true" or an empty value still compares.
bool UpdatingGoldens() {
  const char* v = std::getenv("QV_UPDATE_GOLDENS");
  return v != nullptr && std::string(v) == "1";
}

std::filesystem::path BuiltDemoFolder() {
  return std::filesystem::path(QV_BINARY_DIR) / "games" / "demo";
}

bool CopyDemoGame(const std::filesystem::path& to) {
  std::error_code ec;
  std::filesystem::create_directories(to, ec);
  int copied = 0;
  for (const char* archive : {"Script.pak", "System.pak", "Graphic.pak", "Bgm.pak", "Wave.pak"}) {
    // The error code is shared by the whole loop, but copy_file clears it on success, so each
    // archive is judged by its own copy.
    std::filesystem::copy_file(BuiltDemoFolder() / archive, to / archive,
                               std::filesystem::copy_options::overwrite_existing, ec);
    if (!ec) ++copied;
  }
  // The number must equal the count of names in the list above, or a complete copy would report
  // false.
  return copied == 5;
}

std::optional<PixelDifference> FirstDifference(const qv::RgbaImage& got, const qv::RgbaImage& want,
                                               bool rgb565) {
  // This result is all zeros, so a caller that needs to tell a size mismatch from a real
  // difference at (0, 0) must compare the sizes itself, as MatchesGolden does.
  if (got.width != want.width || got.height != want.height) return PixelDifference{};
  // With rgb565 the low 3 bits of red and blue and the low 2 of green are ignored: 200 and 207
  // agree in red (both mask to 200) but differ in green (200 against 204).
  const uint8_t mask[3] = {static_cast<uint8_t>(rgb565 ? 0xF8 : 0xFF),
                           static_cast<uint8_t>(rgb565 ? 0xFC : 0xFF),
                           static_cast<uint8_t>(rgb565 ? 0xF8 : 0xFF)};
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const size_t at = (static_cast<size_t>(y) * got.width + x) * 4;
      const uint8_t* g = &got.pixels[at];
      const uint8_t* w = &want.pixels[at];
      bool same = true;
      for (int c = 0; c < 3; ++c) same = same && (g[c] & mask[c]) == (w[c] & mask[c]);
      if (same) continue;
      PixelDifference d{x, y, {g[0], g[1], g[2]}, {w[0], w[1], w[2]}};
      return d;
    }
  }
  return std::nullopt;
}

std::string Describe(const PixelDifference& d) {
  std::ostringstream s;
  // The int{} conversions make the channels print as numbers; a uint8_t would be streamed as a
  // character.
  s << "first differing pixel (" << d.x << ", " << d.y << "): got (" << int{d.got[0]} << ", "
    << int{d.got[1]} << ", " << int{d.got[2]} << "), expected (" << int{d.want[0]} << ", "
    << int{d.want[1]} << ", " << int{d.want[2]} << ")";
  return s.str();
}

testing::AssertionResult MatchesGolden(const std::filesystem::path& actual,
                                       const std::filesystem::path& golden,
                                       const std::filesystem::path& outputDir) {
  qv::RgbaImage got, want;
  // Read before the update branch, so an unreadable picture is reported and does not replace the
  // golden.
  if (!qv::ReadPng(actual.string(), got)) {
    return testing::AssertionFailure() << "no picture " << actual;
  }
  if (UpdatingGoldens()) {
    std::error_code ec;
    std::filesystem::create_directories(golden.parent_path(), ec);
    std::filesystem::copy_file(actual, golden, std::filesystem::copy_options::overwrite_existing,
                               ec);
    if (ec)
      return testing::AssertionFailure() << "cannot update " << golden << ": " << ec.message();
    return testing::AssertionSuccess();
  }
  if (!qv::ReadPng(golden.string(), want)) {
    return testing::AssertionFailure()
           << "no golden " << golden << " (QV_UPDATE_GOLDENS=1 writes it)";
  }
  const std::optional<PixelDifference> d = FirstDifference(got, want);
  if (!d) return testing::AssertionSuccess();
  std::error_code ec;
  std::filesystem::create_directories(outputDir, ec);
  const std::string stem = golden.stem().string();
  const std::filesystem::path kept = outputDir / (stem + ".actual.png");
  std::filesystem::copy_file(actual, kept, std::filesystem::copy_options::overwrite_existing, ec);
  const std::string text = got.width != want.width || got.height != want.height
                               ? "size " + std::to_string(got.width) + "x" +
                                     std::to_string(got.height) + ", golden " +
                                     std::to_string(want.width) + "x" + std::to_string(want.height)
                               : Describe(*d);
  std::ofstream(outputDir / (stem + ".difference.txt")) << text << "\n";
  return testing::AssertionFailure()
         << golden.filename().string() << ": " << text << "; actual picture in " << kept;
}

std::filesystem::path TestOutputFolder() {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path out = std::filesystem::path(QV_BINARY_DIR) / "test-output";
  // Outside a running test there is no test info, and the bare test-output folder is returned.
  if (info != nullptr) out = out / info->test_suite_name() / info->name();
  return out;
}

}  // namespace qvtest
