// PO entries in the form msgfmt, msgmerge and the PO editors read.
#include "PoWriter.h"

namespace qvtool {

// Builds PO text in memory: PoHeader gives the opening entry and PoEntryText one message entry,
// and both pass the strings they put inside literals through PoQuoted, so that a quote, backslash
// or line break cannot end a literal early.
std::string PoQuoted(const std::string& s) {
  std::string out = "\"";
  for (const char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      default:
        if (static_cast<unsigned char>(c) >= 0x20) out += c;  // other control bytes say nothing
    }
  }
  return out + "\"";
}

std::string PoHeader(const std::string& project) {
  const char* const fields[] = {
      "Project-Id-Version: ",
      "Report-Msgid-Bugs-To: \\n",
      "POT-Creation-Date: 2000-01-01 00:00+0000\\n",
      "PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n",
      "Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n",
      "Language-Team: LANGUAGE <LL@li.org>\\n",
      "Language: \\n",
      "MIME-Version: 1.0\\n",
      "Content-Type: text/plain; charset=UTF-8\\n",
      "Content-Transfer-Encoding: 8bit\\n",
  };
  std::string out = "msgid \"\"\nmsgstr \"\"\n";
  for (const char* f : fields) {
    std::string line = f;
    if (line == "Project-Id-Version: ") {
      // Only the name needs escaping, as the fields already hold theirs. Its outer quotes are
      // dropped because the loop adds a pair around the whole line: A"B becomes A\"B within it.
      const std::string quoted = PoQuoted(project);
      line += quoted.substr(1, quoted.size() - 2) + "\\n";
    }
    out += "\"" + line + "\"\n";
  }
  return out;
}

std::string PoEntryText(const PoEntry& entry) {
  std::string out;
  // Notes and references go out unescaped, so each must be a single line. The caller puts the
  // blank line between entries.
  for (const std::string& n : entry.notes) out += "#. " + n + "\n";
  for (const std::string& r : entry.references) out += "#: " + r + "\n";
  out += "msgctxt " + PoQuoted(entry.context) + "\n";
  out += "msgid " + PoQuoted(entry.id) + "\n";
  out += "msgstr " + PoQuoted(entry.text) + "\n";
  return out;
}

}  // namespace qvtool
