// Slot and global files: names, exact layouts, round trips, scrambling and damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "GAME/SaveData.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::ReadFile;
using qvtest::TempDir;
using qvtest::WriteFile;

// 年 月 日 時 分 in Shift-JIS.
const std::string kDate =
    "2024\x94\x4e"
    "05\x8c\x8e"
    "01\x93\xfa"
    "09\x8e\x9e"
    "07\x95\xaa";

// Scramble works in place and is its own inverse, so the same pass that turns file bytes into
// plain ones also does the reverse. Each call uses a fresh stream, and the copy back takes the
// input's length, so the result is as long as the input.
std::string Unscramble(std::string bytes) {
  QVMemoryStream s;
  s.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  s.Scramble();
  return std::string(reinterpret_cast<const char*>(s.Data()), bytes.size());
}

// The second name only marks the direction: damaged files are made by editing the plain image and
// scrambling it again.
std::string Scrambled(const std::string& plain) { return Unscramble(plain); }

// Reads a little-endian integer. Each char passes through uint8_t first, so a byte of 0x80 or more
// cannot spread its sign over the higher bytes: F6 FF FF FF gives 0xFFFFFFF6, which is -10.
int32_t IntAt(const std::string& plain, size_t offset) {
  uint32_t u = 0;
  for (int k = 0; k < 4; ++k) u |= uint32_t{static_cast<uint8_t>(plain[offset + k])} << (8 * k);
  return static_cast<int32_t>(u);
}

// The inverse of IntAt, done in place: 110 becomes 6E 00 00 00. The string does not grow, so
// offset + 3 must lie inside it.
void PutInt(std::string& plain, size_t offset, int32_t value) {
  for (int k = 0; k < 4; ++k)
    plain[offset + k] = static_cast<char>(static_cast<uint32_t>(value) >> (8 * k));
}

// The text of a field up to its first NUL.
std::string TextAt(const std::string& plain, size_t offset, size_t width) {
  // If the field has no NUL, find returns npos and the second substr keeps the full width.
  const std::string field = plain.substr(offset, width);
  return field.substr(0, field.find('\0'));
}

// Every per-game and global field set to something other than its initial value.
void FillStore(QVFlag& f) {
  // The values run from -3000000 at index 0 to 4911081 at index 999. Both signs occur and no two
  // are equal, so a shifted or swapped entry shows.
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) f.SetInt(i, i * 7919 - 3000000);
  // Covers the first and last flag and two bits in between, so that both the byte index and the
  // bit order inside a byte can be checked.
  for (int32_t i : {0, 9, 400, 799}) f.SetFlag(i, true);
  for (int32_t i = 0; i < QVFlag::kStringCount; ++i)
    f.SetString(i, ("s" + std::to_string(i)).c_str());
  f.SetStatus(ScriptStatus::Choice);
  f.SetScriptNumber(7);
  f.SetBytecodePosition(123456);
  f.SetSceneNumber(42);
  f.SetTitle("\x91\xe6\x88\xea\x98\x62");  // 第一話
  f.SetPageText("page text>>more");
  f.SetSpeakerName("name");
  f.SetTextPosition(-5);
  // A cleared store has newPage 1, so 0 is the value that proves the field was carried over.
  f.SetNewPage(0);
  for (int32_t i = 0; i < QVFlag::kChoiceCount; ++i) {
    f.SetChoiceText(i, ("choice" + std::to_string(i)).c_str());
    f.SetChoiceTarget(i, 10 + i);
  }
  f.SetChoiceCount(5);
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    for (int32_t b = 0; b < QVFlag::kSpriteRecordSize; ++b) {
      // The sum wraps at 256: byte 319 of record 31 holds 93 + 319 - 256 = 156. Each record starts
      // 3 higher than the one before it, so a record stored in its neighbour's place would not
      // compare equal.
      f.SpriteRecord(s)[b] = static_cast<uint8_t>(s * 3 + b);
    }
  }
  f.SetBgmNumber(300);
  f.SetLoopSeName("rain.ogg");
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) f.SetGlobalInt(i, -i);
  // These indices differ from the per-game flags set above, so a mix-up of the two flag areas
  // would show.
  for (int32_t i : {1, 798}) f.SetGlobalFlag(i, true);
  f.MarkSceneRead(2, 9);
  // The last script and its last scene, which land on the final bit of the read-scene area.
  f.MarkSceneRead(999, 255);
  f.SetReserved(0, 0xDEADBEEF);
  f.SetReserved(1, 17);
  // No byte is zero and the last one is 64, so a reader that drops the end of the file is noticed.
  for (int32_t b = 0; b < QVFlag::kImagesSeenBytes; ++b)
    f.ImagesSeen()[b] = static_cast<uint8_t>(b + 1);
}

