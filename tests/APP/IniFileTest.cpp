// The ini reader and editor: lookups, numbers, in-place edits that keep the rest of the text, and
// files that must not be read or replaced.
#include <gtest/gtest.h>

#include <filesystem>

#include "APP/IniFile.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Parses text from memory, so the lookup and edit tests need no file.
IniFile Parsed(std::string_view text) {
  IniFile ini;
  ini.Parse(text);
  return ini;
}

// The text puts a trap next to each value: a commented header, a key before every section, a
// repeated key and a repeated section. The section named by a two-byte character ends in the byte
// of ']', so a search by single bytes would cut its name short.
TEST(IniFile, FindsValuesBySectionAndKey) {
  const IniFile ini = Parsed(
      "KEY=outside\r\n"
      "; [SYS] in a comment\r\n"
      "[other]\r\n"
      "FULL=7\r\n"
      "  [ Sys ]  \r\n"
      "  full  =  0  \r\n"
      "full=9\r\n"
      "; BGM=5\r\n"
      "JOY\r\n"
      "FONT=\"ＭＳ 明朝\"\r\n"
      "EMPTY=\r\n"
      "[\x81\x5d]\r\n"  // '‐', whose trail byte is ']'
      "KEY=dash\r\n"
      "[SYS]\r\n"
      "BGM=second section\r\n");
  const struct {
    const char* section;
    const char* key;
    bool found;
    const char* value;
  } cases[] = {
      {"SYS", "FULL", true, "0"},    // names ignore case and blanks, the first key counts
      {"sys", "Full", true, "0"},    //
      {"OTHER", "FULL", true, "7"},  //
      {"SYS", "BGM", false, ""},     // neither a comment nor the second section of that name
      {"SYS", "JOY", false, ""},     // no '='
      {"SYS", "KEY", false, ""},     // keys before every section belong to none
      {"SYS", "FONT", true, "\"ＭＳ 明朝\""},
      {"SYS", "EMPTY", true, ""},
      {"\x81\x5d", "KEY", true, "dash"},
      {"\x81", "KEY", false, ""},
      {"NONE", "FULL", false, ""},
  };
  for (const auto& c : cases) {
    // A failed lookup must leave the output alone. The marker also separates a missing key from
    // EMPTY, which is found with an empty value.
    std::string value = "untouched";
    EXPECT_EQ(ini.Get(c.section, c.key, value), c.found) << c.section << "." << c.key;
    EXPECT_EQ(value, c.found ? c.value : "untouched") << c.section << "." << c.key;
  }
}

// The default 42 stands in only for a missing key or a blank value. Text without leading digits
// gives 0, "12abc" gives 12, "0x1" stops at the x and gives 0, and a number too large is held at
// INT32_MAX.
TEST(IniFile, ReadsNumbersAsTheProfileFunctionsDo) {
  const struct {
    const char* line;
    int32_t expected;
  } cases[] = {
      {"", 42},  // no key
      {"V=", 42},  {"V=   ", 42},   {"V=0", 0},   {"V= 1 ", 1}, {"V=-3", -3},
      {"V=+8", 8}, {"V=12abc", 12}, {"V=abc", 0}, {"V=0x1", 0}, {"V=99999999999", INT32_MAX},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Parsed(std::string("[S]\n") + c.line + "\n").GetInt("S", "V", 42), c.expected)
        << c.line;
  }
}

