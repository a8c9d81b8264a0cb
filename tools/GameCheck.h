// qvtool check: finds what the engine would pass over in silence in a whole game folder.
#pragma once

#include <string>

#include "SourceMap.h"

namespace qvtool {

// Prints on stdout what `vns lint` finds in every script ("WHERE:LINE: error: ..."), then
// "WHERE: finding" for each file the engine or a script needs that the folder lacks or that
// does not load, each message page or choice item that does not fit its area, each script
// change to a script the folder lacks and each archive entry the engine cannot read. WHERE is a
// script line (Script/0000.vns:12, or the script's source in the map), a file (System/win.qvg)
// or an archive (Graphic.pak), named inside the folder. Returns 0 when there is nothing to
// report but lint's warnings, else 1.
int CheckGame(const std::string& gameDir, const SourceMap& sources);

}  // namespace qvtool
