// qvtool save dump: every field of both files under its name, texts in UTF-8, clear errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/LittleEndian.h"
#include "GAME/SaveData.h"
#include "GAME/SaveLayout.h"
#include "support/SaveFiles.h"
#include "support/TestSupport.h"

namespace {

using json = nlohmann::ordered_json;
using qvtest::ReadFile;
using qvtest::RunProcess;
using qvtest::WriteFile;

// Writes slot and global save files, runs qvtool save dump on them and checks the JSON it prints.
// The first tests fill store_ through its setters, let the engine's writers make the file through
// buffer_ and look up the values by name. The last test goes by the layout tables instead: it
// builds a file from a layout and compares each shown field with the bytes at its offset. Helpers
// below the fixture read bits, texts and words from those plain bytes as an independent check on
// the tool.
class SaveVerbTest : public ::testing::Test {
 protected:
  std::string P(const std::string& name) const { return (dir_ / name).string(); }

  json Dump(const std::string& name) {
    const auto r = RunProcess(QVTOOL_PATH, {"save", "dump", P(name)});
    // Not fatal, because the ASSERT macros return without a value and so cannot be used in a
    // function that returns one.
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.back(), '\n');
    // The first line break must also be the last character.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line";
    // The ordered JSON type keeps the keys as printed, which the comparisons of key order rely on.
    return json::parse(r.out);
  }

  qvtest::TempDir dir_;
  qv::QVFlag store_;
  qv::QVMemoryStream buffer_;
};

std::vector<std::string> Keys(const json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

TEST_F(SaveVerbTest, SlotFileFieldsByName) {
  // Texts are set as Shift-JIS bytes and expected back as UTF-8 in the dump.
  store_.SetTitle("\x91\xe6\x88\xea\x98\x62");  // 第一話
  store_.SetStatus(qv::ScriptStatus::Choice);
  store_.SetScriptNumber(7);
  store_.SetBytecodePosition(4321);
  store_.SetSceneNumber(3);
  store_.SetPageText("\x82\xb1\x82\xf1>>");  // こん>>
  store_.SetSpeakerName("\x93\x94");         // 灯
  store_.SetTextPosition(12);
  store_.SetNewPage(0);
  store_.SetChoiceTarget(1, 9);
  store_.SetChoiceText(1, "go");
  store_.SetChoiceCount(2);
  // Clearing the record first makes the fields not set below zero, as the expected JSON has them,
  // and ends the name, which is copied without a NUL.
  qv::QVSpriteRecord r{};
  r.kind = 2;
  std::memcpy(r.name, "\x96\xbe", 2);  // 明
  r.used = 1;
  r.visible = 1;
  r.mode = 4;
  r.level = 128;
  r.width = 100;
  r.zoomHeight = -3;
  r.textStyle = 2;
  r.blue = 200;
  r.effect = 4;
  r.tintLevel = 64;
  // The last of the 32 records. Like int 999 and flag 799 below, it would show a count that is one
  // too small.
  std::memcpy(store_.SpriteRecord(31), &r, sizeof r);
  store_.SetInt(999, -8);
  store_.SetFlag(0, true);
  store_.SetFlag(799, true);
  store_.SetString(4, "\x89\x4a");  // 雨
  store_.SetBgmNumber(12);
  store_.SetLoopSeName("rain.ogg");
  store_.SetGlobalInt(0, 5);  // not in a slot file
  // The date is split into two literals because a hex escape takes in all hex digits that follow:
  // "\x4e05" would be read as one character.
  ASSERT_TRUE(qv::WriteSaveData(P("save001.dat").c_str(), store_, buffer_,
                                "2024\x94\x4e"
                                "05\x8c\x8e"));

  const json j = Dump("save001.dat");
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"magic",        "date",         "title",
                                               "status",       "scriptNumber", "bytecodePosition",
                                               "sceneNumber",  "pageText",     "speakerName",
                                               "textPosition", "newPage",      "choiceTarget",
                                               "choiceText",   "choiceCount",  "sprites",
                                               "ints",         "flags",        "strings",
                                               "bgmNumber",    "loopSeName"}));
  EXPECT_EQ(j["magic"], 110);
  EXPECT_EQ(j["date"], "2024年05月");
  EXPECT_EQ(j["title"], "第一話");
  EXPECT_EQ(j["status"], 4);
  EXPECT_EQ(j["scriptNumber"], 7);
  EXPECT_EQ(j["bytecodePosition"], 4321);
  EXPECT_EQ(j["sceneNumber"], 3);
  EXPECT_EQ(j["pageText"], "こん>>");
  EXPECT_EQ(j["speakerName"], "灯");
  EXPECT_EQ(j["textPosition"], 12);
  EXPECT_EQ(j["newPage"], 0);
  // Only choice 1 was set, so the other places of the five keep their zeros.
  EXPECT_EQ(j["choiceTarget"], json({0, 9, 0, 0, 0}));
  EXPECT_EQ(j["choiceText"], json({"", "go", "", "", ""}));
  EXPECT_EQ(j["choiceCount"], 2);
  ASSERT_EQ(j["sprites"].size(), 32u);
  // A record that was never touched does not dump as all zeros: its effect is 255.
  EXPECT_EQ(j["sprites"][0]["effect"], 255);
  EXPECT_EQ(j["sprites"][31], json::parse(R"({"kind":2,"name":"明","used":1,"visible":1,
      "mode":4,"level":128,"width":100,"height":0,"x":0,"y":0,"zoomX":0,"zoomY":0,"zoomWidth":0,
      "zoomHeight":-3,"textStyle":2,"red":0,"green":0,"blue":200,"effect":4,"tintRed":0,
      "tintGreen":0,"tintBlue":0,"tintLevel":64})"));
  ASSERT_EQ(j["ints"].size(), 1000u);
  EXPECT_EQ(j["ints"][999], -8);
  // Flags are shown as the numbers of those set, not as a list of true and false.
  EXPECT_EQ(j["flags"], json({0, 799}));
  ASSERT_EQ(j["strings"].size(), 100u);
  EXPECT_EQ(j["strings"][4], "雨");
  EXPECT_EQ(j["bgmNumber"], 12);
  EXPECT_EQ(j["loopSeName"], "rain.ogg");
}