TEST(IniFile, EditsKeepEveryOtherLineAsItWas) {
  const struct {
    const char* name;
    std::string before;
    const char* section;
    const char* key;
    const char* value;
    // The whole text is expected, line endings included. In the first row the blanks around '='
    // stay, but the one after the old value goes. A last line without an ending gets one before a
    // new section follows it.
    std::string after;
  } cases[] = {
      {"a value in place, spacing and case kept", "; top\r\n[SYS]\r\nfull = 1 \r\nBGM=0\r\n", "SYS",
       "FULL", "0", "; top\r\n[SYS]\r\nfull = 0\r\nBGM=0\r\n"},
      {"an empty value", "[SYS]\nFULL=\nX=1\n", "SYS", "FULL", "0", "[SYS]\nFULL=0\nX=1\n"},
      {"a new key after the section's last line, before its blank lines",
       "[SYS]\r\nBGM=0\r\n; note\r\n\r\n[FONT]\r\nBOLD=1\r\n", "SYS", "JOY", "1",
       "[SYS]\r\nBGM=0\r\n; note\r\nJOY=1\r\n\r\n[FONT]\r\nBOLD=1\r\n"},
      {"a new key in an empty last section", "[A]\nX=1\n[SYS]\n", "SYS", "JOY", "1",
       "[A]\nX=1\n[SYS]\nJOY=1\n"},
      {"a new section at the end, in the file's line endings", "[A]\nX=1", "SYS", "FULL", "1",
       "[A]\nX=1\n[SYS]\nFULL=1\n"},
      {"a new file", "", "SYS", "FULL", "1", "[SYS]\r\nFULL=1\r\n"},
      {"Shift-JIS comments untouched", "[SYS]\r\n; \x90\xdd\x92\xe8\r\nEFF=1\r\n", "SYS", "EFF",
       "0", "[SYS]\r\n; \x90\xdd\x92\xe8\r\nEFF=0\r\n"},
      {"only the first of duplicates", "[SYS]\nBGM=1\nBGM=1\n[SYS]\nBGM=1\n", "SYS", "BGM", "0",
       "[SYS]\nBGM=0\nBGM=1\n[SYS]\nBGM=1\n"},
  };
  for (const auto& c : cases) {
    IniFile ini = Parsed(c.before);
    ini.Set(c.section, c.key, c.value);
    EXPECT_EQ(ini.Text(), c.after) << c.name;
    // Reading the value back shows that Set changed the same entry that Get finds, which matters
    // where a key or section occurs twice.
    std::string value;
    EXPECT_TRUE(ini.Get(c.section, c.key, value)) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
}

TEST(IniFile, LoadsSavesAndLeavesAloneWhatItCannotRead) {
  qvtest::TempDir dir;
  const QVString path = (dir.Base() + "System.ini").c_str();
  IniFile ini;
  EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Missing);
  EXPECT_EQ(ini.Text(), "");

  qvtest::WriteFile(dir / "system.INI", "[SYS]\r\nFULL=1\r\n");  // found without regard to case
  ASSERT_EQ(ini.Load(path), IniFile::LoadResult::Read);
  ini.Set("SYS", "FULL", "0");
  // Save must write to the file that Load found under its other spelling; a new System.ini beside
  // it would leave two settings files.
  ASSERT_TRUE(ini.Save(path));
  EXPECT_EQ(qvtest::ReadFile(dir / "system.INI"), "[SYS]\r\nFULL=0\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "System.ini"));

  // The 13 bytes of real settings come on top of kMaxBytes, so the file is over the limit although
  // its start would parse well.
  const std::string large = "[SYS]\nFULL=0\n" + std::string(IniFile::kMaxBytes, ';');
  qvtest::WriteFile(dir / "system.INI", large);
  EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Unreadable);
  // The object still held the text saved above, so a refused load must also clear what was there
  // before.
  EXPECT_EQ(ini.Text(), "") << "nothing of a file read in part";

  // The old file has to go first, or the lookup without regard to case could find it instead of
  // the directory.
  std::filesystem::remove(dir / "system.INI");
  std::filesystem::create_directory(dir / "System.ini");
  // A directory in the file's place is Unreadable and not Missing, so a caller can tell it from a
  // first start; Save fails and leaves it standing.
  EXPECT_EQ(ini.Load(path), IniFile::LoadResult::Unreadable);
  EXPECT_FALSE(ini.Save(path));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "System.ini"));
}

}  // namespace
}  // namespace qv
