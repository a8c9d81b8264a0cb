// The variable store: bit layout, bounds, text limits, clearing and the program-wide instance.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/Resource.h"

namespace qv {
namespace {

// Bit i lives in byte i / 8 under mask 0x80 >> (i % 8): index 9 is byte 1, mask 0x40, and 799 is
// byte 99, mask 0x01. Game and global flags share this layout.
TEST(QVFlag, BitsRunFromTheHighBitOfEachByte) {
  const struct {
    int32_t index;
    int32_t byte;
    uint8_t mask;
  } cases[] = {{0, 0, 0x80}, {7, 0, 0x01}, {9, 1, 0x40}, {799, 99, 0x01}};
  for (const auto& c : cases) {
    QVFlag f;
    f.SetFlag(c.index, true);
    f.SetGlobalFlag(c.index, true);
    // Checks all the bytes, not just the target, so a stray bit elsewhere also fails.
    for (int32_t b = 0; b < QVFlag::kFlagBytes; ++b) {
      EXPECT_EQ(f.FlagBits()[b], b == c.byte ? c.mask : 0) << c.index << " byte " << b;
      EXPECT_EQ(f.GlobalFlagBits()[b], b == c.byte ? c.mask : 0) << c.index << " byte " << b;
    }
    EXPECT_TRUE(f.GetFlag(c.index));
    EXPECT_TRUE(f.GetGlobalFlag(c.index));
    f.SetFlag(c.index, false);
    EXPECT_FALSE(f.GetFlag(c.index));
    EXPECT_EQ(f.FlagBits()[c.byte], 0);
  }
}

TEST(QVFlag, IndexesOutsideTheRangeAreIgnored) {
  QVFlag f;
  // The huge index would address a byte far beyond the array, so a missing bounds check tends to
  // crash here instead of reading a neighbour.
  for (int32_t i : {-1, 800, 1 << 30}) {
    f.SetFlag(i, true);
    f.SetGlobalFlag(i, true);
    EXPECT_FALSE(f.GetFlag(i));
    EXPECT_FALSE(f.GetGlobalFlag(i));
  }
  for (int32_t i : {-1, 1000}) {
    f.SetInt(i, 7);
    f.SetGlobalInt(i, 7);
    EXPECT_EQ(f.GetInt(i), 0);
    EXPECT_EQ(f.GetGlobalInt(i), 0);
  }
  for (int32_t i : {-1, 100}) {
    f.SetString(i, "x");
    EXPECT_STREQ(f.GetString(i).CStr(), "");
    // The raw pointer is null where the getter returns an empty text, so callers of StringField
    // have to test it.
    EXPECT_EQ(f.StringField(i), nullptr);
  }
  for (int32_t i : {-1, 5}) {
    f.SetChoiceText(i, "x");
    f.SetChoiceTarget(i, 3);
    EXPECT_STREQ(f.GetChoiceText(i).CStr(), "");
    EXPECT_EQ(f.GetChoiceTarget(i), 0);
  }
  EXPECT_EQ(f.SpriteRecord(32), nullptr);
  EXPECT_EQ(f.SpriteRecord(-1), nullptr);
  // A rejected write must not have landed on a valid element either, so the whole range is scanned
  // for leftovers.
  for (int32_t i = 0; i < QVFlag::kIntCount; ++i) ASSERT_EQ(f.GetInt(i), 0) << i;
  for (int32_t b = 0; b < QVFlag::kFlagBytes; ++b) ASSERT_EQ(f.FlagBits()[b], 0) << b;
  // The outermost valid indexes still work, which pins the limits from the inside.
  f.SetInt(999, -5);
  f.SetGlobalInt(0, 9);
  EXPECT_EQ(f.GetInt(999), -5);
  EXPECT_EQ(f.GetGlobalInt(0), 9);
}

TEST(QVFlag, TextsAreCutAtTheirFieldsAndPadded) {
  const std::string longText(2000, 'x');
  QVFlag f;
  f.SetString(5, longText.substr(0, 70).c_str());
  f.SetTitle(longText.c_str());
  f.SetPageText(longText.c_str());
  f.SetSpeakerName(longText.c_str());
  f.SetChoiceText(4, longText.c_str());
  f.SetLoopSeName(longText.c_str());
  // The limits differ by field: 70 characters come back as 64 here, while 2000 shrink to 1023 for
  // the page text and to 15 for the loop sound name.
  EXPECT_EQ(f.GetString(5).Length(), 64);
  EXPECT_EQ(f.GetTitle().Length(), 46);
  EXPECT_EQ(f.GetPageText().Length(), 1023);
  EXPECT_EQ(f.GetSpeakerName().Length(), 48);
  EXPECT_EQ(f.GetChoiceText(4).Length(), 40);
  EXPECT_EQ(f.GetLoopSeName().Length(), 15);

  // A shorter text clears the rest of the field, so the file bytes do not depend on history.
  f.SetString(5, "ab");
  const char* field = f.StringField(5);
  EXPECT_STREQ(field, "ab");
  // The field held a run of x before; writing just "ab" and one NUL would leave an x at index 3.
  for (int32_t i = 2; i < QVFlag::kStringSize; ++i) EXPECT_EQ(field[i], 0) << i;

  // A field read raw from a file without a NUL ends at the field's end.
  std::memset(f.StringField(7), 'y', QVFlag::kStringSize);
  // The length is bounded by the field, not by a NUL; otherwise reading would run on into the next
  // string.
  EXPECT_EQ(f.GetString(7).Length(), QVFlag::kStringSize);
}

TEST(QVFlag, MarkSceneRead) {
  QVFlag f;
  f.MarkSceneRead(2, 9);
  f.MarkSceneRead(999, 255);
  // Script and scene are checked separately. Scene 256 of script 0 would otherwise become the
  // first bit of script 1.
  for (auto [script, scene] : {std::pair{1000, 0}, {0, 256}, {-1, 0}, {0, -1}}) {
    f.MarkSceneRead(script, scene);
  }
  const uint8_t* bits = f.ReadSceneBits();
  for (int32_t b = 0; b < QVFlag::kReadScenesBytes; ++b) {
    // Each script owns 32 bytes, one bit per scene. Script 2, scene 9 is byte 2 * 32 + 1 = 65,
    // mask 0x40; script 999, scene 255 is the very last bit.
    const uint8_t expected = b == 2 * 32 + 1 ? 0x40 : b == QVFlag::kReadScenesBytes - 1 ? 0x01 : 0;
    ASSERT_EQ(bits[b], expected) << b;
  }
}

TEST(QVFlag, InitialStateAndClearGame) {
  QVFlag f;
  EXPECT_EQ(f.GetNewPage(), 1);
  for (int32_t s = 0; s < QVFlag::kSpriteCount; ++s) {
    const uint8_t* record = f.SpriteRecord(s);
    for (size_t i = 0; i < sizeof(QVSpriteRecord); ++i) {
      // The effect byte starts at 255 because 0 is already a real effect, black and white.
      ASSERT_EQ(record[i], i == offsetof(QVSpriteRecord, effect) ? 255 : 0) << s << " " << i;
    }
  }

  // Every value gets something other than its default, so the checks below can tell cleared from
  // never set.
  f.SetInt(1, 1);
  f.SetFlag(2, true);
  f.SetString(3, "s");
  f.SetStatus(ScriptStatus::Choice);
  f.SetScriptNumber(4);
  f.SetBytecodePosition(5);
  f.SetSceneNumber(6);
  f.SetTitle("t");
  f.SetPageText("p");
  f.SetSpeakerName("n");
  f.SetTextPosition(7);
  f.SetNewPage(0);
  f.SetChoiceText(0, "c");
  f.SetChoiceTarget(0, 8);
  f.SetChoiceCount(1);
  f.SpriteRecord(3)[0] = 9;
  f.SpriteRecord(3)[offsetof(QVSpriteRecord, effect)] = 2;
  f.SetBgmNumber(10);
  f.SetLoopSeName("se");
  f.SetGlobalInt(1, 11);
  f.SetGlobalFlag(2, true);
  f.MarkSceneRead(3, 4);
  f.ImagesSeen()[0] = 12;
  f.SetReserved(1, 13);

  f.ClearGame();
  EXPECT_EQ(f.GetInt(1), 0);
  EXPECT_FALSE(f.GetFlag(2));
  EXPECT_STREQ(f.GetString(3).CStr(), "");
  EXPECT_EQ(f.GetStatus(), ScriptStatus::Run);
  EXPECT_EQ(f.GetScriptNumber(), 0);
  EXPECT_EQ(f.GetBytecodePosition(), 0);
  EXPECT_EQ(f.GetSceneNumber(), 0);
  EXPECT_STREQ(f.GetTitle().CStr(), "");
  EXPECT_STREQ(f.GetPageText().CStr(), "");
  EXPECT_STREQ(f.GetSpeakerName().CStr(), "");
  EXPECT_EQ(f.GetTextPosition(), 0);
  // The new page mark returns to 1, not 0, just as in a new store.
  EXPECT_EQ(f.GetNewPage(), 1);
  EXPECT_STREQ(f.GetChoiceText(0).CStr(), "");
  EXPECT_EQ(f.GetChoiceTarget(0), 0);
  EXPECT_EQ(f.GetChoiceCount(), 0);
  EXPECT_EQ(f.SpriteRecord(3)[0], 0);
  EXPECT_EQ(f.SpriteRecord(3)[offsetof(QVSpriteRecord, effect)], 255);
  EXPECT_EQ(f.GetBgmNumber(), 0);
  EXPECT_STREQ(f.GetLoopSeName().CStr(), "");

  // From here on the values belong to the program, not to one game, and must outlive ClearGame.
  EXPECT_EQ(f.GetGlobalInt(1), 11);
  EXPECT_TRUE(f.GetGlobalFlag(2));
  // Scene 4 of script 3 is the first byte of that script's 32, mask 0x80 >> 4 = 0x08.
  EXPECT_EQ(f.ReadSceneBits()[3 * 32], 0x08);
  EXPECT_EQ(f.ImagesSeen()[0], 12);
  EXPECT_EQ(f.GetReserved(1), 13u);
}

TEST(QVFlag, ProgramWideStore) {
  CreateVariableStore();
  VariableStore().SetInt(0, 5);
  EXPECT_EQ(VariableStore().GetInt(0), 5);
  CreateVariableStore();  // a fresh store
  EXPECT_EQ(VariableStore().GetInt(0), 0);
  VariableStore().SetInt(0, 6);
  DestroyVariableStore();
  EXPECT_EQ(VariableStore().GetInt(0), 0);  // made again on use, never a dangling store
}

}  // namespace
}  // namespace qv