TEST_F(SaveVerbTest, GlobalFileFieldsByName) {
  store_.SetGlobalInt(2, 77);
  store_.SetGlobalFlag(8, true);
  store_.MarkSceneRead(0, 1);
  store_.MarkSceneRead(0, 255);
  store_.MarkSceneRead(12, 3);
  store_.SetReserved(1, 6);
  // The lowest bit of byte 63. Bits count from the top of each byte, so this is number 63 * 8 + 7
  // = 511.
  store_.ImagesSeen()[63] = 0x01;
  store_.SetInt(0, 5);  // not in the global file
  ASSERT_TRUE(qv::WriteGlobalData(P("save000.dat").c_str(), store_, buffer_));

  const json j = Dump("save000.dat");
  EXPECT_EQ(Keys(j), (std::vector<std::string>{"magic", "globalInts", "globalFlags", "readScenes",
                                               "reserved", "imagesSeen"}));
  ASSERT_EQ(j["globalInts"].size(), 1000u);
  EXPECT_EQ(j["globalInts"][2], 77);
  EXPECT_EQ(j["globalFlags"], json({8}));
  // Scripts are listed only when a scene of theirs was read, hence 0 and 12 with nothing between.
  EXPECT_EQ(j["readScenes"], json::parse(R"([{"script":0,"scenes":[1,255]},
                                              {"script":12,"scenes":[3]}])"));
  EXPECT_EQ(j["reserved"], json({0, 6}));
  EXPECT_EQ(j["imagesSeen"], json({511}));
}

