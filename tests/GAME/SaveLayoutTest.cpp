// The save files' field lists: the places of every field, and the writer and the reader keeping
// each field where its list puts it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "GAME/SaveData.h"
#include "GAME/SaveLayout.h"
#include "support/SaveFiles.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

using qvtest::PlainSaveFile;
using qvtest::Scrambled;
using qvtest::TempDir;

// A row of a file's table: a field of its own (count 0) or count items, stride bytes apart.
struct Row {
  const char* name;
  FieldKind kind;
  int32_t offset;
  int32_t width;
  int32_t count = 0;
  int32_t stride = 0;
};

// Every field of the layout is one of the rows' and sits where its row puts it; the fields
// follow one another without a gap up to the file's size.
void ExpectLayout(const SaveLayout& layout, const std::vector<Row>& rows, int32_t size) {
  size_t expected = 0;
  for (const Row& row : rows) {
    for (int32_t i = row.count == 0 ? -1 : 0; i < row.count; ++i) {
      ++expected;
      const FieldPlace* place = layout.Find(row.name, i);
      ASSERT_NE(place, nullptr) << row.name << " " << i;
      EXPECT_EQ(place->offset, row.offset + (i < 0 ? 0 : i * row.stride)) << row.name << " " << i;
      EXPECT_EQ(place->field.width, row.width) << row.name;
      EXPECT_EQ(place->field.kind, row.kind) << row.name;
    }
  }
  EXPECT_EQ(layout.fields.size(), expected);
  int32_t end = 0;
  for (const FieldPlace& place : layout.fields) {
    EXPECT_EQ(place.offset, end) << place.field.name << " " << place.field.index;
    end = place.offset + place.field.width;
  }
  EXPECT_EQ(end, size);
  EXPECT_EQ(layout.size, size);
}

const std::vector<Row> kHeaderRows = {
    {"magic", FieldKind::Int, 0, 4},
    {"date", FieldKind::Text, 4, 32},
    {"title", FieldKind::Text, 36, 47},
    {"titleEnd", FieldKind::Zeros, 83, 1},
};

TEST(SaveLayout, FilesFollowTheirTables) {
  ExpectLayout(SaveHeaderLayout(), kHeaderRows, 84);

  std::vector<Row> slot = kHeaderRows;
  slot.insert(slot.end(), {
                              {"status", FieldKind::Int, 84, 4},
                              {"scriptNumber", FieldKind::Int, 88, 4},
                              {"bytecodePosition", FieldKind::Int, 92, 4},
                              {"sceneNumber", FieldKind::Int, 96, 4},
                              {"pageText", FieldKind::Text, 100, 1024},
                              {"speakerName", FieldKind::Text, 1124, 49},
                              {"textPosition", FieldKind::Int, 1173, 4},
                              {"newPage", FieldKind::Byte, 1177, 1},
                              {"choiceTarget", FieldKind::Int, 1178, 4, 5, 45},
                              {"choiceText", FieldKind::Text, 1182, 41, 5, 45},
                              {"choiceCount", FieldKind::Int, 1403, 4},
                              {"sprites", FieldKind::Sprite, 1407, 320, 32, 320},
                              {"ints", FieldKind::Int, 11647, 4, 1000, 4},
                              {"flags", FieldKind::Bits, 15647, 100},
                              {"strings", FieldKind::Chars, 15747, 65, 100, 65},
                              {"bgmNumber", FieldKind::Int, 22247, 4},
                              {"loopSeName", FieldKind::Text, 22251, 16},
                          });
  ExpectLayout(SlotLayout(), slot, 22267);

  ExpectLayout(GlobalLayout(),
               {
                   {"magic", FieldKind::Int, 0, 4},
                   {"padding", FieldKind::Zeros, 4, 80},
                   {"globalInts", FieldKind::Int, 84, 4, 1000, 4},
                   {"globalFlags", FieldKind::Bits, 4084, 100},
                   {"readScenes", FieldKind::Scenes, 4184, 32, 1000, 32},
                   {"reserved", FieldKind::Word, 36184, 4, 2, 4},
                   {"imagesSeen", FieldKind::Bits, 36192, 64},
               },
               36256);
}

// The first offset at which two files differ, -1 when they are the same.
int64_t FirstDifference(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return static_cast<int64_t>(i);
  }
  return a.size() == b.size() ? -1 : static_cast<int64_t>(n);
}

// Reads a plain file into a fresh store and writes the store back, both through the files as
// the engine keeps them; the plain bytes written, or "" when the read refused the file.
std::string ReadAndWriteBack(bool slot, const std::string& plain) {
  TempDir dir;
  const std::string in = (dir / "in.dat").string();
  const std::string out = (dir / "out.dat").string();
  qvtest::WriteFile(in, Scrambled(plain));
  QVMemoryStream stream;
  EXPECT_TRUE(stream.LoadFile(in.c_str()));
  auto store = std::make_unique<QVFlag>();
  if (slot) {
    // The date is not kept in the store: the header gives it back.
    QVMemoryStream copy;
    EXPECT_TRUE(copy.LoadFile(in.c_str()));
    SaveHeader header;
    EXPECT_TRUE(ReadSaveHeader(copy, header));
    if (!ReadSaveData(stream, *store)) return "";
    EXPECT_TRUE(WriteSaveData(out.c_str(), *store, stream, header.date));
  } else {
    if (!ReadGlobalData(stream, *store)) return "";
    EXPECT_TRUE(WriteGlobalData(out.c_str(), *store, stream));
  }
  return Scrambled(qvtest::ReadFile(out));
}

// A file of every field's own value reads and writes back byte for byte; a change to one field
// comes back in that field only, and a change to zero bytes does not come back at all. Each
// field of its own is changed, and the first and last item of each array.
TEST(SaveLayout, EachFieldKeepsItsPlaceThroughReadAndWrite) {
  for (const bool slot : {true, false}) {
    const SaveLayout& layout = slot ? SlotLayout() : GlobalLayout();
    const std::string plain = PlainSaveFile(layout);
    ASSERT_EQ(FirstDifference(ReadAndWriteBack(slot, plain), plain), -1) << slot;
    for (size_t n = 0; n < layout.fields.size(); ++n) {
      const FieldPlace& place = layout.fields[n];
      const SaveField& field = place.field;
      const bool lastItem =
          n + 1 == layout.fields.size() || layout.fields[n + 1].field.index != field.index + 1;
      if (field.index > 0 && !lastItem) continue;
      std::string changed = plain;
      const auto at = static_cast<size_t>(place.offset);
      if (field.kind == FieldKind::Text || field.kind == FieldKind::Chars) {
        changed[at] = 'u';
      } else {
        changed[at] = static_cast<char>(changed[at] ^ 0x40);
        changed[at + static_cast<size_t>(field.width) - 1] ^= 0x21;
      }
      const std::string back = ReadAndWriteBack(slot, changed);
      const std::string where = std::string(field.name) + " " + std::to_string(field.index);
      if (std::string(field.name) == "magic") {
        EXPECT_EQ(back, "") << where;  // another magic is refused
      } else if (field.kind == FieldKind::Zeros) {
        EXPECT_EQ(FirstDifference(back, plain), -1) << where;
      } else {
        EXPECT_EQ(FirstDifference(back, changed), -1) << where;
      }
    }
  }
}

}  // namespace
}  // namespace qv