// The files as written from a store.
std::string SlotFile(QVFlag& f) {
  // EXPECT_TRUE is used in this helper because the fatal ASSERT macros of gtest need a function
  // returning void. The bytes are copied into the result before dir goes out of scope.
  TempDir dir;
  QVMemoryStream buffer;
  EXPECT_TRUE(
      WriteSaveData((dir.Path() / "save001.dat").string().c_str(), f, buffer, kDate.c_str()));
  return ReadFile(dir / "save001.dat");
}

// The global writer takes no date; the date and title bytes of its header stay zero.
std::string GlobalFile(QVFlag& f) {
  TempDir dir;
  QVMemoryStream buffer;
  EXPECT_TRUE(WriteGlobalData((dir.Path() / "save000.dat").string().c_str(), f, buffer));
  return ReadFile(dir / "save000.dat");
}

// The plain image of both areas of a store, for comparing two stores.
std::string Image(QVFlag& f) { return Unscramble(SlotFile(f)) + Unscramble(GlobalFile(f)); }

// Loads bytes as the engine loads a file.
std::unique_ptr<QVMemoryStream> Loaded(const std::string& bytes) {
  TempDir dir;
  WriteFile(dir / "f", bytes);
  auto s = std::make_unique<QVMemoryStream>();
  // For empty input LoadFile is not called, so the reader under test gets a stream that nothing
  // was loaded into. The returned owner lives to the end of the calling expression, which is why
  // tests can pass *Loaded(...) straight to a reader.
  if (!bytes.empty()) {
    EXPECT_TRUE(s->LoadFile((dir.Path() / "f").string().c_str()));
  }
  return s;
}

// Three digits are a minimum and not a limit: 9 is padded to 009, while 1234 keeps its four
// digits.
TEST(SaveData, SlotFileNamesHaveThreeDigits) {
  const struct {
    int32_t number;
    const char* name;
  } cases[] = {{0, "save000.dat"},   {1, "save001.dat"},    {9, "save009.dat"},
               {10, "save010.dat"},  {99, "save099.dat"},   {100, "save100.dat"},
               {120, "save120.dat"}, {1234, "save1234.dat"}};
  for (const auto& c : cases) EXPECT_STREQ(SlotFileName(c.number).CStr(), c.name) << c.number;
}

// std::tm counts years from 1900 and months from 0, so 124 and 4 must come out as 2024 and 05.
TEST(SaveData, DateIsLocalTimeInJapanese) {
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 4;
  t.tm_mday = 1;
  t.tm_hour = 9;
  t.tm_min = 7;
  EXPECT_EQ(std::string(FormatSaveDate(t).CStr()), kDate);
  // A date longer than its field is cut between two characters.
  t.tm_year = INT32_MAX;
  // Year and month now exceed 32 bits once 1900 and 1 are added. The text up to the hour digits
  // takes 30 bytes; the next two-byte character would fill all 32 bytes of the field and leave no
  // room for the NUL, so it is dropped whole.
  t.tm_mon = INT32_MAX;
  EXPECT_EQ(std::string(FormatSaveDate(t).CStr()),
            "2147485547\x94\x4e"
            "2147483648\x8c\x8e"
            "01\x93\xfa"
            "09");
}

