// VorbisReader over stb_vorbis, which reads a file region in place or a block in memory.
//
// stb_vorbis's allocations are taken through a stream's own record here: it loses some of them on
// the failure paths of a damaged header, and what a stream still holds once it is closed is
// freed with it; and a header may claim code books of millions of entries, which take seconds
// to sort, so a stream may hold no more than kMostStreamBytes (real ones take a few hundred KiB).
#include <cstddef>
#include <cstdlib>
#include <unordered_map>
#if defined(__MINGW32__)
#include <malloc.h>
#endif

namespace qv::stb {
struct Allocations {
  std::unordered_map<void*, size_t> blocks;
  size_t bytes = 0;
};
void* Take(size_t bytes);
void* Retake(void* block, size_t bytes);
void Give(void* block);
}  // namespace qv::stb

#define malloc(bytes) qv::stb::Take(bytes)
#define realloc(block, bytes) qv::stb::Retake(block, bytes)
#define free(block) qv::stb::Give(block)
#include <stb_vorbis.h>
#undef malloc
#undef realloc
#undef free

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "CLASS/SOUND/VorbisComments.h"
#include "CLASS/SOUND/VorbisReader.h"

namespace qv {

namespace stb {

namespace {

constexpr size_t kMostStreamBytes = size_t{8} << 20;

// The record of the stream whose stb_vorbis call runs on this thread.
thread_local Allocations* current = nullptr;

void Note(void* block, size_t bytes) {
  if (block == nullptr || current == nullptr) return;
  current->blocks[block] = bytes;
  current->bytes += bytes;
}

void Forget(void* block) {
  if (block == nullptr || current == nullptr) return;
  const auto found = current->blocks.find(block);
  if (found == current->blocks.end()) return;
  current->bytes -= found->second;
  current->blocks.erase(found);
}

bool Fits(size_t bytes, size_t freed) {
  return current == nullptr ||
         (bytes <= kMostStreamBytes && current->bytes - freed <= kMostStreamBytes - bytes);
}

}  // namespace

void* Take(size_t bytes) {
  if (!Fits(bytes, 0)) return nullptr;
  void* block = std::malloc(bytes);
  Note(block, bytes);
  return block;
}

void* Retake(void* block, size_t bytes) {
  size_t had = 0;
  if (current != nullptr && block != nullptr) {
    const auto found = current->blocks.find(block);
    if (found != current->blocks.end()) had = found->second;
  }
  if (!Fits(bytes, had)) return nullptr;
  // The record is mended before the call: the old pointer may not be used once it has moved.
  Forget(block);
  void* moved = std::realloc(block, bytes);
  if (moved == nullptr) {
    if (had != 0) Note(block, had);  // not moved: the stream still holds it
  } else {
    Note(moved, bytes);
  }
  return moved;
}

void Give(void* block) {
  Forget(block);
  std::free(block);
}

// Records the allocations of stb_vorbis calls in its scope as the stream's.
class Recording {
 public:
  explicit Recording(Allocations& allocations) : outer_(current) { current = &allocations; }
  ~Recording() { current = outer_; }
  Recording(const Recording&) = delete;
  Recording& operator=(const Recording&) = delete;

 private:
  Allocations* outer_;
};

}  // namespace stb

struct VorbisReader::Host {
  stb_vorbis* vorbis = nullptr;
  // The file a stream reads in place, closed here rather than by stb_vorbis, which would close it
  // on a failed open as well.
  std::FILE* file = nullptr;
  stb_vorbis_info info{};
  std::unique_ptr<QVMemoryStream> memory;
  stb::Allocations allocations;  // what stb_vorbis took for the stream and has not given back
};

VorbisReader::VorbisReader() : host_(new Host) {}

VorbisReader::~VorbisReader() {
  Close();
  delete host_;
}

void VorbisReader::Close() {
  if (host_->vorbis != nullptr) {
    const stb::Recording recording(host_->allocations);
    stb_vorbis_close(host_->vorbis);
  }
  host_->vorbis = nullptr;
  for (const auto& [block, bytes] : host_->allocations.blocks) std::free(block);
  host_->allocations = stb::Allocations{};
  if (host_->file != nullptr) std::fclose(host_->file);
  host_->file = nullptr;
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

// Whether the size bytes of the file from its current place start with a comment header that
// stb_vorbis may read; the file is left where it was.
bool FileHeadersSound(std::FILE* file, int64_t size) {
  const int64_t start = ftello(file);
  const size_t most = static_cast<size_t>(std::min<int64_t>(size, kVorbisHeadBytes));
  std::vector<uint8_t> head;
  CommentCheck check = CommentCheck::NeedMore;
  while (check == CommentCheck::NeedMore && head.size() < most) {
    const size_t had = head.size();
    head.resize(std::min(most, had + 65536));
    const size_t got = std::fread(head.data() + had, 1, head.size() - had, file);
    head.resize(had + got);
    if (got == 0) break;
    check = CheckVorbisComments(head.data(), head.size());
  }
  return fseeko(file, start, SEEK_SET) == 0 && check == CommentCheck::Sound;
}

}  // namespace

bool VorbisReader::OpenFile(std::FILE* file, int64_t base, int64_t size) {
  Close();
  if (file == nullptr) return false;
  // The file is the reader's from here on, even when it fails to open.
  host_->file = file;
  if (base < 0 || size <= 0 || size > 0x7FFFFFFF || fseeko(file, base, SEEK_SET) != 0 ||
      !FileHeadersSound(file, size)) {
    Close();
    return false;
  }
  int error = 0;
  {
    const stb::Recording recording(host_->allocations);
    host_->vorbis =
        stb_vorbis_open_file_section(file, 0, &error, nullptr, static_cast<unsigned>(size));
  }
  if (!Usable(host_->vorbis, host_->info)) {
    Close();
    return false;
  }
  return true;
}

bool VorbisReader::OpenMemory() {
  Close();
  QVMemoryStream& memory = Memory();
  const uint8_t* data = memory.Data();
  const size_t size = static_cast<size_t>(std::max(memory.Size(), 0));
  if (data == nullptr ||
      CheckVorbisComments(data, std::min(size, kVorbisHeadBytes)) != CommentCheck::Sound) {
    return false;
  }
  int error = 0;
  {
    const stb::Recording recording(host_->allocations);
    host_->vorbis = stb_vorbis_open_memory(data, static_cast<int>(size), &error, nullptr);
  }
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
  const stb::Recording recording(host_->allocations);
  return stb_vorbis_get_samples_short_interleaved(host_->vorbis, channels, out, room);
}

bool VorbisReader::SeekStart() {
  if (host_->vorbis == nullptr) return false;
  const stb::Recording recording(host_->allocations);
  return stb_vorbis_seek_start(host_->vorbis) != 0;
}

// The length is read from the last page; the read position is put back where it was.
int64_t VorbisReader::LengthMs() {
  if (host_->vorbis == nullptr || host_->info.sample_rate == 0) return -1;
  const unsigned samples = stb_vorbis_stream_length_in_samples(host_->vorbis);
  if (samples == 0) return -1;
  return static_cast<int64_t>(samples) * 1000 / host_->info.sample_rate;
}

}  // namespace qv
