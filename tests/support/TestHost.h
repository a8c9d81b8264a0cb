// TestHost: the headless platform with a settable clock, a record of what the engine presents
// and an audio device whose buffers the test plays one at a time; everything else answers as the
// headless backend does.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "BACKENDS/headless/HeadlessPlatform.h"

namespace qvtest {

class TestHost : public qv::HeadlessPlatform {
 public:
  struct Call {
    const uint16_t* pixels;
    int pitch, srcX, srcY, w, h, dstX, dstY;
  };

  // Installs itself as the host for its lifetime, on a 1280x1024 desktop.
  TestHost();
  ~TestHost() override;

  std::vector<Call> presents;
  // The clock: NowMs reads now (the streaming thread reads it too); each TakeMessage (one pump
  // round) adds pumpStepMs and then runs onPump, and each sleep adds its time.
  std::atomic<uint32_t> now{0};
  uint32_t pumpStepMs = 0;
  std::function<void()> onPump;
  bool audioAvailable = true;
  bool keepSamples = true;  // off: queued buffers are only counted

  // Plays the oldest unplayed buffer: calls the completion notice and waits until the engine
  // has queued the next buffer. False when no device is open or nothing came within 5 s.
  bool FinishBuffer();
  // Every sample queued so far, interleaved stereo.
  std::vector<int16_t> Queued();
  size_t QueuedBuffers();
  // Device calls in order: "open", "reset", "close".
  std::vector<std::string> DeviceCalls();
  // The notice as the device would call it, or an empty function while closed.
  std::function<void()> Notice();

  void Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h, int dstX,
               int dstY) override {
    presents.push_back({pixels, pitch, srcX, srcY, w, h, dstX, dstY});
  }
  // The engine's messages never come: the test drives the engine by hand.
  bool HasMessage() override { return false; }
  bool TakeMessage(qv::Message&) override {
    now += pumpStepMs;
    if (onPump) onPump();
    return false;
  }
  void WaitMessage(uint32_t) override { SleepMs(1); }
  uint32_t NowMs() override { return now; }
  void SleepMs(uint32_t ms) override { now += ms; }

  bool OpenAudio(std::function<void()> onBufferDone) override;
  void QueueAudio(const int16_t* samples, size_t frames) override;
  void ResetAudio() override;
  void CloseAudio() override;
  uint64_t AudioFramesPlayed() override;

 private:
  std::mutex mutex_;
  std::condition_variable queuedChanged_;
  std::function<void()> notice_;
  std::vector<int16_t> queued_;
  size_t buffers_ = 0;
  size_t played_ = 0;
  std::vector<std::string> deviceCalls_;
};

}  // namespace qvtest
