// A headless host for the application tests, with a joystick, a full screen that can fail and a
// scalable window as the test sets them, and the reset of the program-wide state between tests.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BACKENDS/headless/HeadlessPlatform.h"
#include "support/TestSupport.h"

namespace qvtest {

class AppTestHost : public qv::HeadlessPlatform {
 public:
  bool ReadJoystick(qv::JoystickReading& out) override {
    if (!joystick) return qv::HeadlessPlatform::ReadJoystick(out);
    out = *joystick;
    return true;
  }
  bool EnterFullScreen() override {
    return !fullScreenFails && qv::HeadlessPlatform::EnterFullScreen();
  }
  bool GetWindowScale(qv::WindowScale& out) override {
    if (!windowScale) return false;
    out = *windowScale;
    return true;
  }
  void SetWindowScale(const qv::WindowScale& scale) override {
    if (windowScale) windowScale = scale;
  }
  void EnableMenuItem(int id, bool enabled) override { greyed[id] = !enabled; }
  void WaitMessage(uint32_t deadlineMs) override {
    ++messageWaits;
    qv::HeadlessPlatform::WaitMessage(deadlineMs);
  }

  std::optional<qv::JoystickReading> joystick;  // none: the event file's pad, if any
  bool fullScreenFails = false;
  std::optional<qv::WindowScale> windowScale;  // none: a host without a window that scales
  int messageWaits = 0;
  std::map<int, bool> greyed;  // by EnableMenuItem
};

// Installs a fresh host with the events and a trace collector, resets every program-wide flag
// and makes a fresh folder the game directory (so files written at shut-down stay private); a
// test may start again for each case of a table.
class AppTest : public ::testing::Test {
 protected:
  void Start(const std::string& events, qv::HeadlessOptions options = {});
  void TearDown() override;
  bool Traced(const std::string& part) const;
  AppTestHost& host() { return *host_; }

  std::unique_ptr<TempDir> game_;
  std::unique_ptr<AppTestHost> host_;
  std::vector<std::string> trace_;
};

}  // namespace qvtest
