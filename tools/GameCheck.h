// qvtool check: finds what the engine would pass over in silence in a whole game folder.
#pragma once

#include <string>

namespace qvtool {

// Prints "WHERE: finding" on stdout for each file the engine or a script needs that the folder
// lacks or that does not load, each message or choice item that does not fit its area, each
// scene target no script defines and each archive entry the engine cannot read. WHERE is a
// script line (Script/0000.vns:12), a file (System/win.qvg) or an archive (Graphic.pak), named
// inside the folder. Returns 0 when there is nothing to report, else 1.
int CheckGame(const std::string& gameDir);

}  // namespace qvtool
