// Findings: a message's {…} filled in, and the reference's table of every message.
#include "Findings.h"

namespace qvtool {

namespace {

// A table cell: its bars escaped.
std::string Cell(const char* text) {
  std::string out;
  for (const char* c = text; *c != 0; ++c) {
    // A bare bar would end the cell and shift the columns after it.
    if (*c == '|') out += '\\';
    out += *c;
  }
  return out;
}

}  // namespace

// Fills by position: the word between the braces is not compared with anything, and an inserted
// value is not scanned again. {"1500"} turns "line of {bytes} bytes" into "line of 1500 bytes";
// surplus values are dropped.
std::string Say(const Finding& finding, std::initializer_list<std::string> values) {
  const std::string text = finding.text;
  std::string out;
  auto value = values.begin();
  for (size_t i = 0; i < text.size();) {
    const size_t close = text.find('}', i);
    // With no closing brace or no value left, the '{' is copied like any other character.
    if (text[i] == '{' && close != std::string::npos && value != values.end()) {
      out += *value++;
      i = close + 1;
    } else {
      out += text[i++];
    }
  }
  return out;
}

std::string FindingsTable() {
  std::string table = "| from | message | what it means | how to mend it |\n|---|---|---|---|\n";
  for (const Finding* f : kFindings) {
    const char* from = f->severity == Severity::Error     ? "lint error"
                       : f->severity == Severity::Warning ? "lint warning"
                                                          : "check";
    table += std::string("| ") + from + " | `" + Cell(f->text) + "` | " + Cell(f->meaning) + " | " +
             Cell(f->mend) + " |\n";
  }
  return table;
}

}  // namespace qvtool
