// The save files written and read by walking their field lists.
#include "GAME/SaveData.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CLASS/SYSTEM/LittleEndian.h"
#include "CLASS/SYSTEM/SafeFile.h"
#include "PLATFORM/Platform.h"

namespace qv {

namespace {

// The bytes before the first NUL among the first max.
size_t TextLength(const uint8_t* text, size_t max) {
  const void* nul = std::memchr(text, 0, max);
  return nul == nullptr ? max : static_cast<size_t>(static_cast<const uint8_t*>(nul) - text);
}

// Appends each field of a walk to a stream.
class FieldWriter {
 public:
  explicit FieldWriter(QVMemoryStream& stream) : stream_(stream) { stream_.Clear(); }
  void Field(const SaveField&, int32_t& value) { Word(static_cast<uint32_t>(value)); }
  void Field(const SaveField&, uint32_t& value) { Word(value); }
  void Field(const SaveField& field, QVString& text) {
    Text(text.CStr(), text.Length(), field.width);
  }
  void Field(const SaveField& field, uint8_t* bytes) {
    if (field.kind == FieldKind::Text) {
      const auto length = TextLength(bytes, static_cast<size_t>(field.width));
      Text(reinterpret_cast<const char*>(bytes), static_cast<int32_t>(length), field.width);
    } else {
      stream_.Write(bytes, field.width);
    }
  }
  void Field(const SaveField& field) { Zeros(field.width); }

 private:
  void Word(uint32_t value) {
    uint8_t b[4];
    StoreLe32(b, value);
    stream_.Write(b, 4);
  }
  void Zeros(int32_t n) {
    constexpr int32_t kChunk = 128;
    const uint8_t zero[kChunk] = {};
    for (; n > 0; n -= kChunk) stream_.Write(zero, n < kChunk ? n : kChunk);
  }
  // At most width - 1 bytes of text, NUL-padded to the width.
  void Text(const char* text, int32_t length, int32_t width) {
    const int32_t n = length < width ? length : width - 1;
    if (n > 0) stream_.Write(text, n);
    Zeros(width - (n > 0 ? n : 0));
  }

  QVMemoryStream& stream_;
};

// Takes each field of a walk from plain bytes. A field that runs past the end keeps its bytes
// beyond the end as they were; a text's are 0.
class FieldReader {
 public:
  FieldReader(const uint8_t* data, int32_t size) : data_(data), size_(size) {}
  void Field(const SaveField&, int32_t& value) {
    value = static_cast<int32_t>(Word(static_cast<uint32_t>(value)));
  }
  void Field(const SaveField&, uint32_t& value) { value = Word(value); }
  void Field(const SaveField& field, QVString& text) {
    std::vector<char> bytes(static_cast<size_t>(field.width), '\0');
    Take(bytes.data(), field.width);
    text = QVString(bytes.data(), field.width);
  }
  void Field(const SaveField& field, uint8_t* bytes) {
    if (field.kind != FieldKind::Text) {
      Take(bytes, field.width);
      return;
    }
    // As the store's setters leave a text: cut, then NUL-padded to the end of its field.
    const auto width = static_cast<size_t>(field.width);
    std::memset(bytes, 0, width);
    Take(bytes, field.width);
    const size_t length = TextLength(bytes, width - 1);
    std::memset(bytes + length, 0, width - length);
  }
  void Field(const SaveField& field) { position_ += field.width; }

 private:
  void Take(void* field, int32_t n) {
    const int32_t available = size_ - position_;
    const int32_t got = available <= 0 ? 0 : (available < n ? available : n);
    if (got > 0) std::memcpy(field, data_ + position_, static_cast<size_t>(got));
    position_ += n;
  }
  uint32_t Word(uint32_t current) {
    uint8_t b[4];
    StoreLe32(b, current);
    Take(b, 4);
    return ReadLe32(b);
  }

  const uint8_t* data_;
  int32_t size_;
  int32_t position_ = 0;
};

// Codes a walk's fields as the file does, noting where each starts, so that two walks of the
// same list can be compared field by field.
class FieldCoder {
 public:
  FieldCoder() : writer_(bytes_) {}
  template <typename... Value>
  void Field(const SaveField& field, Value&&... value) {
    places_.push_back({field, bytes_.Size()});
    writer_.Field(field, value...);
  }

  // The first field coded otherwise by the other walk of the same list; empty when none.
  std::string FirstDifference(const FieldCoder& other) const {
    for (size_t i = 0; i < places_.size(); ++i) {
      const int32_t start = places_[i].offset;
      const int32_t end = i + 1 < places_.size() ? places_[i + 1].offset : bytes_.Size();
      if (std::memcmp(bytes_.Data() + start, other.bytes_.Data() + start,
                      static_cast<size_t>(end - start)) == 0) {
        continue;
      }
      const SaveField& field = places_[i].field;
      return field.index < 0 ? field.name
                             : std::string(field.name) + "[" + std::to_string(field.index) + "]";
    }
    return {};
  }

