// Ogg Vorbis encoding of computed sound, for qvtool's placeholder sounds and the sound tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace qvtool {

// The whole Ogg file of frames frames of sample(channel, frame) (-1 to 1), encoded with
// libvorbisenc at quality 0.5 and the given stream serial number, so each run gives the same
// bytes; empty when the encoder refuses the channel count or rate.
std::vector<uint8_t> EncodeOggVorbis(int channels, int rate, int frames, int serial,
                                     const std::function<float(int channel, int frame)>& sample);

}  // namespace qvtool
