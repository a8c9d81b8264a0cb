// The two save-file layouts, written and read field by field in file order.
#include "GAME/SaveData.h"

#include <cstdio>
#include <cstring>

#include "CLASS/SYSTEM/LittleEndian.h"
#include "CLASS/SYSTEM/SafeFile.h"
#include "PLATFORM/Platform.h"

namespace qv {

namespace {

constexpr int32_t kGlobalReservedSize = 80;

// Appends fields to a stream in file order.
class FieldWriter {
 public:
  explicit FieldWriter(QVMemoryStream& stream) : stream_(stream) { stream_.Clear(); }
  void Int(int32_t value) {
    uint8_t b[4];
    StoreLe32(b, static_cast<uint32_t>(value));
    stream_.Write(b, 4);
  }
  void Bytes(const void* data, int32_t n) { stream_.Write(data, n); }
  void Zeros(int32_t n) {
    constexpr int32_t kChunk = 128;
    const uint8_t zero[kChunk] = {};
    for (; n > 0; n -= kChunk) stream_.Write(zero, n < kChunk ? n : kChunk);
  }
  // At most width - 1 bytes of text, NUL-padded to the width.
  void Text(const QVString& text, int32_t width) {
    const int32_t n = text.Length() < width ? text.Length() : width - 1;
    if (n > 0) stream_.Write(text.CStr(), n);
    Zeros(width - (n > 0 ? n : 0));
  }

 private:
  QVMemoryStream& stream_;
};

// Takes fields from plain bytes in file order. A field that runs past the end keeps its bytes
// beyond the end as they were.
class FieldReader {
 public:
  FieldReader(const uint8_t* data, int32_t size, int32_t position)
      : data_(data), size_(size), position_(position) {}
  void Bytes(void* field, int32_t n) {
    const int32_t available = size_ - position_;
    const int32_t got = available <= 0 ? 0 : (available < n ? available : n);
    if (got > 0) std::memcpy(field, data_ + position_, static_cast<size_t>(got));
    position_ += n;
  }
  int32_t Int(int32_t current) {
    uint8_t b[4];
    StoreLe32(b, static_cast<uint32_t>(current));
    Bytes(b, 4);
    return static_cast<int32_t>(ReadLe32(b));
  }
  QVString Text(int32_t width) {
    char field[1024] = {};
    Bytes(field, width);
    return QVString(field, width);
  }

 private:
  const uint8_t* data_;
  int32_t size_;
  int32_t position_;
};

void WriteHeader(FieldWriter& w, const QVString& date, const QVString& title) {
  w.Int(kSaveMagic);
  w.Text(date, kSaveDateSize);
  w.Text(title, kSaveTitleSize);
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
  uint8_t bytes[kSaveHeaderSize];
  if (stream.Read(bytes, kSaveHeaderSize) < kSaveHeaderSize) return false;
  FieldReader r(bytes, kSaveHeaderSize, 0);
  header.magic = r.Int(0);
  header.date = r.Text(kSaveDateSize);
  header.title = r.Text(kSaveTitleSize - 1);
  return true;
}

bool WriteSaveData(const QVString& path, QVFlag& store, QVMemoryStream& buffer) {
  return WriteSaveData(path, store, buffer, DateNow());
}

bool WriteSaveData(const QVString& path, QVFlag& store, QVMemoryStream& buffer,
                   const QVString& date) {
  FieldWriter w(buffer);
  WriteHeader(w, date, store.GetTitle());
  w.Int(static_cast<int32_t>(store.GetStatus()));
  w.Int(store.GetScriptNumber());
  w.Int(store.GetBytecodePosition());
  w.Int(store.GetSceneNumber());
  w.Text(store.GetPageText(), QVFlag::kPageTextSize);
  w.Text(store.GetSpeakerName(), QVFlag::kSpeakerNameSize);
  w.Int(store.GetTextPosition());
  const uint8_t newPage = store.GetNewPage();
  w.Bytes(&newPage, 1);
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    w.Int(store.GetChoiceTarget(i));
    w.Text(store.GetChoiceText(i), QVFlag::kChoiceTextSize);
  }
  w.Int(store.GetChoiceCount());
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    w.Bytes(store.SpriteRecord(s), QVFlag::kSpriteRecordSize);
  }
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) w.Int(store.GetInt(i));
  w.Bytes(store.FlagBits(), QVFlag::kFlagBytes);
  for (int32_t i = 0; i < QVFlag::kStringCount; ++i) {
    w.Bytes(store.StringField(i), QVFlag::kStringSize);
  }
  w.Int(store.GetBgmNumber());
  w.Text(store.GetLoopSeName(), QVFlag::kLoopSeNameSize);
  return WriteScrambled(path, buffer);
}

