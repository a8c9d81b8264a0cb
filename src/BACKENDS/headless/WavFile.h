// A 44100 Hz 16-bit stereo WAV file written as the samples come, its sizes filled in at the end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace qv {

class WavFile {
 public:
  WavFile() = default;
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Creates the file with a header for no samples yet; false when it cannot be created.
  [[nodiscard]] bool Create(const std::string& path);
  // Interleaved left/right samples; frames = samples / 2.
  void Append(const int16_t* samples, size_t frames);
  void AppendSilence(size_t frames);
  // Writes the final sizes and closes; false when any write failed.
  [[nodiscard]] bool Finish();
  bool IsOpen() const { return file_ != nullptr; }

 private:
  std::FILE* file_ = nullptr;
  uint64_t frames_ = 0;
  bool failed_ = false;
};

}  // namespace qv
