// Writing the captured sound as a canonical 44-byte-header PCM WAV file.
#include "BACKENDS/headless/WavFile.h"

#include <vector>

#include "CLASS/SYSTEM/HostFileSystem.h"

namespace qv {
namespace {

// Streams 16-bit stereo samples into a WAV file whose length is known only at the end. Create
// writes a header with no data, the append calls add samples and count frames, and Finish rewrites
// the header with the final sizes. A failed write is remembered in failed_ and reported by Finish.
constexpr uint32_t kRate = 44100;
constexpr uint32_t kBytesPerFrame = 4;
// The RIFF sizes are 32-bit; longer captures are cut there.
constexpr uint64_t kMaxFrames = (0xFFFFFFFFu - 36u) / kBytesPerFrame;

// Low byte first, whatever the host's byte order.
void Put16(std::vector<uint8_t>& out, uint32_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

std::vector<uint8_t> Header(uint64_t frames) {
  const uint32_t dataBytes = static_cast<uint32_t>(frames * kBytesPerFrame);
  std::vector<uint8_t> h;
  for (char c : std::string("RIFF")) h.push_back(static_cast<uint8_t>(c));
  // Counts everything after the first 8 bytes: 441 frames are 1764 data bytes and give 1800 here.
  Put32(h, 36 + dataBytes);
  for (char c : std::string("WAVEfmt ")) h.push_back(static_cast<uint8_t>(c));
  Put32(h, 16);
  Put16(h, 1);  // PCM
  Put16(h, 2);
  Put32(h, kRate);
  Put32(h, kRate * kBytesPerFrame);
  Put16(h, kBytesPerFrame);
  Put16(h, 16);
  for (char c : std::string("data")) h.push_back(static_cast<uint8_t>(c));
  Put32(h, dataBytes);
  return h;
}

}  // namespace

WavFile::~WavFile() {
  if (file_ != nullptr) std::fclose(file_);
}

bool WavFile::Create(const std::string& path) {
  file_ = OpenResolvedPath(path, "wb");
  if (file_ == nullptr) return false;
  const std::vector<uint8_t> header = Header(0);
  failed_ = std::fwrite(header.data(), 1, header.size(), file_) != header.size();
  return !failed_;
}

void WavFile::Append(const int16_t* samples, size_t frames) {
  if (file_ == nullptr || frames == 0) return;
  // frames_ never passes kMaxFrames, so this cannot wrap; once the limit is reached, frames
  // becomes 0 and nothing more is written.
  if (frames > kMaxFrames - frames_) frames = static_cast<size_t>(kMaxFrames - frames_);
  std::vector<uint8_t> bytes;
  bytes.reserve(frames * kBytesPerFrame);
  for (size_t i = 0; i < frames * 2; ++i) Put16(bytes, static_cast<uint16_t>(samples[i]));
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  frames_ += frames;
}

void WavFile::AppendSilence(size_t frames) {
  static const int16_t kZeros[2048] = {};
  while (frames > 0) {
    // kZeros holds 1024 stereo frames, so 2500 frames go out as 1024, 1024 and 452.
    const size_t n = frames < 1024 ? frames : 1024;
    Append(kZeros, n);
    frames -= n;
  }
}

bool WavFile::Finish() {
  if (file_ == nullptr) return false;
  const std::vector<uint8_t> header = Header(frames_);
  // The header has the same length as the first one, so it replaces that and leaves the samples
  // alone.
  if (std::fseek(file_, 0, SEEK_SET) != 0 ||
      std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    failed_ = true;
  }
  // Closing writes out what stdio still holds, so its result counts too.
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace qv
