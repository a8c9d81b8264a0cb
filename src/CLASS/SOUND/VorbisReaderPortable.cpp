// VorbisReader over stb_vorbis, which reads a file region in place or a block in memory.
#include <stb_vorbis.h>

#include <memory>

#include "CLASS/SOUND/VorbisReader.h"

namespace qv {

struct VorbisReader::Host {
  stb_vorbis* vorbis = nullptr;
  stb_vorbis_info info{};
  std::unique_ptr<QVMemoryStream> memory;
};

VorbisReader::VorbisReader() : host_(new Host) {}

VorbisReader::~VorbisReader() {
  Close();
  delete host_;
}

void VorbisReader::Close() {
  if (host_->vorbis != nullptr) stb_vorbis_close(host_->vorbis);
  host_->vorbis = nullptr;
  host_->info = stb_vorbis_info{};
}

bool VorbisReader::IsOpen() const { return host_->vorbis != nullptr; }

QVMemoryStream& VorbisReader::Memory() {
  if (!host_->memory) host_->memory = std::make_unique<QVMemoryStream>();
  return *host_->memory;
}

namespace {

bool Usable(stb_vorbis* vorbis, stb_vorbis_info& info) {
  if (vorbis == nullptr) return false;
  info = stb_vorbis_get_info(vorbis);
  return info.channels >= 1 && info.sample_rate >= 1;
}

}  // namespace

bool VorbisReader::OpenFile(std::FILE* file, int64_t base, int64_t size) {
  Close();
  if (file == nullptr) return false;
  if (base < 0 || size <= 0 || size > 0x7FFFFFFF || fseeko(file, base, SEEK_SET) != 0) {
    std::fclose(file);
    return false;
  }
  int error = 0;
  // The stream owns the file from here on, even when it fails to open.
  host_->vorbis =
      stb_vorbis_open_file_section(file, 1, &error, nullptr, static_cast<unsigned>(size));
  if (host_->vorbis == nullptr) std::fclose(file);
  if (!Usable(host_->vorbis, host_->info)) {
    Close();
    return false;
  }
  return true;
}

bool VorbisReader::OpenMemory() {
  Close();
  QVMemoryStream& memory = Memory();
  int error = 0;
  host_->vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(memory.Data()),
                                         static_cast<int>(memory.Size()), &error, nullptr);
  if (!Usable(host_->vorbis, host_->info)) {
    Close();
    return false;
  }
  return true;
}

int VorbisReader::Channels() const { return host_->info.channels; }

int VorbisReader::Read(int16_t* out, int maxBytes, int& channels, int64_t& rate) {
  if (host_->vorbis == nullptr) return 0;
  channels = host_->info.channels;
  rate = host_->info.sample_rate;
  const int room = maxBytes / 2;
  return stb_vorbis_get_samples_short_interleaved(host_->vorbis, channels, out, room);
}

bool VorbisReader::SeekStart() {
  return host_->vorbis != nullptr && stb_vorbis_seek_start(host_->vorbis) != 0;
}

}  // namespace qv
