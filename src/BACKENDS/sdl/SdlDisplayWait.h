// Sleeping on the display server's connection behind an SDL window, where SDL names it (X11).
#pragma once

#include <SDL.h>

namespace qv {

// The descriptor of the window's connection to its X server; -1 on other video drivers.
int DisplayConnection(SDL_Window* window);

// Sleeps until fd has something to read or ms milliseconds pass: 1 when it is readable, 0 when
// the time ran out, -1 when a signal broke the sleep or the descriptor failed (errno says which).
int WaitReadable(int fd, int ms);

}  // namespace qv
