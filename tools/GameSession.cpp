// Opening and closing a game folder's lookup and variables for the tools.
#include "GameSession.h"

#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/Resource.h"

namespace qvtool {

GameSession::GameSession(const std::string& gameDir) {
  qv::SetBaseDirectory(gameDir.c_str());
  qv::SetUpPaths();
  qv::CreateVariableStore();
}

GameSession::~GameSession() {
  qv::DestroyVariableStore();
  qv::ReleaseShared();
}

}  // namespace qvtool