bool ReadSaveData(QVMemoryStream& stream, QVFlag& store) {
  SaveHeader header;
  if (!ReadSaveHeader(stream, header) || header.magic != kSaveMagic ||
      stream.Size() < kSlotFileSize) {
    return false;
  }
  store.ClearGame();
  store.SetTitle(header.title);
  FieldReader r(stream.Data(), stream.Size(), kSaveHeaderSize);
  store.SetStatus(static_cast<ScriptStatus>(r.Int(0)));
  store.SetScriptNumber(r.Int(0));
  store.SetBytecodePosition(r.Int(0));
  store.SetSceneNumber(r.Int(0));
  store.SetPageText(r.Text(QVFlag::kPageTextSize));
  store.SetSpeakerName(r.Text(QVFlag::kSpeakerNameSize));
  store.SetTextPosition(r.Int(0));
  uint8_t newPage = 0;
  r.Bytes(&newPage, 1);
  store.SetNewPage(newPage);
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    store.SetChoiceTarget(i, r.Int(0));
    store.SetChoiceText(i, r.Text(QVFlag::kChoiceTextSize));
  }
  store.SetChoiceCount(r.Int(0));
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    r.Bytes(store.SpriteRecord(s), QVFlag::kSpriteRecordSize);
  }
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) store.SetInt(i, r.Int(0));
  r.Bytes(store.FlagBits(), QVFlag::kFlagBytes);
  for (int32_t i = 0; i < QVFlag::kStringCount; ++i) {
    r.Bytes(store.StringField(i), QVFlag::kStringSize);
  }
  store.SetBgmNumber(r.Int(0));
  store.SetLoopSeName(r.Text(QVFlag::kLoopSeNameSize));
  return true;
}

bool WriteGlobalData(const QVString& path, QVFlag& store, QVMemoryStream& buffer) {
  FieldWriter w(buffer);
  w.Int(kSaveMagic);
  w.Zeros(kGlobalReservedSize);
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) w.Int(store.GetGlobalInt(i));
  w.Bytes(store.GlobalFlagBits(), QVFlag::kFlagBytes);
  w.Bytes(store.ReadSceneBits(), QVFlag::kReadScenesBytes);
  w.Int(static_cast<int32_t>(store.GetReserved(0)));
  w.Int(static_cast<int32_t>(store.GetReserved(1)));
  w.Bytes(store.ImagesSeen(), QVFlag::kImagesSeenBytes);
  return WriteScrambled(path, buffer);
}

bool ReadGlobalData(QVMemoryStream& stream, QVFlag& store) {
  SaveHeader header;
  if (!ReadSaveHeader(stream, header) || header.magic != kSaveMagic) return false;
  store.ClearGame();
  // Read in place rather than through the stream, which never delivers a file's last byte: the
  // last byte of imagesSeen would be lost on every run.
  FieldReader r(stream.Data(), stream.Size(), kSaveHeaderSize);
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i)
    store.SetGlobalInt(i, r.Int(store.GetGlobalInt(i)));
  r.Bytes(store.GlobalFlagBits(), QVFlag::kFlagBytes);
  r.Bytes(store.ReadSceneBits(), QVFlag::kReadScenesBytes);
  for (int32_t i = 0; i < 2; ++i) {
    store.SetReserved(i, static_cast<uint32_t>(r.Int(static_cast<int32_t>(store.GetReserved(i)))));
  }
  r.Bytes(store.ImagesSeen(), QVFlag::kImagesSeenBytes);
  return true;
}

}  // namespace qv
