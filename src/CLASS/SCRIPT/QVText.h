// QVText: the script compiler with its bytecode and scene index, and the reader of the command
// records that the interpreter runs.
#pragma once

#include <cstdint>
#include <functional>

#include "CLASS/SCRIPT/ScriptStatus.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/QVString.h"

namespace qv {

struct CommandWord;

// What the compiler made of one source line.
enum class LineKind : uint8_t {
  Empty,             // nothing between two line ends
  Comment,           // "//" in column 0
  NotCommand,        // outside a text block: no "[" after the leading blanks
  NoClosingBracket,  // the line ends before the "]" of the word
  WordTooLong,       // the word reaches 13 bytes before its "]"
  UnknownWord,       // the word is not in the command word table
  Command,           // a command record
  Text,              // a text record (inside a text block)
  Close,             // the close record [/] that ends a text block
};

// One line end seen by Compile, for the script tools. Offsets are bytes of the source.
struct CompiledLine {
  int32_t start;       // offset of the line's first byte
  int32_t end;         // offset of the LF that ended it
  int32_t length;      // bytes compiled (at most 1023)
  int32_t fullLength;  // bytes the line held, CR bytes not counted
  bool textMode;       // the line was compiled as message text
  LineKind kind;
  int32_t record;       // bytecode offset of the record written, -1 when none was
  int32_t wordEnd;      // Command, UnknownWord: index in `line` of the byte after the "]"
  const uint8_t* line;  // the compiled bytes, NUL-terminated; valid during the call only
};

using LineObserver = std::function<void(const CompiledLine&)>;

// The value of the first run of ASCII digits in s (wrapping in 32 bits); 0 when there is none.
int32_t FirstNumber(const char* s);

class QVText {
 public:
  static constexpr int32_t kLineSize = 1024;  // a line keeps at most 1023 bytes and its NUL
  static constexpr int32_t kWordSize = 13;
  static constexpr int32_t kArgBufferSize = 1024;
  static constexpr int32_t kSceneCount = 256;
  static constexpr int32_t kArgCount = 8;
  static constexpr int32_t kRecordHeaderSize = 6;

  QVText();
  QVText(const QVText&) = delete;
  QVText& operator=(const QVText&) = delete;

  // Compiles the whole script held in source, replacing the bytecode and the scene index; the
  // program counter is left at 0 and the status at Run. Compiling cannot fail. The observer, when
  // given, hears of every line end in source order.
  void Compile(QVMemoryStream& source, const LineObserver& observer = nullptr);
  void BuildSceneIndex();

  // Makes the record at the program counter the current command; a short read leaves group and
  // code 0, which acts as the end record.
  void Fetch();
  uint8_t GetGroup() const { return group_; }
  uint8_t GetCode() const { return code_; }
  bool HasArgs() const { return hasArgs_ != 0; }
  // Arguments 0..7 of the current command; absent ones keep the text of an older command.
  bool HasArg(int32_t i) const;
  // "NULL" outside 0..7.
  QVString ArgString(int32_t i) const;
  // Decimal atoi rules; 0 outside 0..7.
  int32_t ArgInt(int32_t i) const;
  // How many arguments are present; they always run from 0 without a gap.
  int32_t ArgCount() const;
  // True unless the current command lacks one of the arguments its table row requires.
  bool HasRequiredArgs() const;

  // Scenes 0..255 move the program counter to their record (0 when undefined); others do nothing.
  void JumpToScene(int32_t n);
  int32_t GetPosition() const { return bytecode_.Position(); }
  // Byte offset of the record the last Fetch read.
  int32_t RecordStart() const { return recordStart_; }
  // Clamped to the bytecode like every seek.
  void SetPosition(int32_t position) { bytecode_.Seek(position, 0); }
  ScriptStatus GetStatus() const { return status_; }
  void SetStatus(ScriptStatus status) { status_ = status; }

  const QVMemoryStream& Bytecode() const { return bytecode_; }
  // Byte offset of scene n's record; 0 for undefined scenes and n outside 0..255.
  uint32_t SceneOffset(int32_t n) const;
  // True when a 場面番号 record of the script defines scene n (its offset may be 0).
  bool DefinesScene(int32_t n) const;
  bool InTextMode() const { return textMode_ != 0; }

 private:
  LineKind CompileCommandLine(int32_t length, int32_t& wordEnd);
  LineKind CompileTextLine(int32_t length);
  void AppendRecord(const CommandWord& word, const uint8_t* args, int32_t length);
  void SplitArguments();

  uint8_t lineBuffer_[kLineSize] = {};
  uint8_t wordBuffer_[kWordSize] = {};
  uint8_t argBuffer_[kArgBufferSize] = {};
  QVMemoryStream bytecode_;
  int32_t wordCount_;
  uint32_t sceneIndex_[kSceneCount] = {};
  uint8_t sceneDefined_[kSceneCount] = {};
  uint8_t textMode_ = 0;
  ScriptStatus status_ = ScriptStatus::Run;

  QVString args_[kArgCount];
  uint8_t argPresent_[kArgCount] = {};
  uint8_t group_ = 0;
  uint8_t code_ = 0;
  uint8_t hasArgs_ = 0;
  int32_t recordStart_ = 0;
};

}  // namespace qv
