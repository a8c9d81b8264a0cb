// The .pak reader: the header scan, stored and LZSS entries, and archives cut short.
#include <gtest/gtest.h>

#include <string>

#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "SYSTEM/PakFixture.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::PakEntry;

// Builds small archives in memory, writes them to a temporary file and checks what the reader
// makes of them. A scan goes from one 24-byte header to the next by the stored size; loading an
// entry then copies or decodes its data into a memory stream, depending on the method. The tests
// cover that path through LoadArchiveEntry, the bare lookup through FindArchiveEntry and the plain
// walk over the headers through PakReader.
std::string Repeat(const std::string& s, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += s;
  return out;
}

// The length comes from Size(), so content with NUL bytes is kept whole.
std::string Content(const QVMemoryStream& s) {
  return {reinterpret_cast<const char*>(s.Data()), static_cast<size_t>(s.Size())};
}

// One stream serves all the loads of a test, so content left over from an earlier case would show
// up in the next one.
class PakArchiveTest : public ::testing::Test {
 protected:
  // Writes the archive and loads one entry from it; the stream's content is then in `loaded`.
  bool Load(const std::string& archive, const char* name) {
    qvtest::WriteFile(dir_ / "a.pak", archive);
    const bool ok = stream_.LoadArchiveEntry(Path().c_str(), name);
    // Copied after a failed load too, so that a test can check that the failure left the stream
    // empty.
    loaded_ = Content(stream_);
    return ok;
  }
  std::string Path() const { return (dir_ / "a.pak").string(); }

  qvtest::TempDir dir_;
  QVMemoryStream stream_;
  std::string loaded_;
};

TEST_F(PakArchiveTest, ScanRules) {
  // The flag byte 0x07 has its three low bits set, one for each literal. It stands in a string of
  // its own because a, b and c are hex digits and would otherwise be read as part of the escape.
  const std::string lzssAbc = std::string("\x07", 1) + "abc";  // three literals
  // A name matches only if its field holds a terminating NUL, which limits names to 15 bytes.
  // Entries with a method other than 0 and 1 are skipped by their stored size, and the search goes
  // on for a later entry of the same name. A size of 0xFFFFFFFF puts the next header past the end
  // of the file, so "b" is not reached.
  const struct {
    const char* what;
    std::string archive;
    const char* name;
    bool found;
    std::string content;
  } cases[] = {
      {"stored entry", PakEntry("x.qvg", 1, "XX") + PakEntry("bg.qvg", 1, "hello"), "bg.qvg", true,
       "hello"},
      {"lzss entry after a stored one", PakEntry("x", 1, "12") + PakEntry("s.vns", 0, lzssAbc),
       "s.vns", true, "abc"},
      {"the first of two copies wins", PakEntry("d", 1, "first") + PakEntry("d", 1, "second"), "d",
       true, "first"},
      {"unknown method passed over", PakEntry("d", 2, "bad") + PakEntry("d", 1, "good"), "d", true,
       "good"},
      {"unknown method only", PakEntry("d", 7, "bad"), "d", false, ""},
      {"names are case-sensitive", PakEntry("BG.QVG", 1, "x"), "bg.qvg", false, ""},
      {"absent name", PakEntry("a", 1, "x") + PakEntry("b", 0, lzssAbc), "c", false, ""},
      {"empty archive", "", "a", false, ""},
      {"empty stored entry", PakEntry("e", 1, "") + PakEntry("f", 1, "z"), "e", true, ""},
      {"fifteen-byte name", PakEntry("abcdefghijklmno", 1, "15"), "abcdefghijklmno", true, "15"},
      {"a full name field has no terminator", PakEntry("abcdefghijklmnop", 1, "16"),
       "abcdefghijklmno", false, ""},
      {"longer names never match", PakEntry("abcdefghijklmnop", 1, "16"), "abcdefghijklmnop", false,
       ""},
      {"a partial header ends the scan", PakEntry("a", 1, "x") + std::string("b\0\0\0", 4), "b",
       false, ""},
      {"a stored entry cut short yields what is there", PakEntry("t", 1, "abc", 100), "t", true,
       "abc"},
      {"an oversized entry hides what follows",
       PakEntry("a", 5, "x", 0xFFFFFFFF) + PakEntry("b", 1, "y"), "b", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Load(c.archive, c.name), c.found) << c.what;
    EXPECT_EQ(loaded_, c.content) << c.what;
    EXPECT_EQ(stream_.Position(), 0) << c.what;
  }
}

TEST_F(PakArchiveTest, MissingArchiveLeavesTheStreamEmpty) {
  const uint8_t old[4] = {1, 2, 3, 4};
  // Old content has to be there first, to show that a failed load clears it instead of keeping it.
  stream_.Write(old, 4);
  EXPECT_FALSE(stream_.LoadArchiveEntry((dir_ / "none.pak").string().c_str(), "a"));
  EXPECT_EQ(stream_.Size(), 0);
  EXPECT_EQ(stream_.Position(), 0);
}

