// qvtool save: prints a slot file or the global data file as one JSON object.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/SaveData.h"
#include "GAME/SaveLayout.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Prints a save file as JSON by running the engine's own readers on it. Dump loads the whole file,
// checks the magic number in its header, then lets the file's size decide between the global and
// the slot reader, which fill a QVFlag store. A walk over the matching layout hands each field of
// that store to JsonDump, which collects the values by field name. The help text takes its sizes
// and field names from the same layouts, so it follows a change to them.
extern const Verb kSaveVerb;

namespace {

using Json = nlohmann::ordered_json;

// The verb is defined last because it needs Run; the functions above it reach it through this for
// their messages.
const Verb& V() { return kSaveVerb; }

// A null CStr() is replaced by an empty literal, so the view never starts from a null pointer.
std::string Utf8(const qv::QVString& text) {
  return qv::SjisToUtf8(std::string_view(text.CStr() ? text.CStr() : "", text.Length()));
}

// The numbers of the set bits, most significant bit of each byte first.
Json SetBits(const uint8_t* bits, int32_t count) {
  Json numbers = Json::array();
  for (int32_t i = 0; i < count; ++i) {
    // Bit 0 is the 0x80 of the first byte: the bytes 0x81 0x40 give 0, 7 and 9.
    if (bits[i / 8] & (0x80 >> (i % 8))) numbers.push_back(i);
  }
  return numbers;
}

Json Sprite(const uint8_t* bytes) {
  qv::QVSpriteRecord r;
  // Copied rather than cast, since the bytes need not be aligned for the record. The caller must
  // supply at least sizeof r of them.
  std::memcpy(&r, bytes, sizeof r);
  return Json{{"kind", r.kind},
              {"name", Utf8(qv::QVString(r.name, static_cast<int32_t>(sizeof r.name)))},
              {"used", r.used},
              {"visible", r.visible},
              {"mode", r.mode},
              {"level", r.level},
              {"width", r.width},
              {"height", r.height},
              {"x", r.x},
              {"y", r.y},
              {"zoomX", r.zoomX},
              {"zoomY", r.zoomY},
              {"zoomWidth", r.zoomWidth},
              {"zoomHeight", r.zoomHeight},
              {"textStyle", r.textStyle},
              {"red", r.red},
              {"green", r.green},
              {"blue", r.blue},
              {"effect", r.effect},
              {"tintRed", r.tintRed},
              {"tintGreen", r.tintGreen},
              {"tintBlue", r.tintBlue},
              {"tintLevel", r.tintLevel}};
}

// Puts each field of a walk under its name; the items of an array field make a JSON array.
class JsonDump {
 public:
  void Field(const qv::SaveField& field, int32_t& value) { Put(field, value); }
  void Field(const qv::SaveField& field, uint32_t& value) { Put(field, value); }
  void Field(const qv::SaveField& field, qv::QVString& text) { Put(field, Utf8(text)); }
  // A byte pointer does not tell what it points to, so the field's kind picks the form. The width
  // counts bytes, hence the times 8 where bits are listed.
  void Field(const qv::SaveField& field, uint8_t* bytes) {
    switch (field.kind) {
      case qv::FieldKind::Byte: Put(field, bytes[0]); break;
      case qv::FieldKind::Text:
      case qv::FieldKind::Chars:
        Put(field, Utf8(qv::QVString(reinterpret_cast<const char*>(bytes), field.width)));
        break;
      case qv::FieldKind::Bits: Put(field, SetBits(bytes, field.width * 8)); break;
      case qv::FieldKind::Sprite: Put(field, Sprite(bytes)); break;
      case qv::FieldKind::Scenes: {
        // Only the scripts with a scene read, by number.
        Json& scripts = json_[field.name];
        // The lookup above has already created the entry as null. Making it an array at once means
        // a file with no scene read shows an empty list, not null.
        if (scripts.is_null()) scripts = Json::array();
        const Json read = SetBits(bytes, field.width * 8);
        if (!read.empty()) scripts.push_back(Json{{"script", field.index}, {"scenes", read}});
        break;
      }
      default: break;
    }
  }
  void Field(const qv::SaveField&) {}  // zeros are not shown

  const Json& Result() const { return json_; }

 private:
  void Put(const qv::SaveField& field, Json value) {
    // A negative index marks a field with a single value. Otherwise the value is appended, so
    // items stand in the order of the walk and the index is not used as a position; the first
    // push_back turns the null entry into an array.
    if (field.index < 0) {
      json_[field.name] = std::move(value);
    } else {
      json_[field.name].push_back(std::move(value));
    }
  }

