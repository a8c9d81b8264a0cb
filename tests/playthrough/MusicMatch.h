// Telling which of a game's songs sounds in a stretch of captured sound: the capture against each
// song where the engine's audio device would have begun to play it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <vector>

namespace qvtest {

// One channel at 44100 Hz, full scale 1: the mean of the left and right samples.
using Mono = std::vector<float>;

Mono MonoOf(const std::vector<int16_t>& stereo);

// How loud a song started by the engine at startMs sounds in the capture over `ms` milliseconds
// from fromMs, measured against the song as decoded at the point it has reached there: the
// least-squares gain that takes the song to the capture. Music at full volume comes out at 1
// whatever else plays; a song that is not playing comes out near 0, a song with the same chords
// at the same pitches up to about 0.4. The device takes a song's first samples at the next 250 ms
// buffer boundary and plays each buffer one buffer later. A song shorter than the stretch, or not
// begun, gives 0; a longer one loops.
double Presence(const Mono& capture, const Mono& song, uint32_t startMs, uint32_t fromMs,
                uint32_t ms);

// The songs of a game folder, decoded from Bgm.pak as the engine decodes them.
class Songs {
 public:
  explicit Songs(std::filesystem::path gameFolder) : folder_(std::move(gameFolder)) {}
  // Song n, decoded once; empty when the game has no such song.
  const Mono& Song(int n);

 private:
  std::filesystem::path folder_;
  std::map<int, Mono> songs_;
};

}  // namespace qvtest
