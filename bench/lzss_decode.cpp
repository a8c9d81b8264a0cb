// LZSS entry loading through the archive reader, beside zlib's inflate of the same bytes.
//
// Both sides start from a file of compressed bytes and end with the decoded bytes in memory;
// the figure is MB/s of decoded output.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchTable.h"
#include "CLASS/SYSTEM/Lzss.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace {

// Script text: commands with changing numbers and messages drawn from a small vocabulary.
std::string ScriptText(std::mt19937& rng, size_t size) {
  const char* const words[] = {
      "今日は", "いい", "天気",     "だね",   "明日も", "晴れる",   "といいな", "そう言って",
      "彼女は", "空を", "見上げた", "学校の", "帰り道", "少し",     "寒い",     "風が",
      "吹いて", "いる", "僕は",     "黙って", "歩いた", "どうして", "知らない", "ふりを",
  };
  const char* const names[] = {"ハル", "ナツ", "アキ", "フユ", "先生"};
  const char* const pictures[] = {"bg012", "bg003", "chara03a", "chara11b", "ev_07"};
  auto pick = [&](auto& list) { return list[rng() % std::size(list)]; };
  std::string utf8;
  while (utf8.size() < size) {
    utf8 += "[場面番号](" + std::to_string(rng() % 400) + ",場面)\r\n";
    utf8 += std::string("[背景装填](") + pick(pictures) + ")\r\n";
    utf8 += "[妖精装填](" + std::to_string(rng() % 31) + ", " + pick(pictures) + ")\r\n";
    utf8 += "[画面切替](" + std::to_string(100 * (rng() % 10)) + ")\r\n";
    for (int m = 0; m < 4; ++m) {
      utf8 += std::string("[台詞表示](") + pick(names) + ", v" + std::to_string(rng() % 9000) +
              ")\r\n「";
      const int n = 4 + static_cast<int>(rng() % 12);
      for (int w = 0; w < n; ++w) utf8 += pick(words);
      utf8 += "。」>#\r\n[/]\r\n";
    }
    utf8 += "[変数代入](好感度, ($好感度+" + std::to_string(rng() % 5) + ")*2)\r\n";
  }
  return qv::Utf8ToSjis(utf8);
}

// A 640x480 picture of palette indexes: banded gradient, flat shapes and a noisy texture.
std::string Picture(std::mt19937& rng) {
  constexpr int kW = 640;
  constexpr int kH = 480;
  std::string pixels(kW * kH, '\0');
  const int cx = static_cast<int>(rng() % kW);
  const int cy = static_cast<int>(rng() % kH);
  const int radius = 60 + static_cast<int>(rng() % 120);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      int index = y * 16 / kH + (x / 160) * 16;
      const int dx = x - cx;
      const int dy = y - cy;
      if (dx * dx + dy * dy < radius * radius) index = 200;
      if (y > kH * 3 / 4) index = 128 + static_cast<int>(rng() % 6);  // ground texture
      pixels[static_cast<size_t>(y * kW + x)] = static_cast<char>(index);
    }
  }
  return pixels;
}

// Four parts of scriptBytes of script text and two pictures each; with noise, every picture's
// pixels shift by up to noise - 1, as shading and texture that change every few pixels.
std::string MixedEntry(uint32_t seed, size_t scriptBytes, int noise) {
  std::mt19937 rng(seed);
  std::string data;
  for (int part = 0; part < 4; ++part) {
    data += ScriptText(rng, scriptBytes);
    for (int picture = 0; picture < 2; ++picture) {
      std::string pixels = Picture(rng);
      if (noise > 0) {
        for (char& p : pixels) p = static_cast<char>(p + static_cast<char>(rng() % noise));
      }
      data += pixels;
    }
  }
  return data;
}

// A few MB, as a large script or image entry of a game's archive.
const std::string& Entry() {
  static const std::string entry = MixedEntry(2024, 512 * 1024, 0);
  return entry;
}

// Archive-like entries, about 2:1 to LZSS: pictures whose shading and texture change every few
// pixels (photographic backgrounds, character art), beside a smaller share of script text.
const std::string& ArchiveLikeEntry() {
  static const std::string entry = MixedEntry(7, 128 * 1024, 5);
  return entry;
}

