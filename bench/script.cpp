// Script engine speed: compile throughput beside a plain line scan, and dispatch throughput of a
// variable-heavy script beside the same arithmetic done natively.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "BenchTable.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SCRIPT/QVText.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "RUNTIME/Random.h"

namespace {

// About 4 MB of typical script: scenes, sprites, messages, choices, variables and comments.
std::string LargeScript() {
  const std::string block = qv::Utf8ToSjis(
      "// 場面の始まり\r\n"
      "[場面番号](1,学校の帰り道)\r\n"
      "[背景装填](bg012)\r\n"
      "[妖精装填](1, chara03a)\r\n"
      "  [妖精位置](1, 右側, 下側)\r\n"
      "[画面切替](800)\r\n"
      "[台詞表示](ハル, v0123)\r\n"
      "「今日はいい天気だね。」LL明日も晴れるといいな。>>\r\n"
      "そう言って、彼女は空を見上げた。>#\r\n"
      "[/]\r\n"
      "[変数代入](好感度, ($好感度+1)*2)\r\n"
      "[条件分岐]($好感度>10&$既読==1, 5)\r\n"
      "[選択分岐](どうする？)\r\n"
      "[文章](話しかける, 3)\r\n"
      "[隠蔽]($好感度>=5, 手を振る, 4)\r\n"
      "[/]\r\n"
      "[時間待機](500)\r\n");
  // Whole blocks are appended until the size reaches 4 MiB, so the text never stops mid-command
  // and overshoots by less than one block.
  std::string script;
  while (script.size() < (4u << 20)) script += block;
  return script + "\r\n";
}

// The source is filled once, outside the timed loop, and one QVText takes every compile, so
// building the script and its Shift-JIS conversion stay out of the figure.
void BM_Compile(benchmark::State& state) {
  const std::string script = LargeScript();
  qv::QVMemoryStream source;
  source.Write(script.data(), static_cast<int32_t>(script.size()));
  qv::QVText text;
  for (auto _ : state) {
    text.Compile(source);
    benchmark::DoNotOptimize(text.Bytecode().Data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_Compile);

// Peer: finding the line ends of the same bytes, the least any compiler has to do.
void BM_LineScanPeer(benchmark::State& state) {
  const std::string script = LargeScript();
  for (auto _ : state) {
    size_t lines = 0;
    const char* p = script.data();
    const char* end = p + script.size();
    // The script ends with a line feed, so after the last match p equals end; memchr over zero
    // bytes then returns null and the loop stops.
    while ((p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))))) {
      ++lines;
      ++p;
    }
    benchmark::DoNotOptimize(lines);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(script.size()));
}
BENCHMARK(BM_LineScanPeer);

constexpr int kRounds = 20000;
// Must equal the number of commands BM_Dispatch writes per round, since both benchmarks multiply
// by it: 20000 rounds of 5 make 100000 items per iteration.
constexpr int kCommandsPerRound = 5;

void Compile(qv::QVText& text, const std::string& utf8) {
  const std::string bytes = qv::Utf8ToSjis(utf8);
  qv::QVMemoryStream source;
  source.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  text.Compile(source);
}

void BM_Dispatch(benchmark::State& state) {
  qv::CreateVariableStore();
  qv::SeedRandomWith(1);
  qv::QVScript script;
  Compile(script.Text(),
          "[変数名称](個別整数,0,好感度)\r\n[変数名称](個別整数,1,回数)\r\n"
          "[変数名称](個別真偽,2,既読)\r\n[変数名称](全体整数,3,合計)\r\n"
          "[変数名称](個別文字,4,名前)\r\n\r\n");
  // Runs the declarations before the assignments are compiled, so the timed script holds nothing
  // but the five commands of each round.
  script.RunDeclarations();
  std::string body;
  // The rounds are written out one after another instead of looping in the script, so no jump
  // commands enter the measurement.
  for (int i = 0; i < kRounds; ++i) {
    body +=
        "[変数代入](好感度,($好感度+$回数*3)%1000)\r\n[変数代入](回数,$回数+1)\r\n"
        "[乱数代入](既読,2)\r\n[変数代入](合計,$合計+$好感度-$回数/7)\r\n"
        "[変数代入](名前,$回数)\r\n";
  }
  Compile(script.Text(), body + "\r\n");
  for (auto _ : state) {
    // A pass ends only when the status leaves Run, so each iteration has to restore both the
    // position and the status, or the loop below would not execute.
    script.Text().SetPosition(0);
    script.SetStatus(qv::ScriptStatus::Run);
    while (script.GetStatus() == qv::ScriptStatus::Run) script.Dispatch();
  }
  // Index 3 is 合計, the global integer declared above.
  benchmark::DoNotOptimize(qv::VariableStore().GetGlobalInt(3));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRounds * kCommandsPerRound);
  qv::DestroyVariableStore();
}
BENCHMARK(BM_Dispatch);

// Peer: the same assignments as native code on plain variables.
void BM_NativeAssignmentsPeer(benchmark::State& state) {
  qv::SeedRandomWith(1);
  for (auto _ : state) {
    int32_t liking = 0, count = 0, total = 0;
    bool read = false;
    std::string name;
    for (int i = 0; i < kRounds; ++i) {
      // Uses count before its increment, as the script does, while total below takes both new
      // values. The first three rounds give liking 0, 3, 9 and total 0, 3, 12.
      liking = (liking + count * 3) % 1000;
      count = count + 1;
      read = qv::Random(2) != 0;
      total = total + liking - count / 7;
      name = std::to_string(count);
    }
    benchmark::DoNotOptimize(total);
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(name);
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kRounds * kCommandsPerRound);
}
BENCHMARK(BM_NativeAssignmentsPeer);

}  // namespace

int main(int argc, char** argv) {
  // Each pair is a benchmark and its peer, spelled as registered above; renaming a function means
  // changing its string here.
  return qvbench::RunWithTable(
      argc, argv, {{"BM_Compile", "BM_LineScanPeer"}, {"BM_Dispatch", "BM_NativeAssignmentsPeer"}});
}
