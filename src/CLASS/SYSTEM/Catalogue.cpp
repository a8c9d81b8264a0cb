// Reading gettext catalogues: the PO text form with its escapes, flags and obsolete entries, and
// the MO form msgfmt compiles (either byte order).
#include "CLASS/SYSTEM/Catalogue.h"

#include <cstring>

namespace qv {

namespace {

constexpr uint32_t kMoMagic = 0x950412de;
constexpr char kContextEnd = '\x04';

// A present but empty context still puts the separator in front, so its key differs from that of
// an entry without context: "menu" and "Open" give "menu\x04Open", no context gives just "Open".
std::string Key(std::string_view context, bool hasContext, std::string_view id) {
  std::string key;
  if (hasContext) key.append(context).push_back(kContextEnd);
  return key.append(id);
}

// The string literal of a PO line from its opening quote; false when it is not one.
bool Unquote(std::string_view s, std::string& out) {
  // The length test keeps a lone quote from counting as both the opening and the closing one.
  if (s.size() < 2 || s.front() != '"' || s.back() != '"') return false;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    char c = s[i];
    if (c == '"') return false;
    if (c != '\\') {
      out += c;
      continue;
    }
    // The escaped character must come before the closing quote; a literal whose only content is a
    // backslash fails here, as its last quote is the one escaped.
    if (++i + 1 > s.size() - 1) return false;
    c = s[i];
    switch (c) {
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'f': out += '\f'; break;
      case 'v': out += '\v'; break;
      case '\\':
      case '"': out += c; break;
      // Numeric escapes: up to three octal digits, or x and up to two hex digits. \101 gives (1 *
      // 8 + 0) * 8 + 1 = 65, 'A', and so does \x41.
      default: {
        int value = 0;
        int taken = 0;
        const bool hex = c == 'x';
        size_t j = hex ? i + 1 : i;
        for (; j + 1 < s.size() && taken < (hex ? 2 : 3); ++j, ++taken) {
          const char d = s[j];
          const int digit = d >= '0' && d <= '7'                            ? d - '0'
                            : hex && d >= '8' && d <= '9'                   ? d - '0'
                            : hex && (d | 0x20) >= 'a' && (d | 0x20) <= 'f' ? (d | 0x20) - 'a' + 10
                                                                            : -1;
          if (digit < 0) break;
          value = value * (hex ? 16 : 8) + digit;
        }
        // No digit was taken, so this is an unknown escape such as \q or a bare \x.
        if (taken == 0) return false;
        out += static_cast<char>(value);
        // j is one past the last digit; stepping back lets the loop's own ++i land on the next
        // character.
        i = j - 1;
      }
    }
  }
  return true;
}

// Copies the bytes because the offset need not be aligned. The caller must have checked that at +
// 4 lies within b.
uint32_t Word(std::string_view b, size_t at, bool swap) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  if (swap) v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
  return v;
}

// Which string of an entry the PO lines being read fill.
enum class Field { None, Context, Id, Plural, Text, OtherText };

}  // namespace

bool Catalogue::Load(std::string_view bytes, std::string& error) {
  entries_.clear();
  byKey_.clear();
  bool ok = false;
  // The magic number in either byte order selects MO. Everything else is read as PO, including
  // empty input, which loads as a catalogue without entries.
  if (bytes.size() >= 4 && (Word(bytes, 0, false) == kMoMagic || Word(bytes, 0, true) == kMoMagic))
    ok = LoadMo(bytes, error);
  else
    ok = LoadPo(bytes, error);
  // Entries read before the fault are dropped, so a failed load leaves the catalogue empty.
  if (!ok) {
    entries_.clear();
    return false;
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    const CatalogueEntry& e = entries_[i];
    // emplace keeps the first entry of a duplicated key; later ones stay reachable only through
    // entries_.
    byKey_.emplace(Key(e.context, e.hasContext, e.id), i);
  }
  return true;
}

