// The rule for the scene a jump or a script change goes to, as lint and check both tell it.
#pragma once

#include <cstdint>
#include <string>

#include "CLASS/SCRIPT/QVText.h"

namespace qvtool {

// What goes wrong when a command sends the script to scene of target (named targetName in the
// message); empty when the scene is there. changesScript: the command starts target anew, so a
// scene outside the range leaves it at its top instead of passing the command over.
std::string SceneTargetProblem(int32_t scene, const qv::QVText& target,
                               const std::string& targetName, bool changesScript);

}  // namespace qvtool