TEST(SaveData, SlotFileHoldsEveryFieldAtItsOffset) {
  QVFlag f;
  FillStore(f);
  const std::string plain = Unscramble(SlotFile(f));
  // The fields are packed without padding, so each offset below is the sum of the widths before
  // it. The last is the looping effect's name at 22251 with 16 bytes, which gives 22267.
  ASSERT_EQ(plain.size(), 22267u);

  EXPECT_EQ(IntAt(plain, 0), 110);
  EXPECT_EQ(TextAt(plain, 4, 32), kDate);
  EXPECT_EQ(TextAt(plain, 36, 48), "\x91\xe6\x88\xea\x98\x62");
  EXPECT_EQ(plain[83], '\0');
  EXPECT_EQ(IntAt(plain, 84), 4);
  EXPECT_EQ(IntAt(plain, 88), 7);
  EXPECT_EQ(IntAt(plain, 92), 123456);
  EXPECT_EQ(IntAt(plain, 96), 42);
  EXPECT_EQ(TextAt(plain, 100, 1024), "page text>>more");
  EXPECT_EQ(TextAt(plain, 1124, 49), "name");
  EXPECT_EQ(IntAt(plain, 1173), -5);
  EXPECT_EQ(plain[1177], 0);
  for (int i = 0; i < 5; ++i) {
    // A choice takes 45 bytes: a 4-byte target, then 41 bytes of text. Choice 4 therefore starts
    // at 1178 + 180 = 1358.
    EXPECT_EQ(IntAt(plain, 1178 + 45 * i), 10 + i);
    EXPECT_EQ(TextAt(plain, 1182 + 45 * i, 41), "choice" + std::to_string(i));
  }
  EXPECT_EQ(IntAt(plain, 1403), 5);
  for (int s = 0; s < 32; ++s) {
    EXPECT_EQ(0, std::memcmp(plain.data() + 1407 + 320 * s, f.SpriteRecord(s), 320)) << s;
  }
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(IntAt(plain, 11647 + 4 * i), i * 7919 - 3000000);
  // Flag i sits in byte i / 8 under the mask 0x80 >> (i % 8), the highest bit first. Flag 9 is
  // thus in byte 1 with mask 0x40.
  EXPECT_EQ(static_cast<uint8_t>(plain[15647]), 0x80);       // flag 0
  EXPECT_EQ(static_cast<uint8_t>(plain[15647 + 1]), 0x40);   // flag 9
  EXPECT_EQ(static_cast<uint8_t>(plain[15647 + 50]), 0x80);  // flag 400
  EXPECT_EQ(static_cast<uint8_t>(plain[15647 + 99]), 0x01);  // flag 799
  for (int i = 0; i < 100; ++i)
    EXPECT_EQ(TextAt(plain, 15747 + 65 * i, 65), "s" + std::to_string(i));
  EXPECT_EQ(IntAt(plain, 22247), 300);
  EXPECT_EQ(TextAt(plain, 22251, 16), "rain.ogg");
}

TEST(SaveData, GlobalFileHoldsEveryFieldAtItsOffset) {
  QVFlag f;
  FillStore(f);
  const std::string plain = Unscramble(GlobalFile(f));
  // The sum of the parts: 84 header bytes, 4000 of integers, 100 of flags, 32000 of read scenes, 8
  // reserved and 64 for images seen.
  ASSERT_EQ(plain.size(), 36256u);

  EXPECT_EQ(IntAt(plain, 0), 110);
  EXPECT_EQ(plain.substr(4, 80), std::string(80, '\0'));
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(IntAt(plain, 84 + 4 * i), -i);
  EXPECT_EQ(static_cast<uint8_t>(plain[4084]), 0x40);                  // flag 1
  EXPECT_EQ(static_cast<uint8_t>(plain[4084 + 99]), 0x02);             // flag 798
  // Each script owns 32 bytes, one bit per scene, with the same bit order as the flags. Scene 9
  // falls in byte 1 of its row, scene 255 in byte 31.
  EXPECT_EQ(static_cast<uint8_t>(plain[4184 + 32 * 2 + 1]), 0x40);     // script 2, scene 9
  EXPECT_EQ(static_cast<uint8_t>(plain[4184 + 32 * 999 + 31]), 0x01);  // script 999, scene 255
  EXPECT_EQ(static_cast<uint32_t>(IntAt(plain, 36184)), 0xDEADBEEFu);
  EXPECT_EQ(IntAt(plain, 36188), 17);
  for (int b = 0; b < 64; ++b) EXPECT_EQ(static_cast<uint8_t>(plain[36192 + b]), b + 1);
}

