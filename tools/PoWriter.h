// Writing gettext PO entries: strings quoted and escaped, comments, references and flags.
#pragma once

#include <string>
#include <vector>

namespace qvtool {

struct PoEntry {
  std::vector<std::string> notes;       // "#." lines, for the translator
  std::vector<std::string> references;  // "#:" places, FILE:LINE
  std::string context;
  std::string id;
  std::string text;
};

// The header entry of a template for the project: UTF-8, no language yet.
std::string PoHeader(const std::string& project);
std::string PoEntryText(const PoEntry& entry);
// The string as a PO literal, quotes included.
std::string PoQuoted(const std::string& s);

}  // namespace qvtool
