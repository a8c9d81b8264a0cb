// The idle CPU benchmark's reference peer: a bare SDL window that waits on its events until the
// next 16 ms frame, as a player idling at a click wait at best can.
#include <SDL.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
  if (argc > 1 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::puts(
        "usage: SdlEventWait\nOpens a 640x500 window and waits on its events, frame by "
        "frame, until the window is closed.");
    return 0;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SdlEventWait: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window =
      SDL_CreateWindow("SdlEventWait", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 500, 0);
  SDL_Renderer* renderer = window != nullptr ? SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (renderer == nullptr) {
    std::fprintf(stderr, "SdlEventWait: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderClear(renderer);
  SDL_RenderPresent(renderer);
  Uint32 next = SDL_GetTicks() + 16;
  for (;;) {
    const auto left = static_cast<Sint32>(next - SDL_GetTicks());
    SDL_Event event;
    if (left > 0 && SDL_WaitEventTimeout(&event, left) != 0) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
        break;
      }
      continue;
    }
    next += 16;
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
