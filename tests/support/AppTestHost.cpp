// The application tests' host and state reset.
#include "support/AppTestHost.h"

#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Present.h"
#include "support/ProgramState.h"

namespace qvtest {

namespace {
// The program-wide state and the presenter's and pump's hooks, as at start-up.
void ResetAll() {
  ResetProgramState();
  qv::SetBackBuffer({});
  qv::SetMessageHandler(nullptr);
}
}  // namespace

void AppTest::Start(const std::string& events, qv::HeadlessOptions options) {
  // State left by an earlier Start in the same test is cleared before the new folder and host are
  // set up.
  ResetAll();
  trace_.clear();
  game_ = std::make_unique<TempDir>();
  qv::SetBaseDirectory(game_->Base().c_str());
  host_ = std::make_unique<AppTestHost>();
  std::string error;
  // Parsing fills options.events, so it must come before options is moved into Open. A failed
  // assertion returns from Start only, before the new host is installed.
  ASSERT_TRUE(qv::ParseEventFile(events, options.events, error)) << error;
  ASSERT_TRUE(host_->Open(std::move(options), error)) << error;
  qv::SetHost(host_.get());
  qv::SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
}

void AppTest::TearDown() {
  // The sink captures this fixture, and the host belongs to it, so both are unhooked here before
  // the fixture is destroyed.
  qv::SetTraceSink(nullptr);
  ResetAll();
  qv::SetHost(nullptr);
}

bool AppTest::Traced(const std::string& part) const {
  for (const std::string& line : trace_) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

}  // namespace qvtest
