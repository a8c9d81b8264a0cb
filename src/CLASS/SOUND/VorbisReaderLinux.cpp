// VorbisReader over libvorbisfile, reading through an OggSource.
#include <bit>

#include "CLASS/SOUND/OggSource.h"
#include "CLASS/SOUND/VorbisReader.h"

// libvorbis's block store, exported (libvorbisenc uses it) though its headers do not declare it.
extern "C" {
void* _vorbis_block_alloc(vorbis_block* vb, long bytes);
void _vorbis_block_ripcord(vorbis_block* vb);
}

namespace qv {

struct VorbisReader::Host {
  bool open = false;
  bool reserved = false;
  OggVorbis_File file;
  OggSource source;
};

VorbisReader::VorbisReader() : host_(new Host) {}

VorbisReader::~VorbisReader() {
  Close();
  delete host_;
}

void VorbisReader::Close() {
  if (host_->open) ov_clear(&host_->file);
  host_->open = false;
  host_->source.Close();
}

bool VorbisReader::IsOpen() const { return host_->open; }

QVMemoryStream& VorbisReader::Memory() { return host_->source.Memory(); }

namespace {

bool OpenOver(VorbisReader& reader, bool& open, OggSource& source, OggVorbis_File& file) {
  if (ov_open_callbacks(&source, &file, nullptr, 0, OggSource::Callbacks()) != 0) {
    source.Close();
    return false;
  }
  open = true;
  const vorbis_info* info = ov_info(&file, 0);
  if (info == nullptr || info->channels < 1 || info->rate < 1) {
    reader.Close();
    return false;
  }
  return true;
}

}  // namespace

bool VorbisReader::OpenFile(std::FILE* file, int64_t base, int64_t size) {
  Close();
  host_->reserved = false;
  if (!host_->source.UseFile(file, base, size)) return false;
  return OpenOver(*this, host_->open, host_->source, host_->file);
}

bool VorbisReader::OpenMemory() {
  Close();
  host_->reserved = false;
  host_->source.UseMemory();
  return OpenOver(*this, host_->open, host_->source, host_->file);
}

int VorbisReader::Channels() const {
  const vorbis_info* info = host_->open ? ov_info(&host_->file, 0) : nullptr;
  return info != nullptr ? info->channels : 0;
}

int VorbisReader::Read(int16_t* out, int maxBytes, int& channels, int64_t& rate) {
  const int bigEndian = std::endian::native == std::endian::big ? 1 : 0;
  int frames = 0;
  for (;;) {
    int link = 0;
    const long got =
        ov_read(&host_->file, reinterpret_cast<char*>(out), maxBytes, bigEndian, 2, 1, &link);
    if (got == OV_HOLE) continue;  // a gap in the data: the decoder resumes after it
    if (got <= 0) break;
    const vorbis_info* info = ov_info(&host_->file, link);
    if (info == nullptr || info->channels < 1) break;
    channels = info->channels;
    rate = info->rate;
    frames = static_cast<int>(got / (2 * info->channels));
    break;
  }
  // The first packet, decoded on the opening thread, sets up the decoder's tables. The block
  // store then grows to what the longest blocks take (their samples, with room for the rest), so
  // that the stream thread decodes the link without allocating.
  if (!host_->reserved) {
    host_->reserved = true;
    const vorbis_info* info = ov_info(&host_->file, 0);
    const long reserve = 2 * info->channels *
                         vorbis_info_blocksize(const_cast<vorbis_info*>(info), 1) *
                         static_cast<long>(sizeof(float));
    if (reserve > 0 && _vorbis_block_alloc(&host_->file.vb, reserve) != nullptr) {
      _vorbis_block_ripcord(&host_->file.vb);
    }
  }
  return frames;
}

bool VorbisReader::SeekStart() { return host_->open && ov_pcm_seek(&host_->file, 0) == 0; }

int64_t VorbisReader::LengthMs() {
  if (!host_->open) return -1;
  const double seconds = ov_time_total(&host_->file, -1);
  return seconds < 0 ? -1 : static_cast<int64_t>(seconds * 1000.0);
}

}  // namespace qv
