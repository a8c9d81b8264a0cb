// Fuzz target: a slot file that passes the whole-file checks (any plain bytes with the magic and
// the full size, fills kept small) loaded into a running game, brought back on screen and run on
// a little.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCREEN/QVSpriteRecord.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/LittleEndian.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "GAME/SaveData.h"
#include "GAME/SaveGame.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "support/TestHost.h"

namespace {

// The game the slot files belong to: script 0 with a sprite, a paged message and a choice.
const char* const kScript =
    "[場面番号](1,第一話)\r\n[背景単色](0,0,128)\r\n[妖精装填](1,a.qvg)\r\n"
    "[妖精位置](1,30,40)\r\n[妖精文字](2,ようこそ,縁取り,255,255,0)\r\n[画面更新]\r\n"
    "[台詞表示](灯台守)\r\n一ページ目です>>続きです>#\r\n[/]\r\n[台詞表示]\r\nどちらへ\r\n[/]\r\n"
    "[選択分岐](分かれ道)\r\n[文章](右へ,2)\r\n[文章](左へ,3)\r\n[/]\r\n[場面番号](2,右)\r\n"
    "[脚本終了]\r\n[場面番号](3,左)\r\n[脚本終了]\r\n\r\n";

void WriteBytes(const std::string& path, const void* data, size_t size) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
}

// A 100 x 50 picture of palette entry 0.
std::vector<uint8_t> Picture() {
  std::vector<uint8_t> f = {110, 0, 0, 0, 100, 0, 0, 0, 50, 0, 0, 0};
  f.resize(f.size() + 768 + 100 * 50, 0);
  f[12] = 255;
  return f;
}

struct Game {
  Game() {
    char folder[] = "/tmp/qv-loadgame-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    base = std::string(folder) + "/";
    mkdir((base + "Script").c_str(), 0700);
    mkdir((base + "Graphic").c_str(), 0700);
    const std::string sjis = qv::Utf8ToSjis(kScript);
    WriteBytes(base + "Script/0000.vns", sjis.data(), sjis.size());
    const std::vector<uint8_t> picture = Picture();
    WriteBytes(base + "Graphic/a.qvg", picture.data(), picture.size());
    // The folder goes when the fuzzer ends.
    static const std::string folderToRemove = base;
    std::atexit([] { std::filesystem::remove_all(folderToRemove); });
    qv::SetBaseDirectory(base.c_str());
    qv::SetUpPaths();
    qv::CreateVariableStore();
    qv::InitScreen();
    qv::SetSleepAllowed(1);
    host.pumpStepMs = 1000;
    script.SetContext();
  }
  std::string base;
  qvtest::TestHost host;
  qv::QVScript script;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Game* game = new Game;
  const int32_t slotSize = qv::SlotLayout().size;
  if (size > static_cast<size_t>(slotSize)) return 0;
  qv::QVMemoryStream file;
  file.Write(data, static_cast<int32_t>(size));
  file.Seek(0, 2);
  if (size < static_cast<size_t>(slotSize)) {
    const std::vector<uint8_t> zeros(static_cast<size_t>(slotSize) - size, 0);
    file.Write(zeros.data(), static_cast<int32_t>(zeros.size()));
  }
  // The magic, and mostly the game's own script, so that the load goes through.
  uint8_t* plain = file.Data();
  plain[0] = qv::kSaveMagic;
  plain[1] = plain[2] = plain[3] = 0;
  const auto scriptAt = static_cast<size_t>(qv::SlotLayout().Find("scriptNumber")->offset);
  if (size <= scriptAt || (data[scriptAt] & 1) == 0) std::memset(plain + scriptAt, 0, 4);
  // Fill sizes below 256: the budget keeps huge ones from loading at all, and filling hundreds
  // of megabytes on every run would leave the fuzzer no time to explore.
  for (int32_t slot = 0; slot < 32; ++slot) {
    uint8_t* record = plain + qv::SlotLayout().Find("sprites", slot)->offset;
    for (const size_t field :
         {offsetof(qv::QVSpriteRecord, width), offsetof(qv::QVSpriteRecord, height)}) {
      const auto value = static_cast<int32_t>(qv::ReadLe32(record + field)) % 256;
      qv::StoreLe32(record + field, static_cast<uint32_t>(value));
    }
  }
  file.Scramble();
  WriteBytes(game->base + "save001.dat", file.Data(), static_cast<size_t>(file.Size()));

  qv::settings.effectsOn = 0;
  qv::screenState.skipMode = 0;
  if (!qv::LoadGame(game->script, 0, 1)) return 0;
  // Bringing the picture back passes over every pixel of several frames, which takes most of a
  // run: it is done for one input in eight, by the low bits of the date's first byte, which a
  // load never reads.
  if (size > 4 && (data[4] & 7) == 1) qv::RestoreAfterLoad(game->script);
  // A few frames of the restored wait, each with a click, and the commands that follow.
  qv::QVScript& script = game->script;
  for (int frame = 0; frame < 4; ++frame) {
    qv::input.leftClickLatch = 1;
    qv::input.mouseX = 320;
    qv::input.mouseY = 55;
    switch (script.GetStatus()) {
      case qv::ScriptStatus::PageWait: script.Group3().PageWaitTick(script.Text()); break;
      case qv::ScriptStatus::MessageWait: script.Group3().MessageWaitTick(script.Text()); break;
      case qv::ScriptStatus::Choice: script.Group4().ChoiceTick(script.Text()); break;
      default: break;
    }
    for (int i = 0; i < 64 && script.GetStatus() == qv::ScriptStatus::Run; ++i) script.Dispatch();
  }
  return 0;
}
