// demo_pictures: paints every picture of the demo game into a folder, as PNG files for
// `qvtool qvg encode` and, for the rule images, as finished .qvg files.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "Backgrounds.h"
#include "Figures.h"
#include "Interface.h"
#include "RuleImage.h"
#include "TextPainter.h"

namespace qv::demo {
namespace {

// Paints a table of pictures and a table of rule images into files under one output folder, then
// deletes what the tables do not name. Run drives it: it opens the font, writes each result beside
// its target with .new added, and lets Settle either keep the old file or rename the new one over
// it. RemoveOthers comes last and so also clears .new files that were left behind. A file that
// fails is reported while the others go on, and main returns the outcome as the exit status.
struct Picture {
  const char* path;  // inside the output folder
  // Takes the painter even where no text is drawn, so that one signature serves the whole table;
  // the lambdas in Pictures drop it.
  std::function<Canvas(TextPainter&)> paint;
};

// Kept apart from Picture because its bytes go out as a finished .qvg and never pass through a
// PNG.
struct Rule {
  const char* path;
  RuleFunction threshold;
};

// Built on first use and shared by Run, which paints from it, and RemoveOthers, which deletes what
// it and Rules leave out. Dropping an entry therefore deletes its file on the next run. Paths have
// to start with System/ or Graphic/, the only folders Run creates.
const std::vector<Picture>& Pictures() {
  static const std::vector<Picture> pictures = {
      {"System/logo.png", PaintLogo},
      {"System/win.png", [](TextPainter&) { return PaintMessageWindow(); }},
      {"System/c01.png", [](TextPainter&) { return PaintClickCursor(); }},
      {"System/sen.png", [](TextPainter&) { return PaintChoiceFrame(); }},
      {"System/count.png", [](TextPainter&) { return PaintCountdownMask(); }},
      {"System/sysm.png", [](TextPainter&) { return PaintSystemMenu(); }},
      {"System/save01.png", [](TextPainter&) { return PaintSaveBackground(); }},
      {"System/save02.png", [](TextPainter&) { return PaintSlotFrame(); }},
      {"Graphic/tai.png", PaintTitle},
      {"Graphic/tb1.png", PaintStartButton},
      {"Graphic/tb2.png", [](TextPainter& t) { return PaintTitleHint(t, "右クリックでメニュー"); }},
      {"Graphic/tb3.png", [](TextPainter& t) { return PaintTitleHint(t, "Ctrlキーで早送り"); }},
      {"Graphic/tb4.png", [](TextPainter& t) { return PaintTitleHint(t, "セーブはメニューから"); }},
      {"Graphic/bg_dusk.png", [](TextPainter&) { return PaintDusk(); }},
      {"Graphic/bg_room.png", [](TextPainter&) { return PaintRoom(); }},
      {"Graphic/bg_storm.png", [](TextPainter&) { return PaintStorm(); }},
      {"Graphic/bg_lamp.png", [](TextPainter&) { return PaintLampRoom(); }},
      {"Graphic/bg_shore.png", [](TextPainter&) { return PaintShore(); }},
      {"Graphic/bg_dawn.png", [](TextPainter&) { return PaintDawn(); }},
      {"Graphic/gen.png", [](TextPainter&) { return PaintKeeper(); }},
      {"Graphic/akari1.png", [](TextPainter&) { return PaintGirl(false); }},
      {"Graphic/akari2.png", [](TextPainter&) { return PaintGirl(true); }},
      {"Graphic/beam.png", [](TextPainter&) { return PaintBeam(); }},
      {"Graphic/glow.png", [](TextPainter&) { return PaintGlow(); }},
      {"Graphic/ship.png", [](TextPainter&) { return PaintShip(); }},
      {"Graphic/rain.png", [](TextPainter&) { return PaintRain(); }},
      {"Graphic/fog.png", [](TextPainter&) { return PaintFog(); }},
      {"Graphic/shade.png", [](TextPainter&) { return PaintShade(); }},
      {"Graphic/letter.png", PaintPostcard},
  };
  return pictures;
}

const std::vector<Rule>& Rules() {
  static const std::vector<Rule> rules = {
      {"Graphic/r_wipe.qvg", WipeLeftToRight},
      {"Graphic/r_iris.qvg", IrisFromCentre},
      {"Graphic/r_blind.qvg", BlindsDownward},
  };
  return rules;
}

// Binary mode keeps the bytes unchanged for the comparison in Settle. A file that cannot be opened
// reads as empty.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Moves the freshly written file into place only when its bytes differ, so that the later
// build steps see new dates only on pictures that really changed.
bool Settle(const std::filesystem::path& fresh, const std::filesystem::path& target) {
  std::error_code error;
  if (std::filesystem::exists(target) && ReadAll(fresh) == ReadAll(target)) {
    // A failure here does not count, since the target already holds the right bytes; RemoveOthers
    // tries the spare copy again.
    std::filesystem::remove(fresh, error);
    return true;
  }
  // Both names are in one folder, so the rename replaces an old target without copying.
  std::filesystem::rename(fresh, target, error);
  if (error) std::fprintf(stderr, "demo_pictures: cannot write %s\n", target.c_str());
  return !error;
}

bool WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Removes the files of the output folders that no table names any more.
bool RemoveOthers(const std::filesystem::path& root) {
  std::vector<std::filesystem::path> known;
  // Paths are compared by their text, not by the file they lead to, so the known ones are joined
  // from the same root as the entries listed below.
  for (const Picture& p : Pictures()) known.push_back(root / p.path);
  for (const Rule& r : Rules()) known.push_back(root / r.path);
  std::error_code error;
  // Only what lies directly in these two folders is looked at; other things under the root stay.
  for (const char* folder : {"System", "Graphic"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root / folder, error)) {
      if (std::find(known.begin(), known.end(), entry.path()) == known.end()) {
        std::filesystem::remove(entry.path(), error);
      }
    }
  }
  if (error) std::fprintf(stderr, "demo_pictures: cannot tidy %s\n", root.c_str());
  return !error;
}

int Run(const std::filesystem::path& root) {
  std::string error;
  TextPainter text;
  // Checked before a folder is made or a file written, so a missing font leaves the output as it
  // was.
  if (!text.Open(error)) {
    std::fprintf(stderr, "demo_pictures: %s\n", error.c_str());
    return 1;
  }
  std::error_code fsError;
  // An error here is not reported by itself; it shows when the writes below fail.
  std::filesystem::create_directories(root / "System", fsError);
  std::filesystem::create_directories(root / "Graphic", fsError);
  bool ok = true;
  for (const Picture& p : Pictures()) {
    const std::filesystem::path target = root / p.path;
    // In no table under this name, so RemoveOthers clears a copy left by a failed write or a
    // broken-off run.
    const std::filesystem::path fresh = target.string() + ".new";
    if (!WritePng(fresh.string(), p.paint(text).ToImage())) {
      std::fprintf(stderr, "demo_pictures: cannot write %s\n", fresh.c_str());
      ok = false;
      continue;
    }
    // Settle stands before ok because && would otherwise skip it once something had failed.
    ok = Settle(fresh, target) && ok;
  }
  for (const Rule& r : Rules()) {
    const std::filesystem::path target = root / r.path;
    const std::filesystem::path fresh = target.string() + ".new";
    // Each rule image is 12 header bytes, 768 of palette and 640 x 480 thresholds, 307980 in all.
    if (!WriteBytes(fresh, RuleQvg(r.threshold))) {
      std::fprintf(stderr, "demo_pictures: cannot write %s\n", fresh.c_str());
      ok = false;
      continue;
    }
    ok = Settle(fresh, target) && ok;
  }
  // Runs after failures too. A picture that could not be written is still in its table, so its old
  // file survives.
  ok = RemoveOthers(root) && ok;
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace qv::demo

int main(int argc, char** argv) {
  // Comes before the next check, which takes a leading dash for misuse.
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::puts(
        "usage: demo_pictures OUT_DIR\n"
        "Paints the demo game's pictures into OUT_DIR/System and OUT_DIR/Graphic: PNG files\n"
        "for `qvtool qvg encode`, and the rule images as finished .qvg files. A file whose\n"
        "picture has not changed keeps its date.");
    return 0;
  }
  // A mistyped option is refused here and does not become a folder name. Status 2 means misuse, 1
  // a run that failed.
  if (argc != 2 || argv[1][0] == '-') {
    std::fputs("usage: demo_pictures OUT_DIR (see --help)\n", stderr);
    return 2;
  }
  return qv::demo::Run(argv[1]);
}