TEST(SaveData, SlotFileRoundTripsThePerGameAreaOnly) {
  QVFlag saved;
  FillStore(saved);
  QVFlag loaded;
  loaded.SetGlobalInt(3, 99);
  // A stale per-game value that the load must replace with the saved one; the image comparison at
  // the end would show it otherwise.
  loaded.SetInt(3, 5);
  ASSERT_TRUE(ReadSaveData(*Loaded(SlotFile(saved)), loaded));
  EXPECT_EQ(loaded.GetGlobalInt(3), 99);
  // The saved store holds -4 here, so a 0 proves that nothing global came along with the slot
  // file.
  EXPECT_EQ(loaded.GetGlobalInt(4), 0);
  // Give the loaded store the saved global area, then both images must agree byte for byte.
  QVFlag globals;
  FillStore(globals);
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) loaded.SetGlobalInt(i, globals.GetGlobalInt(i));
  std::memcpy(loaded.GlobalFlagBits(), globals.GlobalFlagBits(), QVFlag::kFlagBytes);
  std::memcpy(loaded.ReadSceneBits(), globals.ReadSceneBits(), QVFlag::kReadScenesBytes);
  std::memcpy(loaded.ImagesSeen(), globals.ImagesSeen(), QVFlag::kImagesSeenBytes);
  loaded.SetReserved(0, globals.GetReserved(0));
  loaded.SetReserved(1, globals.GetReserved(1));
  // Asked before the whole images are compared, because it names the differing field, while two
  // unequal binary strings say little.
  EXPECT_EQ(FirstSlotDifference(saved.Game(), loaded.Game()), "");
  EXPECT_EQ(Image(loaded), Image(saved));
}

// The round-trip check names the first field, in file order, that a change shows in, and passes
// over what the file never holds.
TEST(SaveData, TheRoundTripCheckNamesTheFirstFieldThatDiffers) {
  enum File { Slot, Global };
  const struct {
    File file;
    const char* what;
    // The changes are lambdas without captures, which is what lets them convert to plain function
    // pointers in this table.
    void (*change)(QVFlag&);
    const char* named;
  } cases[] = {
      {Slot, "nothing", [](QVFlag&) {}, ""},
      {Slot, "an int", [](QVFlag& f) { f.SetInt(3, 1); }, "ints[3]"},
      {Slot, "the status", [](QVFlag& f) { f.SetStatus(ScriptStatus::PageWait); }, "status"},
      {Slot, "two fields, the first in the file named",
       [](QVFlag& f) {
         // The name is changed first but lies at offset 22251, behind textPosition at 1173. The
         // expected answer therefore follows the file order and not the order of the changes.
         f.SetLoopSeName("wind.ogg");
         f.SetTextPosition(9);
       },
       "textPosition"},
      {Slot, "a choice's text", [](QVFlag& f) { f.SetChoiceText(2, "other"); }, "choiceText[2]"},
      {Slot, "a byte of a sprite record", [](QVFlag& f) { f.SpriteRecord(31)[319] ^= 1; },
       "sprites[31]"},
      {Slot, "a flag", [](QVFlag& f) { f.SetFlag(400, false); }, "flags"},
      {Slot, "a byte after a text's end", [](QVFlag& f) { f.Game().pageText[200] = 'x'; }, ""},
      {Slot, "a global int", [](QVFlag& f) { f.SetGlobalInt(0, 5); }, ""},
      {Global, "nothing", [](QVFlag&) {}, ""},
      {Global, "a global int", [](QVFlag& f) { f.SetGlobalInt(799, 5); }, "globalInts[799]"},
      {Global, "a read scene", [](QVFlag& f) { f.MarkSceneRead(5, 1); }, "readScenes[5]"},
      {Global, "a reserved word", [](QVFlag& f) { f.SetReserved(1, 0); }, "reserved[1]"},
      {Global, "an image seen", [](QVFlag& f) { f.ImagesSeen()[63] = 0; }, "imagesSeen"},
      {Global, "a per-game int", [](QVFlag& f) { f.SetInt(0, 5); }, ""},
  };
  for (const auto& c : cases) {
    QVFlag saved;
    FillStore(saved);
    // A copy of the filled store, so the one change applied next is the only difference. The byte
    // changed at pageText[200] lies behind a text of 15 characters, and global changes do not
    // count for a slot, so both cases expect an empty name.
    QVFlag reloaded(saved);
    c.change(reloaded);
    EXPECT_EQ(c.file == Slot ? FirstSlotDifference(saved.Game(), reloaded.Game())
                             : FirstGlobalDifference(saved.Global(), reloaded.Global()),
              c.named)
        << c.what;
  }
}

