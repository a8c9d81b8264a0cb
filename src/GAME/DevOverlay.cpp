// DevOverlay: the lines gathered from the interpreter and the variable store, drawn on a copy of
// the back buffer over a darkened band.
#include "GAME/DevOverlay.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/QVTextOut16.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVGroup4.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/QVGame.h"
#include "GAME/Scene.h"
#include "GAME/SceneRooms.h"
#include "PLATFORM/Trace.h"

namespace qv {

namespace {

constexpr int kLeft = 8;
constexpr int kTop = 8;
constexpr int kLineGap = 2;

// The kinds of the variable store, as 変数名称 numbers them.
constexpr const char* kKindWords[] = {"",         "個別整数", "個別真偽",
                                      "個別文字", "全体整数", "全体真偽"};
constexpr int32_t kKindCount[] = {0,
                                  QVFlag::kIntCount,
                                  QVFlag::kFlagCount,
                                  QVFlag::kStringCount,
                                  QVFlag::kIntCount,
                                  QVFlag::kFlagCount};

// The value of the store's entry as the overlay shows it; empty when it is zero.
std::string ValueOf(int kind, int32_t i) {
  QVFlag& store = VariableStore();
  switch (kind) {
    case 1: return store.GetInt(i) != 0 ? std::to_string(store.GetInt(i)) : "";
    case 2: return store.GetFlag(i) ? "真" : "";
    case 3: return SjisToUtf8(store.GetString(i).CStr());
    case 4: return store.GetGlobalInt(i) != 0 ? std::to_string(store.GetGlobalInt(i)) : "";
    case 5: return store.GetGlobalFlag(i) ? "真" : "";
    default: return "";
  }
}

}  // namespace

DevOverlay::~DevOverlay() {
  if (Shown()) SetPresentOverlay(nullptr);
}

void DevOverlay::Toggle(QVGame& game) {
  game_ = Shown() ? nullptr : &game;
  Trace("overlay", {{"shown", Shown() ? 1 : 0}});
  traced_.clear();
  if (Shown()) {
    SetPresentOverlay([this](const BackBuffer& back) { return Draw(back); });
  } else {
    SetPresentOverlay(nullptr);
  }
  PresentScreen();
}

std::vector<std::string> DevOverlay::Lines(QVGame& game) {
  QVScript& script = *game.script;
  std::vector<std::string> lines;
  const std::string file = ScriptFileName(script.Group4().scriptNumber).CStr();
  std::string where = "Script/" + file + "  scene " + std::to_string(script.Group4().sceneNumber);
  if (scenes.sceneNumber == Scene::InGame) {
    where += "  page " + std::to_string(game.Rooms().inGame.Page());
  }
  lines.push_back(where);
  // Each entry of the store under the names bound to it, or its kind and index.
  for (int kind = 1; kind <= 5; ++kind) {
    std::vector<std::string> names(static_cast<size_t>(kKindCount[kind]));
    script.Group6().Names().ForEach([&](const QVHashItem& item) {
      if (item.kind != kind || item.index < 0 || item.index >= kKindCount[kind]) return;
      std::string& name = names[static_cast<size_t>(item.index)];
      name += (name.empty() ? "" : ", ") + SjisToUtf8(item.name.CStr());
    });
    for (int32_t i = 0; i < kKindCount[kind]; ++i) {
      const std::string value = ValueOf(kind, i);
      if (value.empty()) continue;
      const std::string& name = names[static_cast<size_t>(i)];
      lines.push_back(
          (name.empty() ? std::string(kKindWords[kind]) + "[" + std::to_string(i) + "]" : name) +
          " = " + value);
    }
  }
  return lines;
}

const uint16_t* DevOverlay::Draw(const BackBuffer& back) {
  if (frame_.GetWidth() != back.width || frame_.GetHeight() != back.height) {
    frame_.Create(back.width, back.height, 0);
  }
  // The frame is presented with the back buffer's pitch.
  if (frame_.PitchPixels() != back.pitch) return back.pixels;
  for (int y = 0; y < back.height; ++y) {
    std::memcpy(frame_.Pixels() + static_cast<ptrdiff_t>(y) * frame_.PitchPixels(),
                back.pixels + static_cast<ptrdiff_t>(y) * back.pitch,
                static_cast<size_t>(back.width) * sizeof(uint16_t));
  }
  const std::vector<std::string> lines = Lines(*game_);
  if (lines != traced_) {
    std::string joined;
    for (const std::string& line : lines) joined += (joined.empty() ? "" : "\n") + line;
    Trace("overlay", {{"lines", joined}});
    traced_ = lines;
  }
  QVTextOut16& font = mainText();
  const int step = font.LineHeight() + kLineGap;
  const int shown = std::min<int>(static_cast<int>(lines.size()), (back.height - kTop) / step);
  // The band under the lines at half brightness, so that they read over any picture.
  const int bottom = std::min(back.height, kTop + shown * step + kLineGap);
  for (int y = kTop - kLineGap; y < bottom; ++y) {
    uint16_t* row = frame_.Pixels() + static_cast<ptrdiff_t>(y) * frame_.PitchPixels();
    for (int x = 0; x < back.width; ++x) row[x] = static_cast<uint16_t>((row[x] >> 1) & 0x7BEF);
  }
  for (int i = 0; i < shown; ++i) {
    const QVString text(Utf8ToSjis(lines[static_cast<size_t>(i)]).c_str());
    font.DrawStringOutlined(frame_, kLeft, kTop + i * step, text, 255, 255, 255);
  }
  return frame_.Pixels();
}

}  // namespace qv
