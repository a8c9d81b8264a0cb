// The scene a jump or a script change goes to: in range, and defined by the script it goes to.
#include "SceneTarget.h"

namespace qvtool {

std::string SceneTargetProblem(int32_t scene, const qv::QVText& target,
                               const std::string& targetName, bool changesScript) {
  const std::string named = "scene " + std::to_string(scene);
  if (scene < 0 || scene >= qv::QVText::kSceneCount) {
    return named + " is outside 0..255; " +
           (changesScript ? "the script runs from its top" : "the jump is passed over");
  }
  if (!target.DefinesScene(scene)) {
    return named + " is defined by no [場面番号] of " + targetName +
           "; the script runs from its top";
  }
  return {};
}

}  // namespace qvtool
