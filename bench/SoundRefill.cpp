// One refill of the sound device's 250 ms buffer with five playing channels (decoding and
// mixing, on the streaming thread), beside libvorbisfile decoding the same five 250 ms alone.
//
// Each side is timed by the CPU clock of the thread that does the work (the refill's by the
// streaming thread's own), so neither the hand-over between the threads nor other programs on
// the machine enter the figures. The refill also counts the allocations the streaming thread
// makes.
#include <benchmark/benchmark.h>
#include <pthread.h>
#include <time.h>

#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "CLASS/SOUND/OggDecoder.h"
#include "CLASS/SOUND/QVWaveMix.h"
#include "SOUND/OggMaker.h"
#include "support/TestHost.h"
#include "support/TestSupport.h"

namespace {

std::atomic<bool> counting{false};
std::atomic<uint64_t> threadAllocations{0};
pthread_t mainThread;

}  // namespace

// The sanitizers bring their own allocator; only the plain build counts.
#if !defined(__SANITIZE_ADDRESS__)
constexpr bool kCountsAllocations = true;

namespace {

void Count() {
  if (counting.load(std::memory_order_relaxed) && !pthread_equal(pthread_self(), mainThread)) {
    threadAllocations.fetch_add(1, std::memory_order_relaxed);
  }
}

}  // namespace

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, size_t size) {
  Count();
  return __libc_realloc(p, size);
}
}
#else
constexpr bool kCountsAllocations = false;
#endif

namespace {

constexpr int kStreams = 5;
constexpr int kLongSeconds = 20;
// Fewer refills than the long streams last (80), so no loop's silent buffer flatters the refill.
constexpr int kRefills = 76;

// Five stereo tones of the length at about 160 kbps, made once.
std::vector<std::string> MakeStreams(int seconds) {
  static qvtest::TempDir dir;
  std::vector<std::string> paths;
  for (int i = 0; i < kStreams; ++i) {
    qvtest::Tone tone;
    tone.frames = seconds * 44100;
    tone.leftHz = 220 * (i + 1);
    tone.rightHz = 330 * (i + 1);
    paths.push_back((dir / (std::to_string(seconds) + "s" + std::to_string(i) + ".ogg")).string());
    qvtest::WriteFile(paths.back(), qvtest::MakeOgg(tone));
  }
  return paths;
}

const std::vector<std::string>& StreamPaths(int seconds) {
  static const std::vector<std::string> longStreams = MakeStreams(kLongSeconds);
  static const std::vector<std::string> shortStreams = MakeStreams(1);
  return seconds == kLongSeconds ? longStreams : shortStreams;
}

// The test host that also finds the streaming thread's CPU clock: it is the thread that queues.
class BenchHost : public qvtest::TestHost {
 public:
  void QueueAudio(const int16_t* samples, size_t frames) override {
    if (!known_.exchange(true)) pthread_getcpuclockid(pthread_self(), &clock_);
    TestHost::QueueAudio(samples, frames);
  }
  // Seconds of CPU the streaming thread has used.
  double StreamSeconds() const {
    timespec t{};
    clock_gettime(clock_, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

 private:
  std::atomic<bool> known_{false};
  clockid_t clock_{};
};

// Argument: seconds of each stream; one-second streams loop every few refills, which shows that
// rewinding allocates nothing either.
void RefillFiveChannels(benchmark::State& state) {
  mainThread = pthread_self();
  BenchHost host;
  host.keepSamples = false;
  qv::QVWaveMix mix(&qv::BuiltInOggDecoder());
  if (!mix.Open()) {
    state.SkipWithError("no device");
    return;
  }
  for (int ch = 0; ch < kStreams; ++ch) {
    if (!mix.OpenChannel(ch, StreamPaths(static_cast<int>(state.range(0)))[ch].c_str())) {
      state.SkipWithError("cannot open a stream");
      return;
    }
    mix.SetChannelLoop(ch, 1);
    mix.PlayChannel(ch);
  }
  threadAllocations = 0;
  counting = true;
  for (auto _ : state) {
    const double before = host.StreamSeconds();
    if (!host.FinishBuffer()) state.SkipWithError("the streaming thread did not answer");
    state.SetIterationTime(host.StreamSeconds() - before);
  }
  counting = false;
  if (kCountsAllocations) {
    state.counters["allocs_per_refill"] =
        static_cast<double>(threadAllocations.load()) / static_cast<double>(state.iterations());
  }
}
BENCHMARK(RefillFiveChannels)
    ->Arg(kLongSeconds)
    ->Arg(1)
    ->Iterations(kRefills)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void LibvorbisfileDecodesFiveQuarterSeconds(benchmark::State& state) {
  OggVorbis_File files[kStreams];
  for (int i = 0; i < kStreams; ++i) {
    if (ov_fopen(StreamPaths(kLongSeconds)[i].c_str(), &files[i]) != 0) {
      state.SkipWithError("cannot open a stream");
      return;
    }
  }
  std::vector<char> out(4 * 11025);
  for (auto _ : state) {
    for (OggVorbis_File& f : files) {
      int link = 0;
      for (size_t done = 0; done < out.size();) {
        const long got =
            ov_read(&f, out.data() + done, static_cast<int>(out.size() - done), 0, 2, 1, &link);
        if (got <= 0) break;
        done += static_cast<size_t>(got);
      }
      benchmark::DoNotOptimize(out.data());
    }
  }
  for (OggVorbis_File& f : files) ov_clear(&f);
}
BENCHMARK(LibvorbisfileDecodesFiveQuarterSeconds)
    ->Iterations(kRefills)
    ->Repetitions(5)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
