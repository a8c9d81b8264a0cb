// The demo's 640x480 backgrounds: the cape at dusk, the keeper's room, the storm, the lamp room,
// the pier at night and the dawn.
#pragma once

#include "Canvas.h"

namespace qv::demo {

Canvas PaintDusk();
Canvas PaintRoom();
Canvas PaintStorm();
Canvas PaintLampRoom();
Canvas PaintShore();
Canvas PaintDawn();

}  // namespace qv::demo
