// A headless host for the application tests, with a joystick the test sets, and the reset of the
// program-wide state between tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PLATFORM/headless/HeadlessPlatform.h"

namespace qvtest {

class AppTestHost : public qv::HeadlessPlatform {
 public:
  bool ReadJoystick(qv::JoystickReading& out) override {
    if (!joystick) return false;
    out = *joystick;
    return true;
  }
  std::optional<qv::JoystickReading> joystick;
};

// Installs a fresh host with the events and a trace collector, and resets every program-wide
// flag; a test may start again for each case of a table.
class AppTest : public ::testing::Test {
 protected:
  void Start(const std::string& events, qv::HeadlessOptions options = {});
  void TearDown() override;
  bool Traced(const std::string& part) const;
  AppTestHost& host() { return *host_; }

  std::unique_ptr<AppTestHost> host_;
  std::vector<std::string> trace_;
};

}  // namespace qvtest