TEST_F(SaveVerbTest, FilesThatAreNotSavesAreRefused) {
  ASSERT_TRUE(qv::WriteSaveData(P("slot").c_str(), store_, buffer_, ""));
  // The broken files are all made from one good file, so each differs from it in a single way.
  const std::string slot = ReadFile(dir_ / "slot");
  WriteFile(dir_ / "short", slot.substr(0, 22266));
  WriteFile(dir_ / "tiny", slot.substr(0, 40));
  std::string otherMagic = slot;
  // Flipping the lowest bit in the file flips the same bit of the value read from it: 110 becomes
  // 111, as the message below expects.
  otherMagic[0] = static_cast<char>(otherMagic[0] ^ 1);
  WriteFile(dir_ / "magic", otherMagic);
  const struct {
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {{"save", "dump", P("missing")}, 1, "missing"},
      {{"save", "dump", P("short")}, 1, "22266 bytes, neither a slot file"},
      {{"save", "dump", P("tiny")}, 1, "too short"},
      {{"save", "dump", P("magic")}, 1, "magic is 111, not 110"},
      {{"save"}, 2, "expected dump FILE"},
      {{"save", "show", P("slot")}, 2, "expected dump FILE"},
  };
  for (const auto& c : cases) {
    const auto r = RunProcess(QVTOOL_PATH, c.args);
    EXPECT_EQ(r.exitCode, c.exitCode) << c.message;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A failed run leaves stdout empty, so no partial dump can be taken for a result.
    EXPECT_EQ(r.out, "");
  }
  const auto help = RunProcess(QVTOOL_PATH, {"save", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: qvtool save dump FILE"), std::string::npos);
  // The help names each file's size and every field the dump shows, as the layouts have them.
  std::set<std::string> words;
  std::string word;
  // The added line break makes sure that the last word is stored too.
  for (const char c : help.out + "\n") {
    // The cast is needed because isalnum is undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
      word += c;
    } else if (!word.empty()) {
      words.insert(word);
      word.clear();
    }
  }
  for (const qv::SaveLayout* layout : {&qv::SlotLayout(), &qv::GlobalLayout()}) {
    EXPECT_EQ(words.count(std::to_string(layout->size)), 1u) << help.out;
    for (const qv::FieldPlace& place : layout->fields) {
      // Whole words are compared, so "globalInts" in the help does not count as "ints". Zero
      // fields must not be mentioned at all.
      EXPECT_EQ(words.count(place.field.name), place.field.kind == qv::FieldKind::Zeros ? 0u : 1u)
          << place.field.name << "\n"
          << help.out;
    }
  }
}

// The bit numbers set in a field, as the dump lists them.
json SetBits(const std::string& plain, const qv::FieldPlace& place) {
  json bits = json::array();
  for (int32_t i = 0; i < place.field.width * 8; ++i) {
    // Bit 0 is the top bit of the first byte. For i = 9 the byte is offset + 1 and the mask 0x40.
    if (static_cast<uint8_t>(plain[static_cast<size_t>(place.offset + i / 8)]) & (0x80 >> (i % 8)))
      bits.push_back(i);
  }
  return bits;
}

// The text of a field, to its first NUL.
std::string TextAt(const std::string& plain, int32_t offset, int32_t width) {
  const std::string field = plain.substr(static_cast<size_t>(offset), static_cast<size_t>(width));
  // A text that fills its field has no NUL; find then gives npos and substr keeps the whole field.
  return field.substr(0, field.find('\0'));
}

uint32_t WordAt(const std::string& plain, int32_t offset) {
  return qv::ReadLe32(reinterpret_cast<const uint8_t*>(plain.data()) + offset);
}

// Every field of either layout is shown under its name, its items in order, each with the value
// that its bytes hold at its offset; zero fields are not shown.
TEST_F(SaveVerbTest, DumpShowsEachFieldOfTheLayoutFromItsPlace) {
  for (const bool slot : {true, false}) {
    const qv::SaveLayout& layout = slot ? qv::SlotLayout() : qv::GlobalLayout();
    // The plain bytes are kept for the comparison, while the tool gets the scrambled form that a
    // save file has on disk.
    const std::string plain = qvtest::PlainSaveFile(layout);
    WriteFile(dir_ / "file", qvtest::Scrambled(plain));
    const json j = Dump("file");
    std::vector<std::string> names;
    json scenes = json::array();
    for (const qv::FieldPlace& place : layout.fields) {
      const qv::SaveField& field = place.field;
      const std::string where = std::string(field.name) + " " + std::to_string(field.index);
      if (field.kind == qv::FieldKind::Zeros) {
        EXPECT_FALSE(j.contains(field.name)) << where;
        continue;
      }
      // An array takes up one place for each item, all under the same name, so the name is noted
      // only the first time.
      if (std::find(names.begin(), names.end(), field.name) == names.end())
        names.push_back(field.name);
      ASSERT_TRUE(j.contains(field.name)) << where;
      // A negative index marks a single value; otherwise it is the item's position in the array.
      const json& shown = field.index < 0 ? j[field.name] : j[field.name][field.index];
      const auto at = static_cast<size_t>(place.offset);
      switch (field.kind) {
        case qv::FieldKind::Int:
          // Int is shown signed and Word unsigned, so the same four bytes can give different
          // numbers.
          EXPECT_EQ(shown, static_cast<int32_t>(WordAt(plain, place.offset))) << where;
          break;
        case qv::FieldKind::Word: EXPECT_EQ(shown, WordAt(plain, place.offset)) << where; break;
        case qv::FieldKind::Byte: EXPECT_EQ(shown, static_cast<uint8_t>(plain[at])) << where; break;
        case qv::FieldKind::Text:
        case qv::FieldKind::Chars:
          EXPECT_EQ(shown, TextAt(plain, place.offset, field.width)) << where;
          break;
        case qv::FieldKind::Bits: EXPECT_EQ(shown, SetBits(plain, place)) << where; break;
        // Collected here and compared after the loop, because the dump leaves out scripts with
        // nothing read and its list is shorter than the layout's.
        case qv::FieldKind::Scenes: {
          const json read = SetBits(plain, place);
          if (!read.empty()) scenes.push_back({{"script", field.index}, {"scenes", read}});
          break;
        }
        // Fields near both ends of the record are checked: kind fills bytes 0 to 3, the name 4 to
        // 259, then used at 260 and tintLevel at 319.
        case qv::FieldKind::Sprite:
          EXPECT_EQ(shown["kind"], static_cast<int32_t>(WordAt(plain, place.offset))) << where;
          EXPECT_EQ(shown["name"], TextAt(plain, place.offset + 4, 256)) << where;
          EXPECT_EQ(shown["used"], static_cast<uint8_t>(plain[at + 260])) << where;
          EXPECT_EQ(shown["tintLevel"], static_cast<uint8_t>(plain[at + 319])) << where;
          break;
        case qv::FieldKind::Zeros: break;
      }
    }
    // The keys must also come in the order in which the layout first names them.
    EXPECT_EQ(Keys(j), names);
    if (!slot) {
      // Only the global file has this list.
      EXPECT_EQ(j["readScenes"], scenes);
    }
  }
}

}  // namespace
