// The X connection's descriptor through SDL's window manager info, and poll on it. Xlib's
// header stays in this file: its macros would clash with the backend's own names.
#include "BACKENDS/sdl/SdlDisplayWait.h"

#include <SDL_syswm.h>
#include <poll.h>

namespace qv {

int DisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE &&
      info.subsystem == SDL_SYSWM_X11 && info.info.x11.display != nullptr) {
    return ConnectionNumber(info.info.x11.display);
  }
#else
  (void)window;
#endif
  return -1;
}

int WaitReadable(int fd, int ms) {
  pollfd entry{fd, POLLIN, 0};
  const int ready = poll(&entry, 1, ms);
  if (ready > 0 && (entry.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return -1;
  return ready > 0 ? 1 : ready;
}

}  // namespace qv
