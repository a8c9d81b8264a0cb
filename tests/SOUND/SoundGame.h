// SoundGame: a game folder of music, effects and voices that each sound one pitch, and a test
// fixture that runs the sound manager over it on a TestHost.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "support/TestHost.h"
#include "support/TestSupport.h"

namespace qvtest {

// The pitches (whole periods in 250 ms) and the level of the sounds of the folder: Bgm/1.ogg
// (5 s), 2.ogg (8 s at 22050 Hz), 3 and 300.ogg (1 s), Bgm.pak with its own 3.ogg (1 s),
// Wave/se.ogg (half a second), se2.ogg (a second), v1.ogg and v2.ogg (half a second each),
// Wave.pak with click.ogg (half a second).
constexpr double kBgm1 = 300, kBgm2 = 500, kBgm3Pak = 700, kBgm3Loose = 900, kBgm300 = 1100;
constexpr double kSe = 1300, kSe2 = 1500, kVoice1 = 1700, kVoice2 = 1900, kClick = 2100;
constexpr double kLevel = 0.4;

// Resets the program-wide state, makes the folder (made once per test program) the game directory
// and turns all three sound switches on; the test calls InitSound, the fixture ExitSound.
class SoundGameTest : public ::testing::Test {
 protected:
  SoundGameTest();
  ~SoundGameTest() override;

  // The next buffer the device gets.
  std::vector<int16_t> Next();
  // Level of a tone in the next buffer, or in b.
  double Level(double hz);
  static double Level(const std::vector<int16_t>& b, double hz);
  static void ExpectOnly(const std::vector<int16_t>& b, double hz, double level = kLevel);
  static void ExpectSilent(const std::vector<int16_t>& b);

  TestHost host;
};

}  // namespace qvtest