  Json json_;
};

int Dump(const std::string& path) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, error)) return Fail(V(), error);
  // The limit of 1,048,576 bytes also keeps the size within int32_t for the cast below.
  if (bytes.size() > (1u << 20)) return Fail(V(), path + ": too large for a save file");
  const auto size = static_cast<int32_t>(bytes.size());
  // Every reader unscrambles in place, so the header and the body each get their own copy.
  qv::QVMemoryStream stream;
  stream.Write(bytes.data(), size);
  qv::SaveHeader header;
  if (!qv::ReadSaveHeader(stream, header)) return Fail(V(), path + ": too short for a save file");
  if (header.magic != qv::kSaveMagic) {
    return Fail(V(), path + ": magic is " + std::to_string(header.magic) + ", not 110");
  }
  stream.Clear();
  stream.Write(bytes.data(), size);
  qv::QVFlag store;
  JsonDump dump;
  // The global file must match its size exactly and is tested first; a slot file may be longer
  // than its layout.
  if (size == qv::GlobalLayout().size) {
    if (!qv::ReadGlobalData(stream, store)) return Fail(V(), path + ": unreadable global file");
    qv::SyncGlobalFile(dump, header.magic, store.Global());
  } else if (size >= qv::SlotLayout().size && qv::ReadSaveData(stream, store)) {
    qv::SyncSlotFile(dump, header.magic, header.date, store.Game());
  } else {
    return Fail(V(), path + ": " + std::to_string(size) + " bytes, neither a slot file (" +
                         std::to_string(qv::SlotLayout().size) + ") nor the global file (" +
                         std::to_string(qv::GlobalLayout().size) + ")");
  }
  // The -1 keeps the object on one line and false leaves characters outside ASCII as UTF-8. With
  // replace, a malformed byte sequence becomes a replacement character where the default would
  // throw.
  const std::string text =
      dump.Result().dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!WriteWholeFile("-", text, error)) return Fail(V(), error);
  return 0;
}

// The fields a dump shows, by name in file order: zeros left out, an array field named once.
std::string FieldNames(const qv::SaveLayout& layout) {
  std::vector<std::string> names;
  for (const qv::FieldPlace& place : layout.fields) {
    // The linear search keeps the names in file order, which a sorted set would lose.
    if (place.field.kind == qv::FieldKind::Zeros ||
        std::find(names.begin(), names.end(), place.field.name) != names.end()) {
      continue;
    }
    names.emplace_back(place.field.name);
  }
  std::string text;
  for (size_t i = 0; i < names.size(); ++i) {
    // Three names a, b, c come out as "a, b and c"; a single name gets no separator.
    text += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
  }
  return text;
}

// The words in lines of at most 90 columns.
std::string Filled(const std::string& text) {
  std::istringstream words(text);
  std::string out;
  std::string line;
  for (std::string word; words >> word;) {
    // The 1 is the space before the word. A word longer than 90 columns still gets a line, alone.
    if (!line.empty() && line.size() + 1 + word.size() > 90) {
      out += line + "\n";
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  return out + line + "\n";
}

// The help names the fields and the sizes from the layouts themselves.
const std::string& Usage() {
  // Built on the first call and kept for the rest of the program: the verb below stores only a
  // pointer into this text, which a temporary string would leave dangling.
  static const std::string text =
      "usage: qvtool save dump FILE\n\n" +
      Filled(
          "Unscrambles FILE (- for standard input) and prints it as one JSON object on one "
          "line. A file of " +
          std::to_string(qv::GlobalLayout().size) + " bytes is read as the global data file (" +
          qv::kGlobalFileName + "): " + FieldNames(qv::GlobalLayout()) +
          ". Otherwise a slot file (save001.dat to save120.dat, " +
          std::to_string(qv::SlotLayout().size) +
          " bytes) is expected: " + FieldNames(qv::SlotLayout()) +
          ". An array field is a JSON array of its items; sprites has one object per slot "
          "record, and readScenes lists the scenes read, by script. Texts are converted from "
          "Shift-JIS to UTF-8; bit fields are listed as the numbers of their set bits.");
  return text;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0] != "dump") return Misuse(V(), "expected dump FILE");
  return Dump(args[1]);
}

}  // namespace

extern const Verb kSaveVerb = {"save", "print a slot file or the global data file as JSON",
                               Usage().c_str(), Run};

}  // namespace qvtool