TEST(SaveData, GlobalFileRoundTripsTheGlobalAreaToTheLastByte) {
  QVFlag saved;
  FillStore(saved);
  QVFlag loaded;
  FillStore(loaded);
  // Values that differ from the saved ones, so the equality checked below can only come from the
  // read. ImagesSeen is zeroed for the same reason.
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) loaded.SetGlobalInt(i, 1);
  std::memset(loaded.ImagesSeen(), 0, QVFlag::kImagesSeenBytes);
  ASSERT_TRUE(ReadGlobalData(*Loaded(GlobalFile(saved)), loaded));
  EXPECT_EQ(loaded.ImagesSeen()[63], 64);  // the stream alone never delivers a file's last byte
  EXPECT_EQ(loaded.GetInt(0), 0);          // the per-game area is cleared
  // Clearing restores initial values, which are not all zero: FillStore had set newPage to 0.
  EXPECT_EQ(loaded.GetNewPage(), 1);
  QVFlag fresh;
  const std::string image = Image(loaded);
  const std::string expected = Image(saved);
  EXPECT_EQ(FirstGlobalDifference(saved.Global(), loaded.Global()), "");
  // Image puts the 22267 slot bytes first and the global bytes behind them. The first part must
  // equal that of a fresh store, the second that of the saved one.
  EXPECT_EQ(image.substr(0, 22267), Image(fresh).substr(0, 22267));
  EXPECT_EQ(image.substr(22267), expected.substr(22267));
}

TEST(SaveData, ScramblingIsPositional) {
  QVFlag f;
  FillStore(f);
  const std::string file = SlotFile(f);
  const std::string plain = Unscramble(file);
  EXPECT_NE(file, plain);
  // The first byte, both sides of an 8-byte boundary, the start of the integers and the last byte.
  for (size_t at : {size_t{0}, size_t{7}, size_t{8}, size_t{11647}, file.size() - 1}) {
    std::string changed = file;
    changed[at] = static_cast<char>(changed[at] ^ 0x5A);
    const std::string changedPlain = Unscramble(changed);
    for (size_t i = 0; i < plain.size(); ++i) {
      if (i != at) {
        // A fatal check, so a failure stops at the first wrong byte and does not report thousands
        // of them.
        ASSERT_EQ(changedPlain[i], plain[i]) << at << " " << i;
      }
    }
    // The flipped bits come through unchanged, so a byte's result depends on its own value and its
    // position and not on its neighbours.
    EXPECT_EQ(static_cast<uint8_t>(changedPlain[at] ^ plain[at]), 0x5A);
  }
}

TEST(SaveData, HeaderNeedsMoreThan84Bytes) {
  // The zero fill also ends the date and the title, which are copied in without their NUL.
  std::string plain(85, '\0');
  PutInt(plain, 0, 110);
  std::memcpy(plain.data() + 4, kDate.data(), kDate.size());
  std::memcpy(plain.data() + 36, "title", 5);
  SaveHeader header;
  ASSERT_TRUE(ReadSaveHeader(*Loaded(Scrambled(plain)), header));
  EXPECT_EQ(header.magic, 110);
  EXPECT_EQ(std::string(header.date.CStr()), kDate);
  EXPECT_STREQ(header.title.CStr(), "title");
  // The stream's reads stop short of its last byte: 84 bytes deliver only 83.
  EXPECT_FALSE(ReadSaveHeader(*Loaded(Scrambled(plain.substr(0, 84))), header));
  EXPECT_FALSE(ReadSaveHeader(*Loaded(""), header));
}

TEST(SaveData, TextFieldsWithoutNulAreCutToTheirLimits) {
  QVFlag f;
  std::string plain = Unscramble(SlotFile(f));
  const struct {
    size_t offset;
    size_t width;
  } fields[] = {{36, 48}, {100, 1024}, {1124, 49}, {1182, 41}, {1182 + 45 * 4, 41}, {22251, 16}};
  // Replaces exactly as many bytes as it removes, so the offsets of the later fields still hold.
  for (const auto& field : fields) plain.replace(field.offset, field.width, field.width, 'a');
  ASSERT_TRUE(ReadSaveData(*Loaded(Scrambled(plain)), f));
  // The title gives up two of its 48 bytes, the other texts one: 1024 leaves 1023, 49 leaves 48,
  // 41 leaves 40 and 16 leaves 15.
  EXPECT_EQ(f.GetTitle().Length(), 46);
  EXPECT_EQ(f.GetPageText().Length(), 1023);
  EXPECT_EQ(f.GetSpeakerName().Length(), 48);
  EXPECT_EQ(f.GetChoiceText(0).Length(), 40);
  EXPECT_EQ(f.GetChoiceText(4).Length(), 40);
  EXPECT_EQ(f.GetLoopSeName().Length(), 15);
}

