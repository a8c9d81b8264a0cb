// The history's memory: the demo played headless through its first night from a fresh start,
// and a generated game of 1000 pages of four sprites each read through with fast-forward; each
// run's time, and the bytes its history held at its last page beside the 32 MiB it may take.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "CLASS/SCRIPT/CommandWords.h"
#include "SpawnProgram.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBoundMiB = 32;

// Both fields stay zero when the trace can't be opened or holds no history line that parses.
struct Measured {
  double points = 0;
  double mib = 0;
};
// Each is filled by its benchmark through Play and read by main once the benchmarks have run.
Measured demoHistory;
Measured generatedHistory;

using qvbench::Spawn;

// The process id keeps concurrent runs apart, and the differing names keep Play's removal of its
// own directory from taking the generated game with it. The caller removes the directory.
fs::path Scratch(const char* what) {
  const fs::path dir = fs::temp_directory_path() /
                       ("qvbench-history-" + std::string(what) + "-" + std::to_string(getpid()));
  fs::create_directories(dir);
  return dir;
}

// The last history line of the trace.
Measured LastHistory(const fs::path& trace) {
  std::ifstream in(trace);
  Measured m;
  for (std::string line; std::getline(in, line);) {
    long long points = 0;
    long long bytes = 0;
    const size_t at = line.find(R"("ev":"history")");
    // The scan starts at the match, so whatever precedes "ev" on the line is ignored, but points
    // and bytes must follow it in this order without spaces. A line that doesn't yield both
    // numbers leaves the earlier result standing.
    if (at != std::string::npos &&
        std::sscanf(line.c_str() + at, R"("ev":"history","points":%lld,"bytes":%lld)", &points,
                    &bytes) == 2) {
      m.points = static_cast<double>(points);
      // 1 << 20 is the bytes in a MiB, so 8388608 bytes become 8.
      m.mib = static_cast<double>(bytes) / (1 << 20);
    }
  }
  return m;
}

void Play(benchmark::State& state, const fs::path& game, const fs::path& events, uint32_t runMs,
          Measured& out) {
  const fs::path dir = Scratch("run");
  const std::vector<std::string> args = {QVPLAY_PATH,  "--headless",
                                         "--events",   events.string(),
                                         "--trace",    (dir / "t.jsonl").string(),
                                         "--run-ms",   std::to_string(runMs),
                                         "--save-dir", dir.string(),
                                         game.string()};
  for (auto _ : state) {
    if (!Spawn(args)) {
      state.SkipWithError("the headless run failed");
      break;
    }
  }
  // The trace lies in the scratch directory, so it must be read before the removal below; this
  // falls outside the timed loop.
  out = LastHistory(dir / "t.jsonl");
  state.counters["points"] = out.points;
  state.counters["MiB"] = out.mib;
  fs::remove_all(dir);
}

void BM_HistoryDemoFirstNight(benchmark::State& state) {
  Play(state, QV_DEMO_DIR, fs::path(QV_SOURCE_DIR) / "tests/playthrough/events/first-night.txt",
       60000, demoHistory);
}
// One iteration is a whole playthrough, so the library must not repeat it to fill its minimum
// time.
BENCHMARK(BM_HistoryDemoFirstNight)->Unit(benchmark::kMillisecond)->Iterations(1);

// 1000 pages, each putting four of the demo's pictures in sprites 1 to 4 at new places.
void WriteGeneratedGame(const fs::path& game) {
  fs::create_directories(game / "Script");
  for (const char* pak : {"Graphic.pak", "System.pak"}) {
    fs::copy_file(fs::path(QV_DEMO_DIR) / pak, game / pak, fs::copy_options::overwrite_existing);
  }
  std::vector<std::string> pictures;
  // The directory's order is unspecified, so which picture lands on which page may differ between
  // machines.
  for (const auto& entry : fs::directory_iterator(fs::path(QV_DEMO_DIR) / "stage/Graphic")) {
    pictures.push_back(entry.path().filename().string());
  }
  // Binary mode keeps the line ends and the Shift-JIS bytes exactly as written.
  std::ofstream script(game / "Script/0000.vns", std::ios::binary);
  const auto command = [&](const qv::CommandRow& row, const std::string& args) {
    script << "[" << row.word.name << "]" << (args.empty() ? "" : "(" + args + ")") << "\r\n";
  };
  for (int page = 0; page < 1000; ++page) {
    // The test for an empty list also guards the modulo below against zero.
    for (int s = 1; s <= 4 && !pictures.empty(); ++s) {
      const std::string slot = std::to_string(s);
      // Page 0 takes indices 1 to 4, page 1 takes 5 to 8, and so on, wrapping at the end of the
      // list.
      command(qv::command::kSpriteLoad,
              slot + "," + pictures[static_cast<size_t>(page * 4 + s) % pictures.size()]);
      // On page 0 the sprites stand at x 90, 180, 270 and 360, and each page moves them 7 to the
      // right, wrapping at 500; y stays at 40 to 160.
      command(qv::command::kSpritePosition, slot + "," + std::to_string((page * 7 + s * 90) % 500) +
                                                "," + std::to_string(s * 40));
    }
    command(qv::command::kScreenUpdate, "");
    command(qv::command::kMessage, "");
    script << "\x82\xa0\x82\xa2\x82\xa4" << page << ">#\r\n";  // あいう
    command(qv::command::kClose, "");
  }
  script << "\r\n";
}

void BM_History1000PagesOfFourSprites(benchmark::State& state) {
  const fs::path dir = Scratch("game");
  WriteGeneratedGame(dir / "game");
  // Past the title, then fast-forward to the end.
  {
    // The block closes the stream, so the events are on disk before the player starts. Ctrl is
    // never released.
    std::ofstream events(dir / "events.txt");
    events << "10100 move 320 203\n10200 click 320 203\n11000 hold ctrl\n";
  }
  Play(state, dir / "game", dir / "events.txt", 400000, generatedHistory);
  fs::remove_all(dir);
}
BENCHMARK(BM_History1000PagesOfFourSprites)->Unit(benchmark::kMillisecond)->Iterations(1);

// Fills the table's time columns with MiB: 24 MiB against the bound gives a ratio of 0.75 and
// "met", 40 MiB gives 1.25 and "MISSED".
std::string MemoryLine(const char* figure, const Measured& m) {
  char goal[32];
  std::snprintf(goal, sizeof goal, "<= %g", 1.0);
  const double ratio = m.mib / kBoundMiB;
  return qvbench::TableLine(figure, m.mib, "history bound (MiB)", kBoundMiB, ratio, goal,
                            ratio <= 1 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  // Memory, not time: the figures are MiB here.
  qvbench::EmitLines({MemoryLine("history, demo first night (MiB)", demoHistory),
                      MemoryLine("history, 1000 pages x 4 (MiB)", generatedHistory)});
  benchmark::Shutdown();
  return 0;
}