std::string Le32(uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
          static_cast<char>(v >> 24)};
}

class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes)
      : path_(std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(std::random_device{}()))) {
    std::FILE* f = std::fopen(path_.c_str(), "wb");
    if (f != nullptr) {
      ok_ = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
      ok_ = std::fclose(f) == 0 && ok_;
    }
  }
  ~TempFile() { std::filesystem::remove(path_); }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  bool Ok() const { return ok_; }
  std::string Path() const { return path_.string(); }

 private:
  std::filesystem::path path_;
  bool ok_ = false;
};

using EntryFn = const std::string& (*)();

void SetOutput(benchmark::State& state, const std::string& data, size_t packed) {
  const size_t size = data.size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
  state.counters["ratio"] = static_cast<double>(size) / static_cast<double>(packed);
}

void BM_LzssLoadArchiveEntry(benchmark::State& state, EntryFn entry) {
  const std::string& data = entry();
  const std::vector<uint8_t> packed =
      qv::LzssEncode(reinterpret_cast<const uint8_t*>(data.data()), data.size());
  std::string field = "big.vns";
  field.resize(16, '\0');
  const TempFile pak("qvbench-lzss.pak", field + Le32(static_cast<uint32_t>(packed.size())) +
                                             Le32(0) + std::string(packed.begin(), packed.end()));
  qv::QVMemoryStream stream;
  if (!pak.Ok() || !stream.LoadArchiveEntry(pak.Path().c_str(), "big.vns") ||
      std::string(reinterpret_cast<const char*>(stream.Data()),
                  static_cast<size_t>(stream.Size())) != data) {
    state.SkipWithError("the archive entry does not load back");
    return;
  }
  for (auto _ : state) {
    if (!stream.LoadArchiveEntry(pak.Path().c_str(), "big.vns")) state.SkipWithError("load");
    benchmark::DoNotOptimize(stream.Data());
  }
  SetOutput(state, data, packed.size());
}
BENCHMARK_CAPTURE(BM_LzssLoadArchiveEntry, scripts_and_pictures, Entry)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LzssLoadArchiveEntry, archive_like, ArchiveLikeEntry)
    ->Unit(benchmark::kMillisecond);

// Peer: the same bytes deflated at zlib's default level, read from a file in one block and
// inflated into a buffer that is kept between rounds.
void BM_ZlibInflatePeer(benchmark::State& state, EntryFn entry) {
  const std::string& data = entry();
  uLongf packedSize = compressBound(data.size());
  std::vector<Bytef> packed(packedSize);
  if (compress2(packed.data(), &packedSize, reinterpret_cast<const Bytef*>(data.data()),
                data.size(), Z_DEFAULT_COMPRESSION) != Z_OK) {
    state.SkipWithError("compress2");
    return;
  }
  const TempFile file("qvbench-zlib", std::string(packed.begin(), packed.begin() + packedSize));
  std::vector<Bytef> in(packedSize);
  std::vector<Bytef> out(data.size());
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.Path().c_str(), "rb");
    const size_t got = f != nullptr ? std::fread(in.data(), 1, in.size(), f) : 0;
    if (f != nullptr) std::fclose(f);
    uLongf outSize = out.size();
    if (got != in.size() || uncompress(out.data(), &outSize, in.data(), got) != Z_OK ||
        outSize != data.size()) {
      state.SkipWithError("inflate");
      break;
    }
    benchmark::DoNotOptimize(out.data());
  }
  SetOutput(state, data, packedSize);
}
BENCHMARK_CAPTURE(BM_ZlibInflatePeer, scripts_and_pictures, Entry)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ZlibInflatePeer, archive_like, ArchiveLikeEntry)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::vector<qvbench::Comparison> rows;
  for (const char* data : {"scripts_and_pictures", "archive_like"}) {
    rows.push_back({std::string("BM_LzssLoadArchiveEntry/") + data,
                    std::string("BM_ZlibInflatePeer/") + data, 2.0, true});
  }
  return qvbench::RunWithTable(argc, argv, rows);
}