TEST_F(PakArchiveTest, LzssDecoding) {
  // Decoded bytes enter the window from 4078, which is 0xFEE. In "\xEE\xFF" the first byte gives
  // the low bits 0xEE, the high half of the second gives 0xF00, and its low half 15 plus 3 gives
  // the length 18. Copying goes byte by byte, so a reference can read what it has just written:
  // after "ab" it repeats "ab" nine times.
  const struct {
    const char* what;
    std::string data;
    int64_t storedSize;
    std::string expected;
  } cases[] = {
      // "ab", then offset 4078 (where 'a' went), nibble 0xF: 18 bytes.
      {"18-byte reference",
       std::string("\x03"
                   "ab\xEE\xFF",
                   5),
       -1, Repeat("ab", 10)},
      {"3-byte reference",
       std::string("\x03"
                   "ab\xEE\xF0",
                   5),
       -1, "ababa"},
      {"reference into the initial spaces",
       std::string("\x01"
                   "x\x00\x02",
                   4),
       -1, "x     "},
      {"reference overlapping its own output",
       std::string("\x01"
                   "z\xEE\xF4",
                   4),
       -1, std::string(8, 'z')},
      // Eighteen literals fill the window up to 4095; a reference at 4095 then reads across.
      {"window wraps at 4096",
       "\xFF"
       "ABCDEFGH"
       "\xFF"
       "IJKLMNOP"
       "\x03"
       "QR\xFF\xF0",
       -1, "ABCDEFGHIJKLMNOPQRRRR"},
      {"file ends inside the entry",
       std::string("\x0F"
                   "abc",
                   4),
       100, "abc"},
      {"stored size stops the decoder",
       std::string("\x0F"
                   "abcd",
                   5),
       3, "ab"},
      {"reference missing its second byte",
       std::string("\x03"
                   "ab\xEE",
                   4),
       -1, "ab"},
      {"flag byte alone", std::string("\xFF", 1), -1, ""},
      {"empty entry", "", -1, ""},
  };
  for (const auto& c : cases) {
    // Cut entries count as loaded. Decoding stops at the first item that is not complete and keeps
    // what came before: a stored size of 3 covers the flag byte, 'a' and 'b'.
    EXPECT_TRUE(Load(PakEntry("e", 0, c.data, c.storedSize), "e")) << c.what;
    EXPECT_EQ(loaded_, c.expected) << c.what;
    EXPECT_EQ(stream_.Position(), 0) << c.what;
  }
}

TEST_F(PakArchiveTest, FindArchiveEntryGivesTheDataOffset) {
  const std::string archive = PakEntry("skip", 3, "zzz") + PakEntry("m.ogg", 1, "OggS....") +
                              PakEntry("c.ogg", 0, "abcdef", 40);
  qvtest::WriteFile(dir_ / "a.pak", archive);
  ArchiveEntry e;
  ASSERT_TRUE(FindArchiveEntry(Path().c_str(), "m.ogg", e));
  EXPECT_STREQ(e.name, "m.ogg");
  // The skipped entry takes 24 header bytes and 3 data bytes, then comes the header of m.ogg
  // itself: the data starts at 51.
  EXPECT_EQ(e.offset, 24 + 3 + 24);
  EXPECT_EQ(e.storedSize, 8u);
  EXPECT_EQ(e.available, 8u);
  EXPECT_EQ(e.method, 1u);
  ASSERT_TRUE(FindArchiveEntry(Path().c_str(), "c.ogg", e));
  EXPECT_EQ(e.offset, 24 + 3 + 24 + 8 + 24);
  EXPECT_EQ(e.storedSize, 40u);
  // The header claims 40 bytes, but the file ends after 6; both numbers are reported.
  EXPECT_EQ(e.available, 6u);
  EXPECT_EQ(e.method, 0u);
  // The entry is there, but its method 3 makes the lookup pass over it.
  EXPECT_FALSE(FindArchiveEntry(Path().c_str(), "skip", e));
  EXPECT_FALSE(FindArchiveEntry((dir_ / "none.pak").string().c_str(), "m.ogg", e));
}

TEST_F(PakArchiveTest, ReaderWalksEveryHeader) {
  qvtest::WriteFile(dir_ / "a.pak",
                    PakEntry("a", 1, "1") + PakEntry("b", 9, "22") + PakEntry("c", 0, ""));
  PakReader pak;
  ASSERT_TRUE(pak.Open(Path().c_str()));
  std::string names;
  ArchiveEntry e;
  while (pak.Next(e)) names += std::string(e.name) + ":" + std::to_string(e.method) + " ";
  // Unlike the lookup, the reader also returns entries with an unknown method, here "b" with 9.
  EXPECT_EQ(names, "a:1 b:9 c:0 ");
}

}  // namespace
}  // namespace qv
