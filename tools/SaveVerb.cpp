// qvtool save: prints a slot file or the global data file as one JSON object.
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/SaveData.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

extern const Verb kSaveVerb;

namespace {

using Json = nlohmann::ordered_json;

const Verb& V() { return kSaveVerb; }

std::string Utf8(const qv::QVString& text) {
  return qv::SjisToUtf8(std::string_view(text.CStr() ? text.CStr() : "", text.Length()));
}

// The numbers of the set bits, most significant bit of each byte first.
Json SetBits(const uint8_t* bits, int32_t count) {
  Json numbers = Json::array();
  for (int32_t i = 0; i < count; ++i) {
    if (bits[i / 8] & (0x80 >> (i % 8))) numbers.push_back(i);
  }
  return numbers;
}

Json Sprite(const uint8_t* bytes) {
  qv::QVSpriteRecord r;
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

Json SlotJson(const qv::SaveHeader& header, qv::QVFlag& f) {
  Json j;
  j["magic"] = header.magic;
  j["date"] = Utf8(header.date);
  j["title"] = Utf8(f.GetTitle());
  j["status"] = static_cast<int32_t>(f.GetStatus());
  j["scriptNumber"] = f.GetScriptNumber();
  j["bytecodePosition"] = f.GetBytecodePosition();
  j["sceneNumber"] = f.GetSceneNumber();
  j["pageText"] = Utf8(f.GetPageText());
  j["speakerName"] = Utf8(f.GetSpeakerName());
  j["textPosition"] = f.GetTextPosition();
  j["newPage"] = f.GetNewPage();
  Json targets = Json::array();
  Json texts = Json::array();
  for (int32_t i = 0; i < qv::QVFlag::kChoiceCount; ++i) {
    targets.push_back(f.GetChoiceTarget(i));
    texts.push_back(Utf8(f.GetChoiceText(i)));
  }
  j["choiceTarget"] = targets;
  j["choiceText"] = texts;
  j["choiceCount"] = f.GetChoiceCount();
  Json sprites = Json::array();
  for (int32_t s = 0; s < qv::QVFlag::kSpriteCount; ++s)
    sprites.push_back(Sprite(f.SpriteRecord(s)));
  j["sprites"] = sprites;
  Json ints = Json::array();
  for (int32_t i = 0; i < qv::QVFlag::kIntCount; ++i) ints.push_back(f.GetInt(i));
  j["ints"] = ints;
  j["flags"] = SetBits(f.FlagBits(), qv::QVFlag::kFlagCount);
  Json strings = Json::array();
  for (int32_t i = 0; i < qv::QVFlag::kStringCount; ++i) strings.push_back(Utf8(f.GetString(i)));
  j["strings"] = strings;
  j["bgmNumber"] = f.GetBgmNumber();
  j["loopSeName"] = Utf8(f.GetLoopSeName());
  return j;
}

Json GlobalJson(const qv::SaveHeader& header, qv::QVFlag& f) {
  Json j;
  j["magic"] = header.magic;
  Json ints = Json::array();
  for (int32_t i = 0; i < qv::QVFlag::kIntCount; ++i) ints.push_back(f.GetGlobalInt(i));
  j["globalInts"] = ints;
  j["globalFlags"] = SetBits(f.GlobalFlagBits(), qv::QVFlag::kFlagCount);
  Json scenes = Json::array();
  constexpr int32_t kRecordBytes = qv::QVFlag::kSceneCount / 8;
  for (int32_t s = 0; s < qv::QVFlag::kScriptCount; ++s) {
    Json read = SetBits(f.ReadSceneBits() + s * kRecordBytes, qv::QVFlag::kSceneCount);
    if (!read.empty()) scenes.push_back(Json{{"script", s}, {"scenes", read}});
  }
  j["readScenes"] = scenes;
  j["reserved"] = Json::array({f.GetReserved(0), f.GetReserved(1)});
  j["imagesSeen"] = SetBits(f.ImagesSeen(), qv::QVFlag::kImagesSeenBytes * 8);
  return j;
}

int Dump(const std::string& path) {
  std::string bytes;
  std::string error;
  if (!ReadWholeFile(path, bytes, error)) return Fail(V(), error);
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
  Json j;
  if (size == qv::kGlobalFileSize) {
    if (!qv::ReadGlobalData(stream, store)) return Fail(V(), path + ": unreadable global file");
    j = GlobalJson(header, store);
  } else if (size >= qv::kSlotFileSize && qv::ReadSaveData(stream, store)) {
    j = SlotJson(header, store);
  } else {
    return Fail(V(), path + ": " + std::to_string(size) +
                         " bytes, neither a slot file (22267) nor the global file (36256)");
  }
  const std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  if (!WriteWholeFile("-", text, error)) return Fail(V(), error);
  return 0;
}

int Run(const std::vector<std::string>& args) {
  if (args.size() != 2 || args[0] != "dump") return Misuse(V(), "expected dump FILE");
  return Dump(args[1]);
}

}  // namespace

extern const Verb kSaveVerb = {
    "save", "print a slot file or the global data file as JSON",
    "usage: qvtool save dump FILE\n\n"
    "Unscrambles FILE (- for standard input) and prints it as one JSON object on one line.\n"
    "A file of 36256 bytes is read as the global data file (save000.dat): magic, globalInts,\n"
    "globalFlags, readScenes (the scenes read, by script), reserved and imagesSeen. Otherwise\n"
    "a slot file (save001.dat to save120.dat, 22267 bytes) is expected: magic, date, title,\n"
    "status, scriptNumber, bytecodePosition, sceneNumber, pageText, speakerName,\n"
    "textPosition, newPage, choiceTarget, choiceText, choiceCount, sprites (one object per\n"
    "slot record), ints, flags, strings, bgmNumber and loopSeName. Texts are converted from\n"
    "Shift-JIS to UTF-8; bit fields are listed as the numbers of their set bits.\n",
    Run};

}  // namespace qvtool
