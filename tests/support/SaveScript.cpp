// The save tests' first scene.
#include "support/SaveScript.h"

namespace qvtest {

// Builds the scene from fixed lines for background and sprites, the caller's lines, and fixed
// lines for the messages and the choice.
std::vector<std::string> SaveSceneOne(const std::vector<std::string>& shown, int left) {
  std::vector<std::string> lines = {
      "[場面番号](1,第一話)",
      "[背景単色](0,0,128)",
      "[妖精装填](1,a.qvg)",
      "[妖精位置](1,30,40)",
      "[妖精文字](2,ようこそ,縁取り,255,255,0)",
      "[妖精位置](2,200,10)",
  };
  // Placed before the first message, so the caller's commands run ahead of any text.
  lines.insert(lines.end(), shown.begin(), shown.end());
  // With left 3 the second choice line becomes [文章](左へ,3).
  lines.insert(lines.end(), {
                                "[台詞表示](灯台守)",
                                "一ページ目です>>続きです>#",
                                "[/]",
                                "[台詞表示]",
                                "どちらへ",
                                "[/]",
                                "[選択分岐](分かれ道)",
                                "[文章](右へ,2)",
                                "[文章](左へ," + std::to_string(left) + ")",
                                "[/]",
                            });
  return lines;
}

}  // namespace qvtest
