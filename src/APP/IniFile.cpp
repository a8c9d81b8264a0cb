// Reading and editing ini text line by line.
#include "APP/IniFile.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>

#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/SafeFile.h"

namespace qv {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

// The name of a "[name]" line, or false when the line is no section header. The closing
// bracket is looked for character by character, since ']' can be a trail byte.
bool SectionName(std::string_view line, std::string_view& name) {
  line = Trim(line);
  if (line.empty() || line.front() != '[') return false;
  size_t i = 1;
  while (i < line.size() && line[i] != ']') {
    i += IsSjisLeadByte(static_cast<uint8_t>(line[i])) && i + 1 < line.size() ? 2 : 1;
  }
  name = Trim(line.substr(1, i - 1));
  return true;
}

// Splits a "key=value" line; false for comments, blank lines and lines without '='. '=' is
// never a trail byte, so a plain search is safe.
bool KeyLine(std::string_view line, std::string_view& key, size_t& valueStart) {
  const std::string_view trimmed = Trim(line);
  if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') return false;
  const size_t equals = line.find('=');
  if (equals == std::string_view::npos) return false;
  key = Trim(line.substr(0, equals));
  valueStart = equals + 1;
  while (valueStart < line.size() && IsBlank(line[valueStart])) ++valueStart;
  return !key.empty();
}

}  // namespace

IniFile::LoadResult IniFile::Load(const QVString& path) {
  Parse("");
  std::string hostPath;
  if (!ResolveHostPath(path, false, hostPath)) {
    // A name that is there but is no regular file must not be replaced either.
    return ResolveHostPath(path, true, hostPath) && !IsLinkOnHost(hostPath)
               ? LoadResult::Missing
               : LoadResult::Unreadable;
  }
  // A link is not read through, and not replaced either: it is the user's to mend.
  if (IsLinkOnHost(hostPath)) return LoadResult::Unreadable;
  std::FILE* file = OpenResolvedPath(hostPath, "rb");
  if (file == nullptr) return errno == ENOENT ? LoadResult::Missing : LoadResult::Unreadable;
  std::string text;
  char chunk[4096];
  bool ok = true;
  while (ok) {
    const size_t n = std::fread(chunk, 1, sizeof chunk, file);
    text.append(chunk, n);
    ok = text.size() <= kMaxBytes;
    if (n < sizeof chunk) {
      ok = ok && std::ferror(file) == 0;
      break;
    }
  }
  std::fclose(file);
  if (!ok) return LoadResult::Unreadable;
  Parse(text);
  return LoadResult::Read;
}

void IniFile::Parse(std::string_view text) {
  lines_.clear();
  ending_ = "\r\n";
  bool endingSeen = false;
  size_t start = 0;
  while (start < text.size()) {
    const size_t newline = text.find('\n', start);
    Line line;
    if (newline == std::string_view::npos) {
      line.text = std::string(text.substr(start));
      start = text.size();
    } else {
      const bool crlf = newline > start && text[newline - 1] == '\r';
      line.text = std::string(text.substr(start, newline - start - (crlf ? 1 : 0)));
      line.ending = crlf ? "\r\n" : "\n";
      start = newline + 1;
      if (!endingSeen) ending_ = line.ending;
      endingSeen = true;
    }
    lines_.push_back(std::move(line));
  }
}

std::string IniFile::Text() const {
  std::string text;
  for (const Line& line : lines_) text += line.text + line.ending;
  return text;
}

bool IniFile::Save(const QVString& path) const {
  const std::string text = Text();
  return WriteFileSafely(path, reinterpret_cast<const uint8_t*>(text.data()),
                         static_cast<int32_t>(text.size()));
}

// Names match without regard to ASCII case. Byte-wise folding is exact for the ASCII names the
// engine asks for: a lead byte never equals an ASCII byte, so a Shift-JIS name fails before a
// trail byte is compared.
size_t IniFile::FindSection(std::string_view section) const {
  for (size_t i = 0; i < lines_.size(); ++i) {
    std::string_view name;
    if (SectionName(lines_[i].text, name) && SameIgnoringCase(name, section)) return i;
  }
  return lines_.size();
}

size_t IniFile::FindKey(size_t header, std::string_view key) const {
  std::string_view name;
  for (size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i].text, name); ++i) {
    size_t valueStart = 0;
    if (KeyLine(lines_[i].text, name, valueStart) && SameIgnoringCase(name, key)) return i;
  }
  return lines_.size();
}

size_t IniFile::SectionEnd(size_t header) const {
  size_t end = header + 1;
  std::string_view name;
  for (size_t i = header + 1; i < lines_.size() && !SectionName(lines_[i].text, name); ++i) {
    if (!Trim(lines_[i].text).empty()) end = i + 1;
  }
  return end;
}

bool IniFile::Get(std::string_view section, std::string_view key, std::string& value) const {
  const size_t header = FindSection(section);
  if (header == lines_.size()) return false;
  const size_t at = FindKey(header, key);
  if (at == lines_.size()) return false;
  std::string_view name;
  size_t valueStart = 0;
  (void)KeyLine(lines_[at].text, name, valueStart);
  value = std::string(Trim(std::string_view(lines_[at].text).substr(valueStart)));
  return true;
}

int32_t IniFile::GetInt(std::string_view section, std::string_view key, int32_t fallback) const {
  std::string value;
  if (!Get(section, key, value) || value.empty()) return fallback;
  return Atoi(value.c_str());
}

void IniFile::Insert(size_t at, std::string text) {
  // The line before gets an ending, so the new one starts on a line of its own.
  if (at > 0 && lines_[at - 1].ending.empty()) lines_[at - 1].ending = ending_;
  lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at), Line{std::move(text), ending_});
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  const std::string entry = std::string(key) + "=" + std::string(value);
  size_t header = FindSection(section);
  if (header == lines_.size()) {
    Insert(lines_.size(), "[" + std::string(section) + "]");
    Insert(lines_.size(), entry);
    return;
  }
  const size_t at = FindKey(header, key);
  if (at == lines_.size()) {
    Insert(SectionEnd(header), entry);
    return;
  }
  std::string_view name;
  size_t valueStart = 0;
  (void)KeyLine(lines_[at].text, name, valueStart);
  lines_[at].text = lines_[at].text.substr(0, valueStart) + std::string(value);
}

}  // namespace qv
