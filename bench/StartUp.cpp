// Start-up: a headless run of the demo from exec to its end at virtual time 0, which loads the
// game, presents the first frame and shuts down, beside the exec of a program that does nothing.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "SpawnProgram.h"

namespace {

using qvbench::Spawn;

void BM_HeadlessStartToFirstFrameAndEnd(benchmark::State& state) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("qvbench-start-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string events = (dir / "events.txt").string();
  if (std::FILE* f = std::fopen(events.c_str(), "w")) {
    std::fputs("0 quit\n", f);
    std::fclose(f);
  }
  const std::vector<std::string> args = {QVPLAY_PATH,  "--headless", "--events", events,
                                         "--save-dir", dir.string(), QV_DEMO_DIR};
  for (auto _ : state) {
    if (!Spawn(args)) {
      state.SkipWithError("the headless run failed");
      break;
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessStartToFirstFrameAndEnd)->Unit(benchmark::kMillisecond);

void BM_ExecTruePeer(benchmark::State& state) {
  for (auto _ : state) {
    if (!Spawn({"/bin/true"})) {
      state.SkipWithError("/bin/true failed");
      break;
    }
  }
}
BENCHMARK(BM_ExecTruePeer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The engine's own share from exec to the first frame is to stay under 30 ms; the run measured
  // also shuts down, so it bounds that share from above.
  return qvbench::RunWithTable(
      argc, argv, {{"BM_HeadlessStartToFirstFrameAndEnd", "BM_ExecTruePeer", 0, false, 30000}});
}
