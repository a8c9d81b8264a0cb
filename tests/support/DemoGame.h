// The built demo game for the tests that play it: a private copy of its folder, and PNG frames
// compared against goldens with the first differing pixel reported.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "PLATFORM/PngFile.h"

namespace qvtest {

// The demo's game folder in the build (the demo_game target fills it).
std::filesystem::path BuiltDemoFolder();

// Copies the demo's archives into a new folder `to`; false when the demo has not been built.
[[nodiscard]] bool CopyDemoGame(const std::filesystem::path& to);

struct PixelDifference {
  int x = 0, y = 0;
  uint8_t got[3] = {}, want[3] = {};
};
// The first pixel, in reading order, where the pictures differ in red, green or blue; with
// rgb565 only the bits an RGB565 pixel keeps are compared (a renderer may widen the channels
// otherwise than our PNGs do). Pictures of different sizes differ at (0, 0).
std::optional<PixelDifference> FirstDifference(const qv::RgbaImage& got, const qv::RgbaImage& want,
                                               bool rgb565 = false);
std::string Describe(const PixelDifference& d);

// Whether QV_UPDATE_GOLDENS=1 in the environment asks for the goldens to be written anew.
bool UpdatingGoldens();

// Compares the PNG `actual` exactly with the golden PNG. With QV_UPDATE_GOLDENS=1 in the
// environment the golden is replaced by the actual picture instead. On a mismatch the actual PNG
// and a text file naming the first differing pixel are written into outputDir.
testing::AssertionResult MatchesGolden(const std::filesystem::path& actual,
                                       const std::filesystem::path& golden,
                                       const std::filesystem::path& outputDir);

// The folder where a test leaves its evidence: <build>/test-output/<suite>/<test>.
std::filesystem::path TestOutputFolder();

}  // namespace qvtest
