// The scene the save tests play in both their forms, in the engine and through qvplay: a
// picture of sprites, a message with a page break, a question and the choice after it.
#pragma once

#include <string>
#include <vector>

namespace qvtest {

// Scene 1 (第一話) as UTF-8 script lines: the blue background, sprite 1 (a.qvg at 30, 40) and the
// outlined text sprite 2 at (200, 10), then the lines shown (what else the test does to the
// picture and the command that shows it), then a message of 灯台守 with a page break, the
// question どちらへ without an end code and the choice 分かれ道: 右へ to scene 2, 左へ to the
// scene left.
std::vector<std::string> SaveSceneOne(const std::vector<std::string>& shown, int left);

}  // namespace qvtest
