// The scene a jump or a script change goes to: in range, and defined by the script it goes to.
#include "SceneTarget.h"

#include "Findings.h"

namespace qvtool {

std::string SceneTargetProblem(int32_t scene, const qv::QVText& target,
                               const std::string& targetName, bool changesScript) {
  const std::string number = std::to_string(scene);
  if (scene < 0 || scene >= qv::QVText::kSceneCount) {
    return Say(changesScript ? finding::kChangeOutOfRange : finding::kJumpOutOfRange, {number});
  }
  if (!target.DefinesScene(scene)) return Say(finding::kSceneUndefined, {number, targetName});
  return {};
}

}  // namespace qvtool