 private:
  QVMemoryStream bytes_;
  FieldWriter writer_;
  std::vector<FieldPlace> places_;
};

void CodeArea(QVFlag::GameArea& area, FieldCoder& coder) {
  int32_t magic = kSaveMagic;
  QVString date("");
  SyncSlotFile(coder, magic, date, area);
}

void CodeArea(QVFlag::GlobalArea& area, FieldCoder& coder) {
  int32_t magic = kSaveMagic;
  SyncGlobalFile(coder, magic, area);
}

template <typename Area>
std::string FirstFieldDifference(Area& saved, Area& reloaded) {
  auto a = std::make_unique<FieldCoder>();
  auto b = std::make_unique<FieldCoder>();
  CodeArea(saved, *a);
  CodeArea(reloaded, *b);
  return a->FirstDifference(*b);
}

QVString DateNow() {
  std::tm local{};
  if (!LocalTimeNow(local)) return QVString("");
  return FormatSaveDate(local);
}

bool WriteScrambled(const QVString& path, QVMemoryStream& buffer) {
  buffer.Scramble();
  return WriteFileSafely(path, buffer.Data(), buffer.Size());
}

}  // namespace

QVString SlotDigits(int32_t number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%s%d",
                number >= 0 && number <= 9 ? "00" : (number >= 10 && number <= 99 ? "0" : ""),
                number);
  return QVString(digits);
}

QVString SlotFileName(int32_t number) {
  return QVString("save") + SlotDigits(number) + QVString(".dat");
}

QVString FormatSaveDate(const std::tm& local) {
  char date[80];
  // 年 月 日 時 分 in Shift-JIS.
  std::snprintf(
      date, sizeof date, "%04lld\x94\x4e%02lld\x8c\x8e%02d\x93\xfa%02d\x8e\x9e%02d\x95\xaa",
      local.tm_year + 1900LL, local.tm_mon + 1LL, local.tm_mday, local.tm_hour, local.tm_min);
  // Only absurd times are longer than the field; cut them between two characters.
  int32_t n = 0;
  for (int32_t i = 0; date[i] != '\0';) {
    const int32_t next = i + (IsSjisLeadByte(static_cast<uint8_t>(date[i])) ? 2 : 1);
    if (next > kSaveDateSize - 1) break;
    n = i = next;
  }
  return QVString(date, n);
}

bool ReadSaveHeader(QVMemoryStream& stream, SaveHeader& header) {
  stream.Seek(0, 0);
  stream.Scramble();
  const int32_t size = SaveHeaderLayout().size;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (stream.Read(bytes.data(), size) < size) return false;
  FieldReader r(bytes.data(), size);
  header.magic = 0;
  SyncSaveHeader(r, header.magic, header.date, header.title);
  return true;
}

bool WriteSaveData(const QVString& path, QVFlag& store, QVMemoryStream& buffer) {
  return WriteSaveData(path, store, buffer, DateNow());
}

bool WriteSaveData(const QVString& path, QVFlag& store, QVMemoryStream& buffer,
                   const QVString& date) {
  FieldWriter w(buffer);
  int32_t magic = kSaveMagic;
  QVString dateField = date;
  SyncSlotFile(w, magic, dateField, store.Game());
  return WriteScrambled(path, buffer);
}

bool ReadSaveData(QVMemoryStream& stream, QVFlag& store) {
  SaveHeader header;
  if (!ReadSaveHeader(stream, header) || header.magic != kSaveMagic ||
      stream.Size() < SlotLayout().size) {
    return false;
  }
  store.ClearGame();
  FieldReader r(stream.Data(), stream.Size());
  SyncSlotFile(r, header.magic, header.date, store.Game());
  return true;
}

bool WriteGlobalData(const QVString& path, QVFlag& store, QVMemoryStream& buffer) {
  FieldWriter w(buffer);
  int32_t magic = kSaveMagic;
  SyncGlobalFile(w, magic, store.Global());
  return WriteScrambled(path, buffer);
}

bool ReadGlobalData(QVMemoryStream& stream, QVFlag& store) {
  SaveHeader header;
  if (!ReadSaveHeader(stream, header) || header.magic != kSaveMagic) return false;
  store.ClearGame();
  // Read in place rather than through the stream, which never delivers a file's last byte: the
  // last byte of imagesSeen would be lost on every run.
  FieldReader r(stream.Data(), stream.Size());
  SyncGlobalFile(r, header.magic, store.Global());
  return true;
}

std::string FirstSlotDifference(QVFlag::GameArea& saved, QVFlag::GameArea& reloaded) {
  return FirstFieldDifference(saved, reloaded);
}

std::string FirstGlobalDifference(QVFlag::GlobalArea& saved, QVFlag::GlobalArea& reloaded) {
  return FirstFieldDifference(saved, reloaded);
}

}  // namespace qv