// Goes line by line, with field remembering which string the last keyword opened, so that the
// quoted lines after it can be appended there. An entry is stored by finish, at a blank line, at a
// comment or new keyword after its translation, or at the end.
bool Catalogue::LoadPo(std::string_view bytes, std::string& error) {
  CatalogueEntry entry;
  bool open = false;  // an entry has a keyword line
  bool fuzzy = false;
  int commentLine = 0;
  Field field = Field::None;
  // Resets the comment state even when no entry is open, so a fuzzy flag followed by a blank line
  // does not reach the next entry.
  auto finish = [&] {
    if (open) entries_.push_back(entry);
    entry = CatalogueEntry();
    open = false;
    fuzzy = false;
    commentLine = 0;
    field = Field::None;
  };
  int line = 0;
  // With <=, text ending in a newline yields one more empty line, which closes the last entry.
  for (size_t at = 0; at <= bytes.size();) {
    size_t end = bytes.find('\n', at);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view s = bytes.substr(at, end - at);
    at = end + 1;
    ++line;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (line == 1 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    if (s.empty()) {
      finish();
      continue;
    }
    if (s.front() == '#') {
      // Obsolete entries (#~) are kept by the editors for later; they translate nothing.
      if (field == Field::Text || field == Field::OtherText) finish();
      if (commentLine == 0) commentLine = line;
      if (s.substr(0, 2) == "#," && s.find("fuzzy") != std::string_view::npos) fuzzy = true;
      continue;
    }
    auto fail = [&](const std::string& what) {
      error = std::to_string(line) + ": " + what;
      return false;
    };
    // Stays null for plural strings, whose continuation lines must still be well formed but are
    // not kept.
    std::string* target = nullptr;
    if (s.front() == '"') {
      switch (field) {
        case Field::Context: target = &entry.context; break;
        case Field::Id: target = &entry.id; break;
        case Field::Text: target = &entry.text; break;
        case Field::Plural:
        case Field::OtherText: break;
        case Field::None: return fail("a string that follows no keyword");
      }
      std::string piece;
      if (!Unquote(s, piece)) return fail("a malformed string");
      if (target != nullptr) *target += piece;
      continue;
    }
    const size_t space = s.find_first_of(" \t");
    const std::string_view keyword = s.substr(0, space);
    std::string_view rest = space == std::string_view::npos ? std::string_view() : s.substr(space);
    while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    Field next = Field::None;
    if (keyword == "msgctxt") {
      next = Field::Context;
    } else if (keyword == "msgid") {
      next = Field::Id;
    } else if (keyword == "msgid_plural") {
      next = Field::Plural;
    } else if (keyword == "msgstr" || keyword == "msgstr[0]") {
      next = Field::Text;
    } else if (keyword.substr(0, 7) == "msgstr[") {
      next = Field::OtherText;
    } else {
      return fail("unknown keyword " + std::string(keyword));
    }
    // A new msgctxt or msgid after a translation starts the next entry.
    if ((next == Field::Context || next == Field::Id) &&
        (field == Field::Text || field == Field::OtherText)) {
      finish();
    }
    // The line and the fuzzy flag are fixed at the entry's first keyword; a flag comment further
    // down does not change them.
    if (!open) {
      open = true;
      entry.line = commentLine != 0 ? commentLine : line;
      entry.fuzzy = fuzzy;
    }
    // Set even for an empty msgctxt, which is not the same as having none.
    if (next == Field::Context) entry.hasContext = true;
    field = next;
    std::string piece;
    if (!Unquote(rest, piece)) return fail("a malformed string");
    if (next == Field::Context) entry.context = piece;
    if (next == Field::Id) entry.id = piece;
    if (next == Field::Text) entry.text = piece;
  }
  // Stores an entry whose last line ends the text without a newline.
  finish();
  return true;
}

bool Catalogue::LoadMo(std::string_view bytes, std::string& error) {
  // Load has already matched the magic number in one of the two orders, so at least four bytes are
  // there and a mismatch here means the other order.
  const bool swap = Word(bytes, 0, false) != kMoMagic;
  if (bytes.size() < 20) {
    error = "the MO header is cut short";
    return false;
  }
  const uint32_t count = Word(bytes, 8, swap);
  const uint32_t originals = Word(bytes, 12, swap);
  const uint32_t translations = Word(bytes, 16, swap);
  // Each table row is eight bytes, a length and then an offset. The sums are made in 64 bits so
  // that large values cannot wrap past the size tests. Row 2 of a table at 28 starts at 28 + 2 * 8
  // = 44 and needs 52 bytes of file.
  auto text = [&](uint32_t table, uint32_t i, std::string& out) {
    const uint64_t at = uint64_t{table} + uint64_t{i} * 8;
    if (at + 8 > bytes.size()) return false;
    const uint32_t length = Word(bytes, static_cast<size_t>(at), swap);
    const uint32_t offset = Word(bytes, static_cast<size_t>(at) + 4, swap);
    if (uint64_t{offset} + length > bytes.size()) return false;
    out.assign(bytes.substr(offset, length));
    return true;
  };
  for (uint32_t i = 0; i < count; ++i) {
    std::string original;
    std::string translated;
    if (!text(originals, i, original) || !text(translations, i, translated)) {
      error = "the MO file's string tables run past its end";
      return false;
    }
    CatalogueEntry e;
    // The original carries its context in front, in the same form that Key builds.
    const size_t context = original.find(kContextEnd);
    if (context != std::string::npos) {
      e.hasContext = true;
      e.context = original.substr(0, context);
      original.erase(0, context + 1);
    }
    // Plural forms follow a NUL; the first one stands for the entry.
    e.id = original.substr(0, original.find('\0'));
    e.text = translated.substr(0, translated.find('\0'));
    entries_.push_back(std::move(e));
  }
  return true;
}

const std::string* Catalogue::Find(std::string_view context, std::string_view id) const {
  // Asks with a context even when it is empty, so entries that have none are not found here.
  const auto it = byKey_.find(Key(context, true, id));
  if (it == byKey_.end()) return nullptr;
  const CatalogueEntry& e = entries_[it->second];
  // The pointer leads into entries_ and holds only until the next Load.
  return e.fuzzy || e.text.empty() ? nullptr : &e.text;
}

// Scans all entries, since the map needs an exact context. A fuzzy or empty match does not end the
// search; a later one may still serve.
const std::string* Catalogue::FindInAnyContext(
    std::string_view id, const std::function<bool(std::string_view)>& fits) const {
  for (const CatalogueEntry& e : entries_) {
    if (e.hasContext && e.id == id && fits(e.context) && !e.fuzzy && !e.text.empty())
      return &e.text;
  }
  return nullptr;
}

std::string Catalogue::Language() const {
  // The header has an empty id and no context, so its key is the empty string.
  const auto it = byKey_.find(std::string_view());
  if (it == byKey_.end()) return {};
  const std::string& header = entries_[it->second].text;
  for (size_t at = 0; at < header.size();) {
    size_t end = header.find('\n', at);
    if (end == std::string::npos) end = header.size();
    const std::string_view line(header.data() + at, end - at);
    at = end + 1;
    // The colon is part of the match, which keeps "Language-Team:" from being taken for this
    // field.
    constexpr std::string_view kField = "Language:";
    if (line.substr(0, kField.size()) != kField) continue;
    std::string_view value = line.substr(kField.size());
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    return std::string(value);
  }
  return {};
}

}  // namespace qv
