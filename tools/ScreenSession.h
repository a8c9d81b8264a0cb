// The screen module on a headless host, for tools that draw or measure text as the engine does.
#pragma once

#include "BACKENDS/headless/HeadlessPlatform.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "PLATFORM/Platform.h"

namespace qvtool {

class ScreenSession {
 public:
  ScreenSession() {
    qv::SetHost(&host_);
    qv::InitScreen();
  }
  ~ScreenSession() {
    qv::ExitScreen();
    qv::SetHost(nullptr);
  }
  ScreenSession(const ScreenSession&) = delete;
  ScreenSession& operator=(const ScreenSession&) = delete;

 private:
  qv::HeadlessPlatform host_;
};

}  // namespace qvtool
