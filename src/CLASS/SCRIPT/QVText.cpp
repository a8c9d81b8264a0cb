// QVText: one-pass compile of Shift-JIS script text into command records, and the record reader.
#include "CLASS/SCRIPT/QVText.h"

#include <algorithm>
#include <cstring>

#include "CLASS/SCRIPT/CommandWords.h"
#include "CLASS/SYSTEM/LittleEndian.h"

namespace qv {

namespace {

bool IsBlank(uint8_t b) { return b == ' ' || b == '\t'; }

// Bytes the scan advances at i: a lead byte takes its follower along while one is left.
int32_t StepAt(const uint8_t* s, int32_t i, int32_t length) {
  // A lead byte that is the last byte counts as one, so a scan using this step never moves past
  // length.
  return IsSjisLeadByte(s[i]) && i + 1 < length ? 2 : 1;
}

// The scene index takes the first number of the whole argument text as the scene.
constexpr bool ScenesAreDefinedByArgumentZero() {
  for (const CommandRow& row : kCommands) {
    if (row.scene.use == SceneUse::Defines && row.scene.index != 0) return false;
  }
  return true;
}
// The check runs at compile time, so a table row that defines scenes by another argument stops the
// build instead of giving a wrong index.
static_assert(ScenesAreDefinedByArgumentZero());

}  // namespace

int32_t FirstNumber(const char* s) {
  while (*s != '\0' && (*s < '0' || *s > '9')) ++s;
  // Unsigned arithmetic makes a long run of digits wrap without undefined behaviour. "4294967295"
  // comes back as -1, which BuildSceneIndex rejects by its range check.
  uint32_t value = 0;
  for (; *s >= '0' && *s <= '9'; ++s) value = value * 10u + static_cast<uint32_t>(*s - '0');
  return static_cast<int32_t>(value);
}

QVText::QVText() : wordCount_(kCommandWordCount) {}

void QVText::Compile(QVMemoryStream& source, const LineObserver& observer) {
  std::fill(std::begin(sceneIndex_), std::end(sceneIndex_), 0u);
  std::fill(std::begin(sceneDefined_), std::end(sceneDefined_), uint8_t{0});
  textMode_ = 0;
  status_ = ScriptStatus::Run;
  bytecode_.Clear();
  // Reading byte by byte with Read never delivers the last byte of the stream, so neither does
  // this scan; afterwards the source sits where those reads would have left it.
  source.Seek(0, 0);
  const uint8_t* data = source.Data();
  const int32_t readable = source.Size() > 0 ? source.Size() - 1 : 0;
  int32_t length = 0;
  int32_t fullLength = 0;
  int32_t start = 0;
  // Starting as true lets a bare LF end the first line. After that an LF ends a line only if a CR
  // came since the previous line end, not necessarily right before it; any other LF is kept as a
  // byte of the line.
  bool crSeen = true;
  for (int32_t i = 0; i < readable; ++i) {
    const uint8_t b = data[i];
    if (b == '\r') {
      crSeen = true;
      continue;
    }
    if (b != '\n' || !crSeen) {
      // Bytes past 1023 are dropped so the line always fits its buffer.
      if (length < kLineSize - 1) lineBuffer_[length++] = b;
      ++fullLength;
      continue;
    }
    crSeen = false;
    lineBuffer_[length] = 0;
    // Taken before compiling, because the line itself may open or close a text block and the
    // observer is told the mode it was compiled in.
    const bool textMode = textMode_ != 0;
    const int32_t before = bytecode_.Position();
    int32_t wordEnd = 0;
    LineKind kind = LineKind::Empty;
    if (length > 0) kind = textMode ? CompileTextLine(length) : CompileCommandLine(length, wordEnd);
    if (observer) {
      const int32_t record = bytecode_.Position() != before ? before : -1;
      observer(
          CompiledLine{start, i, length, fullLength, textMode, kind, record, wordEnd, lineBuffer_});
    }
    length = 0;
    fullLength = 0;
    start = i + 1;
  }
  source.Seek(0, 2);
  // The end record must be in place before the index is built, since that pass reads the finished
  // bytecode and then rewinds it to 0 for the first Fetch.
  AppendRecord(command::kEndRecord.word, nullptr, 0);
  BuildSceneIndex();
}

LineKind QVText::CompileCommandLine(int32_t length, int32_t& wordEnd) {
  std::memset(wordBuffer_, 0, sizeof wordBuffer_);
  std::memset(argBuffer_, 0, sizeof argBuffer_);
  const uint8_t* line = lineBuffer_;
  // Looking at the second byte is valid even for a one-byte line, as Compile puts a NUL after the
  // last byte.
  if (line[0] == '/' && line[1] == '/') return LineKind::Comment;
  int32_t p = 0;
  while (p < length && IsBlank(line[p])) ++p;
  if (p >= length || line[p] != '[') return LineKind::NotCommand;
  ++p;
  int32_t w = 0;
  while (true) {
    if (p >= length) return LineKind::NoClosingBracket;
    if (line[p] == ']') break;
    // The second byte of a Shift-JIS character can have the value of "]", so the word is walked by
    // whole characters and only a real bracket ends it.
    const int32_t n = StepAt(line, p, length);
    // At most 12 bytes are stored, which leaves the last byte of the cleared buffer as the NUL
    // that the table lookup needs.
    if (w + n >= kWordSize) return LineKind::WordTooLong;
    for (int32_t k = 0; k < n; ++k) wordBuffer_[w++] = line[p++];
  }
  ++p;
  wordEnd = p;
  const int32_t row = FindCommandWord(reinterpret_cast<const char*>(wordBuffer_), wordCount_);
  if (row < 0) return LineKind::UnknownWord;

  // The arguments run from the "(" right after the "]" to the last ")" of the line, so inner
  // parentheses survive; blanks outside double-byte characters are dropped.
  const bool open = line[p] == '(';
  // This may step past the terminating NUL when nothing follows the "]", but p is then not used
  // again, since open is false.
  ++p;
  int32_t argLength = 0;
  if (open) {
    int32_t last = -1;
    for (int32_t q = p; q < length; q += StepAt(line, q, length)) {
      if (line[q] == ')') last = q;
    }
    // Without a ")" the record is written with no arguments. With "()" the length becomes 1, a
    // lone NUL, which Fetch later reads as one empty argument.
    if (last >= 0) {
      int32_t copied = 0;
      for (int32_t q = p; q < last;) {
        const int32_t n = StepAt(line, q, length);
        if (n == 2 || !IsBlank(line[q])) {
          std::memcpy(argBuffer_ + copied, line + q, static_cast<size_t>(n));
          copied += n;
        }
        q += n;
      }
      // The extra byte is the NUL left by the clearing above. "(a, b(1))" is stored as "a,b(1)", 6
      // bytes, so the length is 7.
      argLength = copied + 1;
    }
  }
  const CommandRow& command = kCommands[row];
  AppendRecord(command.word, argBuffer_, argLength);
  // Takes effect from the next line, which Compile then hands to CompileTextLine.
  if (command.opensText) textMode_ = 1;
  return LineKind::Command;
}

LineKind QVText::CompileTextLine(int32_t length) {
  const uint8_t* line = lineBuffer_;
  if (line[0] == '/' && line[1] == '/') return LineKind::Comment;
  int32_t k = 0;
  while (k < length && line[k] != '[') k += StepAt(line, k, length);
  // Only the first "[" of the line is tested, so a [/] after another bracket stays text. On a
  // closing line just the close record is written, without the words around it.
  if (k + 2 < length && line[k + 1] == '/' && line[k + 2] == ']') {
    AppendRecord(command::kClose.word, nullptr, 0);
    textMode_ = 0;
    return LineKind::Close;
  }
  // The NUL is stored too; the longest line gives 1023 + 1 = 1024 bytes, exactly what Fetch
  // accepts.
  AppendRecord(command::kTextRecord.word, lineBuffer_, length + 1);
  return LineKind::Text;
}

void QVText::AppendRecord(const CommandWord& word, const uint8_t* args, int32_t length) {
  // A record is the group byte, the code byte, the argument length as 32 bits little-endian, then
  // the arguments. With 7 argument bytes it takes 13 in all, and readers find the next record only
  // through this length.
  uint8_t header[kRecordHeaderSize] = {word.group, word.code};
  StoreLe32(header + 2, static_cast<uint32_t>(length));
  bytecode_.Write(header, kRecordHeaderSize);
  if (length > 0) bytecode_.Write(args, length);
}

void QVText::BuildSceneIndex() {
  bytecode_.Seek(0, 0);
  while (true) {
    const int32_t start = bytecode_.Position();
    uint8_t header[kRecordHeaderSize];
    if (bytecode_.Read(header, kRecordHeaderSize) != kRecordHeaderSize) break;
    const uint32_t length = ReadLe32(header + 2);
    // Compared unsigned before the cast, so a huge length ends the walk instead of turning
    // negative.
    if (length > static_cast<uint32_t>(bytecode_.Size() - bytecode_.Position())) break;
    const auto n = static_cast<int32_t>(length);
    if (StartsScene(header[0], header[1]) && n > 0) {
      const int32_t kept = std::min(n, kArgBufferSize - 1);
      if (bytecode_.Read(argBuffer_, kept) != kept) break;
      argBuffer_[kept] = 0;
      bytecode_.Skip(n - kept);
      const int32_t scene = FirstNumber(reinterpret_cast<const char*>(argBuffer_));
      if (scene >= 0 && scene < kSceneCount) {
        // When two records define the same scene, the later one wins.
        sceneIndex_[scene] = static_cast<uint32_t>(start);
        // A separate flag is needed because offset 0 is both a valid record position and the value
        // of an undefined scene.
        sceneDefined_[scene] = 1;
      }
    } else {
      bytecode_.Skip(n);
    }
  }
  bytecode_.Seek(0, 0);
}

void QVText::Fetch() {
  recordStart_ = bytecode_.Position();
  // Group and code stay 0 until the whole record has been read, so each early return below leaves
  // the end record as the current command.
  group_ = 0;
  code_ = 0;
  hasArgs_ = 0;
  std::memset(argBuffer_, 0, sizeof argBuffer_);
  std::memset(argPresent_, 0, sizeof argPresent_);
  uint8_t header[kRecordHeaderSize];
  if (bytecode_.Read(header, kRecordHeaderSize) != kRecordHeaderSize) return;
  const uint32_t length = ReadLe32(header + 2);
  if (length > 0) {
    // No compiled record is longer; a longer one can only come from a stray program counter
    // (a damaged save) and would overrun the buffer, so it reads as the end record.
    if (length > static_cast<uint32_t>(kArgBufferSize)) return;
    const auto n = static_cast<int32_t>(length);
    if (bytecode_.Read(argBuffer_, n) != n) return;
    hasArgs_ = 1;
    SplitArguments();
  }
  group_ = header[0];
  code_ = header[1];
}

// Cuts the buffer at commas until a NUL or the eighth argument. "1,,3" gives three present
// arguments, the middle one empty; anything after an eighth comma is ignored.
void QVText::SplitArguments() {
  int32_t cursor = 0;
  bool ended = false;
  for (int32_t i = 0; i < kArgCount; ++i) {
    if (ended) {
      argPresent_[i] = 0;
      continue;
    }
    const int32_t start = cursor;
    int32_t end = cursor;
    while (true) {
      // The size test comes first because a record of 1024 bytes can fill the buffer without
      // leaving a NUL.
      if (cursor >= kArgBufferSize || argBuffer_[cursor] == 0) {
        ended = true;
        end = cursor;
        break;
      }
      if (argBuffer_[cursor] == ',') {
        end = cursor++;
        break;
      }
      cursor += StepAt(argBuffer_, cursor, kArgBufferSize);
    }
    args_[i] = QVString(reinterpret_cast<const char*>(argBuffer_ + start), end - start);
    argPresent_[i] = 1;
  }
}

bool QVText::HasArg(int32_t i) const { return i >= 0 && i < kArgCount && argPresent_[i] != 0; }

QVString QVText::ArgString(int32_t i) const {
  if (i < 0 || i >= kArgCount) return QVString("NULL");
  return args_[i];
}

int32_t QVText::ArgInt(int32_t i) const {
  if (i < 0 || i >= kArgCount) return 0;
  return args_[i].ToInt();
}

int32_t QVText::ArgCount() const {
  int32_t n = 0;
  while (n < kArgCount && argPresent_[n] != 0) ++n;
  return n;
}

bool QVText::HasRequiredArgs() const {
  const CommandRow* row = FindCommand(group_, code_);
  // A group and code without a table row have no requirement to fail, so they pass.
  return row == nullptr || ArgCount() >= row->minArgs;
}

void QVText::JumpToScene(int32_t n) {
  if (n >= 0 && n < kSceneCount) bytecode_.Seek(static_cast<int32_t>(sceneIndex_[n]), 0);
}

uint32_t QVText::SceneOffset(int32_t n) const {
  return n >= 0 && n < kSceneCount ? sceneIndex_[n] : 0u;
}

bool QVText::DefinesScene(int32_t n) const {
  return n >= 0 && n < kSceneCount && sceneDefined_[n] != 0;
}

}  // namespace qv
