// PassedOver: for authors (--dev), what the interpreter is about to pass over in silence, told on
// stderr and traced as a "warning" with the script and its line.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"

namespace qv {

// The source line of each record of a compiled script, kept in the author's mode.
class LineTable {
 public:
  // Compiles the source into text, noting each record's line.
  void Compile(QVText& text, QVMemoryStream& source);
  void Clear() { lines_.clear(); }
  // The line of the record at that offset; 0 when the table has none.
  int LineOf(int32_t record) const;

 private:
  std::map<int32_t, int> lines_;
};

// "Script/0001.vns:12: what" on stderr, and {"ev":"warning","what":…,"script":"0001","line":12}
// (or "offset" with the record's offset when line is 0); file is the script's name in Script
// ("0001.vns", "set.vns"), and the trace names it without its extension.
void TellPassedOver(const std::string& file, int line, int32_t record, const std::string& what);

// Tells what the command just fetched at record will pass over: missing arguments, numbers out
// of their range, a missing file, a scene that does not exist.
void CheckBeforeRunning(const QVText& text, const std::string& file, int line, int32_t record);

}  // namespace qv
