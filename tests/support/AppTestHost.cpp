// The application tests' host and state reset.
#include "support/AppTestHost.h"

#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "GAME/QVGame.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/Present.h"

namespace qvtest {

namespace {
void ResetProgramState() {
  qv::quitRequested = 0;
  qv::sleepAllowed = 0;
  qv::ClearLatches();
  qv::mouseX = 0;
  qv::mouseY = 0;
  qv::inputBits = 0;
  qv::windowActive = 0;
  qv::bgmOn = 1;
  qv::pcmOn = 0;
  qv::voiceOn = 0;
  qv::effectsOn = 1;
  qv::joypadOn = 0;
  qv::presentOffset = 0;
  qv::sceneNumber = 0;
  qv::SetBackBuffer({});
  qv::SetMessageHandler(nullptr);
}
}  // namespace

void AppTest::Start(const std::string& events, qv::HeadlessOptions options) {
  ResetProgramState();
  trace_.clear();
  game_ = std::make_unique<TempDir>();
  qv::SetSaveDirectory("");
  qv::SetBaseDirectory(game_->Base().c_str());
  host_ = std::make_unique<AppTestHost>();
  std::string error;
  ASSERT_TRUE(qv::ParseEventFile(events, options.events, error)) << error;
  ASSERT_TRUE(host_->Open(std::move(options), error)) << error;
  qv::SetHost(host_.get());
  qv::SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
}

void AppTest::TearDown() {
  qv::SetTraceSink(nullptr);
  ResetProgramState();
  qv::SetHost(nullptr);
}

bool AppTest::Traced(const std::string& part) const {
  for (const std::string& line : trace_) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace qvtest
