// A game folder opened for a tool as the engine opens it: the screen module on a headless host
// (for laying text out), the resource lookup and the variable store.
#pragma once

#include <string>

#include "ScreenSession.h"

namespace qvtool {

class GameSession {
 public:
  explicit GameSession(const std::string& gameDir);
  ~GameSession();
  GameSession(const GameSession&) = delete;
  GameSession& operator=(const GameSession&) = delete;

 private:
  const ScreenSession screen_;
};

}  // namespace qvtool
