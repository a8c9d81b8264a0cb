// Fuzz target: the mapping of engine paths (Shift-JIS, backslashes, any letter case) to host
// files below a game folder with a save folder inside it; a name that is found or made must
// lie inside one of the two.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/Resource.h"

namespace {

void Touch(const std::string& path) {
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) std::fclose(f);
}

struct Folders {
  Folders() {
    char folder[] = "/tmp/qv-pathmap-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    top = std::string(folder) + "/";
    game = top + "game/";
    saves = game + "saves/";
    for (const std::string& dir : {game, saves, game + "Graphic/", game + "Script/"})
      mkdir(dir.c_str(), 0700);
    Touch(top + "outside.dat");
    Touch(game + "Graphic/Bg01.qvg");
    Touch(game + "Script/0000.vns");
    Touch(game + "セーブ.dat");
    Touch(saves + "save001.dat");
    static const std::string folderToRemove = top;
    std::atexit([] { std::filesystem::remove_all(folderToRemove); });
    qv::SetBaseDirectory(game.c_str());
    qv::SetSaveDirectory(saves.c_str());
  }
  std::string top;
  std::string game;
  std::string saves;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Folders folders;
  if (size == 0) return 0;
  const bool forWrite = (data[0] & 1) != 0;
  const bool belowSaves = (data[0] & 2) != 0;
  const std::string name(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (name.find('\0') != std::string::npos) return 0;
  const std::string& root = belowSaves ? folders.saves : folders.game;
  std::string host;
  if (!qv::ResolveHostPath(qv::QVString((root + name).c_str()), forWrite, host)) return 0;
  // Confined: below the game folder, and no part of the way climbs.
  if (host.compare(0, folders.game.size(), folders.game) != 0) std::abort();
  const std::string rest = host.substr(folders.game.size());
  if (rest == ".." || rest.rfind("../", 0) == 0 || rest.find("/../") != std::string::npos ||
      (rest.size() >= 3 && rest.compare(rest.size() - 3, 3, "/..") == 0)) {
    std::abort();
  }
  return 0;
}