TEST(SaveData, DamagedSlotFilesLeaveTheStoreUntouched) {
  QVFlag written;
  FillStore(written);
  const std::string plain = Unscramble(SlotFile(written));
  std::string otherMagic = plain;
  PutInt(otherMagic, 0, 111);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"one byte", Scrambled(plain.substr(0, 1))},
      {"header only", Scrambled(plain.substr(0, 85))},
      {"cut in the sprites", Scrambled(plain.substr(0, 5000))},
      {"one byte short", Scrambled(plain.substr(0, 22266))},
      {"other magic", Scrambled(otherMagic)},
      {"not scrambled", plain},
  };
  for (const auto& c : cases) {
    // Each case starts with marks in both areas. Comparing full images before and after also
    // catches a read that fails only after it has stored some fields.
    QVFlag f;
    f.SetInt(1, 77);
    f.SetTitle("kept");
    f.SetGlobalInt(1, 78);
    const std::string before = Image(f);
    EXPECT_FALSE(ReadSaveData(*Loaded(c.bytes), f)) << c.what;
    EXPECT_EQ(Image(f), before) << c.what;
  }
  QVFlag f;
  // Length is checked only downwards: bytes behind the last field are ignored, while a file one
  // byte short is refused.
  EXPECT_TRUE(ReadSaveData(*Loaded(Scrambled(plain + "trailing bytes")), f));
  EXPECT_EQ(f.GetScriptNumber(), 7);
}

TEST(SaveData, ShortGlobalFileKeepsTheFieldsBeyondItsEnd) {
  QVFlag written;
  FillStore(written);
  const std::string plain = Unscramble(GlobalFile(written));

  QVFlag f;
  // The pattern repeats in each byte, so a partly overwritten integer shows exactly which bytes
  // came from the file.
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) f.SetGlobalInt(i, 0x01010101);
  // Ten whole integers and two bytes of the eleventh.
  ASSERT_TRUE(ReadGlobalData(*Loaded(Scrambled(plain.substr(0, 84 + 42))), f));
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(f.GetGlobalInt(i), -i);
  // The two low bytes come from the file and the two high ones keep the pattern. Unlike a slot
  // file, a short global file is accepted and read as far as it goes.
  EXPECT_EQ(f.GetGlobalInt(10), 0x0101FFF6);  // -10 is F6 FF FF FF
  EXPECT_EQ(f.GetGlobalInt(11), 0x01010101);

  std::string otherMagic = plain;
  PutInt(otherMagic, 0, 0);
  for (const std::string& bytes : {Scrambled(otherMagic), Scrambled(plain.substr(0, 84))}) {
    QVFlag g;
    g.SetGlobalInt(0, 5);
    // A successful global read clears the per-game area, so a refused one must be shown to leave
    // that alone too.
    g.SetInt(0, 6);
    EXPECT_FALSE(ReadGlobalData(*Loaded(bytes), g));
    EXPECT_EQ(g.GetGlobalInt(0), 5);
    EXPECT_EQ(g.GetInt(0), 6);
  }
}

TEST(SaveData, FilesThatCannotBeWrittenReportFailure) {
  TempDir dir;
  QVFlag f;
  QVMemoryStream buffer;
  // Opening a file does not create its parent folder, so both writers must report the failure.
  const std::string missingFolder = (dir.Path() / "missing" / "save001.dat").string();
  EXPECT_FALSE(WriteSaveData(missingFolder.c_str(), f, buffer, kDate.c_str()));
  EXPECT_FALSE(WriteGlobalData(missingFolder.c_str(), f, buffer));
  // A directory already holding the target name makes it impossible to open that name for writing.
  std::filesystem::create_directory(dir / "save002.dat");
  EXPECT_FALSE(
      WriteSaveData((dir.Path() / "save002.dat").string().c_str(), f, buffer, kDate.c_str()));
}

}  // namespace
}  // namespace qv
