// The SDL backend: window, its surface or a renderer and texture, the drawn menu bar, event
// translation, keys, gamepad, dialogs.
#include "BACKENDS/sdl/SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <optional>
#include <vector>

#include "BACKENDS/common/AsyncKeys.h"
#include "BACKENDS/common/FramePacer.h"
#include "BACKENDS/common/MenuBar.h"
#include "BACKENDS/common/PictureScaler.h"
#include "BACKENDS/common/PixelWidening.h"
#include "BACKENDS/common/WindowLayout.h"
#include "BACKENDS/common/WindowPicture.h"
#include "BACKENDS/sdl/SdlAudio.h"
#include "BACKENDS/sdl/SdlDisplayWait.h"
#include "BACKENDS/sdl/SdlMenuPainter.h"
#include "BACKENDS/sdl/SpeechDispatcher.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "PLATFORM/StopSignals.h"

namespace qv {
namespace {

constexpr int kWidth = WindowPicture::kWidth;
constexpr int kHeight = WindowPicture::kHeight;

std::optional<Key> KeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_SPACE: return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return (SDL_GetModState() & KMOD_ALT) != 0 ? Key::AltEnter : Key::Enter;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Ctrl;
    case SDLK_ESCAPE: return Key::Esc;
    case SDLK_F1: return Key::F1;
    case SDLK_F5: return (SDL_GetModState() & KMOD_SHIFT) != 0 ? Key::ShiftF5 : Key::F5;
    case SDLK_F8: return Key::F8;
    case SDLK_F9: return Key::F9;
    case SDLK_F12: return Key::F12;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_h: return Key::H;
    default: return std::nullopt;
  }
}

// The menu's keys while it is in use.
std::optional<MenuBar::Key> MenuKeyOf(SDL_Keycode code) {
  switch (code) {
    case SDLK_LEFT: return MenuBar::Key::Left;
    case SDLK_RIGHT: return MenuBar::Key::Right;
    case SDLK_UP: return MenuBar::Key::Up;
    case SDLK_DOWN: return MenuBar::Key::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE: return MenuBar::Key::Enter;
    case SDLK_ESCAPE: return MenuBar::Key::Escape;
    default: return std::nullopt;
  }
}

// SDL's axes run -32768 ... 32767; the seam's 0 ... 65535.
uint32_t AxisValue(Sint16 v) { return static_cast<uint32_t>(static_cast<int32_t>(v) + 32768); }

// Buttons 1 to 4 of a game controller, by their place on the pad.
constexpr SDL_GameControllerButton kPadButtons[] = {
    SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X,
    SDL_CONTROLLER_BUTTON_Y};

// A direction pad pushed one way takes the axis to that end; otherwise the stick's value counts.
uint32_t WithPad(uint32_t axis, bool low, bool high) { return low ? 0 : high ? 65535 : axis; }

}  // namespace

struct SdlPlatform::State {
  explicit State(LabelFace& labels) : painter(labels) {}

  bool videoStarted = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // Without a GPU the picture is scaled here straight into the window's own surface, which the
  // renderer draws the menu and notices on and SDL shows (through shared memory on X11): a frame
  // costs the scaling and the display's copy, with no texture copied between them. The surface
  // keeps what was drawn, so a change needs only its own rows drawn again.
  SDL_Surface* surface = nullptr;  // the window's, drawn in; null with a GPU renderer
  int surfaceWidth = 0, surfaceHeight = 0;
  PictureScaler scaler;
  int dirtyTop = 0, dirtyBottom = 0;    // the picture's rows changed since they were last drawn
  SDL_Texture* texture = nullptr;       // a GPU renderer's picture, widened to XRGB8888
  SDL_Texture* sharpTexture = nullptr;  // the picture at a whole step, for the sharp filter
  int sharpSteps = 0;
  WindowPicture picture;
  FramePacer pacer;
  WindowPicture::Rect heldRect;  // the changes held for the next refresh
  std::deque<Message> messages;
  AsyncKeys keys;
  SDL_GameController* controller = nullptr;
  SDL_Joystick* joystick = nullptr;  // used only when the device is no game controller
  SDL_JoystickID stickId = -1;
  uint32_t buttonsPressed = 0;  // buttons 1 to 4 pressed since the last reading
  MenuBar menuBar;
  SdlMenuPainter painter;
  bool menuShown = false;
  bool shown = false;
  bool fullScreen = false;
  WindowScale scale;
  bool resizeOnLeave = false;  // the scale was set in full screen
  bool altDown = false;
  bool altAlone = false;   // no other key since Alt went down
  bool menuPress = false;  // the button went down on the menu: its release is the menu's too
  std::string notice;      // shown over the picture until noticeUntil
  uint32_t noticeUntil = 0;
  WindowLayout layout;
  bool drawn = false;        // a whole render since the surface was made
  WindowLayout drawnLayout;  // the layout of that render
  SdlAudio audio;
  static constexpr uint32_t kPumpMs = 4;
  bool pumped = false;
  uint32_t lastPump = 0;  // SDL_GetTicks of the last look at the display's events
  int displayFd = -1;     // the X connection that waits sleep on; -1: SDL's own wait
  // SDL holds nothing the server sent and has nothing left to send it, so a sleep on the
  // connection sees whatever comes next. Drawing and window calls talk to the server, and what
  // they read on the way stays in SDL's hands.
  bool quiet = false;
  // SDL also does timed work of its own when it looks (focus changes it holds back a moment, the
  // screen saver): it looks at least this often even while nothing comes.
  static constexpr uint32_t kSdlPumpMs = 250;
  uint32_t lastSdlPump = 0;
  static constexpr uint32_t kStickLookMs = 250;  // without a stick open, how often to look for one
  uint32_t lastStickLook = 0;

  void Post(MessageId id, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    messages.push_back(Message{id, x, y, value});
  }
  void PostCommand(int id) {
    if (id > 0) Post(MessageId::Command, 0, 0, id);
  }
  // A software renderer on the window's surface as it is now; false when it cannot be made.
  bool OpenSurface();
  // The renderer can draw: a surface renderer is made again when the window's surface changed.
  bool RendererCurrent();
  // The window's drawable size.
  void OutputSize(int& width, int& height) const;
  void Relayout();
  // A point of the window in drawable pixels and in the menu's coordinates.
  struct Pointer {
    double px = 0, py = 0;
    int mx = 0, my = 0;
  };
  Pointer PointerAt(int x, int y) const;
  // True when the pointer belongs to the menu: it is in use, or the point is on it.
  bool MenuTakes(const Pointer& p) const;
  bool MenuKey(const SDL_Keysym& key);
  void ResizeToScale();
  void Render();
  // Where the picture's shown rows go in the window.
  SDL_Rect PictureTarget() const;
  void ClearAroundPicture();
  // The texture into the picture's place in the window, under the renderer's clip, through the
  // filter's steps.
  void CopyPicture();
  // The picture at a whole step of steps, drawn anew; null when the renderer cannot.
  SDL_Texture* SharpPicture(int steps);
  // The picture's changed rows, widened and scaled, into the surface at their place.
  void DrawInSurface();
  // Shows the window's drawing, only the area where it is given.
  void Show(const SDL_Rect* area);
  // Draws the picture's changed rectangle again, or everything where that is not enough.
  void RenderChanged(const WindowPicture::Rect& changed);
  // The changed rectangle of the picture into the texture.
  void Upload(const WindowPicture::Rect& changed);
  // Shows the changes held for their refresh.
  void ShowHeld();
  // Shows the held changes once their refresh has come.
  void ShowHeldWhenDue();
  // SDL_GetTicks' deadline, earlier when a held change falls due before it.
  uint32_t DeadlineWithHeld(uint32_t deadlineMs);
  void Pump();
  // SDL's own look at the display and the devices.
  void PumpSdl(uint32_t now);
  // Translates the events SDL holds.
  void TakeEvents();
  void WaitDisplay(uint32_t deadlineMs);
  void Translate(const SDL_Event& event);
  // A pointer message at the picture pixel under the point.
  void PostPointer(MessageId id, const Pointer& p);
  void TranslateMotion(const SDL_MouseMotionEvent& motion);
  void TranslateButtonDown(const SDL_MouseButtonEvent& button);
  void TranslateButtonUp(const SDL_MouseButtonEvent& button);
  void TranslateWheel(const SDL_MouseWheelEvent& wheel);
  void TranslateKey(const SDL_KeyboardEvent& event);
  void TranslateWindow(const SDL_WindowEvent& event);
  // Sticks coming and going and their button presses; other events are left alone.
  void TranslateStick(const SDL_Event& event);
  void OpenStick(int index);
  void CloseStick();
};

bool SdlPlatform::State::OpenSurface() {
  SDL_Surface* now = SDL_GetWindowSurface(window);
  // The scaler writes XRGB8888; a display of another depth takes the renderer's way.
  SDL_Renderer* made = now != nullptr && now->format->format == SDL_PIXELFORMAT_RGB888
                           ? SDL_CreateSoftwareRenderer(now)
                           : nullptr;
  // The labels belong to the renderer they were made on.
  painter.Reset();
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = made;
  surface = made != nullptr ? now : nullptr;
  if (surface == nullptr) return false;
  surfaceWidth = now->w;
  surfaceHeight = now->h;
  drawn = false;
  return true;
}

bool SdlPlatform::State::RendererCurrent() {
  if (surface == nullptr) return renderer != nullptr;
  // A resize frees the old surface: the renderer on it is not to be used again.
  SDL_Surface* now = SDL_GetWindowSurface(window);
  if (now == surface && now->w == surfaceWidth && now->h == surfaceHeight) return true;
  return OpenSurface();
}

void SdlPlatform::State::OutputSize(int& width, int& height) const {
  width = kWidth;
  height = kHeight + MenuBar::kHeight;
  if (surface != nullptr) {
    SDL_GetWindowSizeInPixels(window, &width, &height);
  } else if (renderer != nullptr) {
    SDL_GetRendererOutputSize(renderer, &width, &height);
  }
}

void SdlPlatform::State::Relayout() {
  int width = 0;
  int height = 0;
  OutputSize(width, height);
  layout =
      WindowLayout::Compute(width, height, fullScreen, menuShown, MenuBar::kHeight, scale.free);
  menuBar.SetArea(layout.menuWidth, layout.menuHeight);
}

SdlPlatform::State::Pointer SdlPlatform::State::PointerAt(int x, int y) const {
  int windowW = 1;
  int windowH = 1;
  int outW = 1;
  int outH = 1;
  if (window != nullptr) SDL_GetWindowSize(window, &windowW, &windowH);
  OutputSize(outW, outH);
  Pointer p;
  p.px = (x + 0.5) * outW / std::max(windowW, 1);
  p.py = (y + 0.5) * outH / std::max(windowH, 1);
  layout.ToMenu(p.px, p.py, p.mx, p.my);
  return p;
}

bool SdlPlatform::State::MenuTakes(const Pointer& p) const {
  return menuShown && (menuBar.Active() || menuBar.Covers(p.mx, p.my));
}

// The microseconds of SDL's high-resolution counter.
uint64_t NowUs() {
  static const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t count = SDL_GetPerformanceCounter();
  return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
}

void SdlPlatform::State::Render() {
  if (!RendererCurrent()) return;
  Relayout();
  ClearAroundPicture();
  dirtyTop = 0;
  dirtyBottom = kHeight;
  CopyPicture();
  if (!notice.empty()) painter.DrawNote(renderer, layout, notice);
  if (menuShown) painter.Draw(renderer, menuBar, layout, layout.menuWidth);
  Show(nullptr);
  drawn = true;
  drawnLayout = layout;
  pacer.Shown(NowUs());
}

SDL_Rect SdlPlatform::State::PictureTarget() const {
  // Under a shown strip in full screen the client area starts lower: its bottom rows fall off.
  const int top = layout.pictureY + static_cast<int>(std::lround(layout.clientTop * layout.scale));
  return {layout.pictureX, top, layout.pictureWidth, layout.pictureY + layout.pictureHeight - top};
}

// The picture covers its place: only the rest is cleared, which at large sizes spares most of a
// frame's writes.
void SdlPlatform::State::ClearAroundPicture() {
  int w = 0;
  int h = 0;
  OutputSize(w, h);
  const SDL_Rect t = PictureTarget();
  const SDL_Rect bars[4] = {{0, 0, w, t.y},
                            {0, t.y + t.h, w, h - t.y - t.h},
                            {0, t.y, t.x, t.h},
                            {t.x + t.w, t.y, w - t.x - t.w, t.h}};
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer, &bar);
  }
}

void SdlPlatform::State::CopyPicture() {
  if (surface != nullptr) {
    DrawInSurface();
    return;
  }
  const int hidden = layout.clientTop;
  const SDL_Rect target = PictureTarget();
  const ScalingSteps steps = StepsOf(scale.filter, layout.scale);
  SDL_Texture* from = steps.whole > 1 ? SharpPicture(steps.whole) : nullptr;
  const int step = from != nullptr ? steps.whole : 1;
  if (from == nullptr) from = texture;
  SDL_SetTextureScaleMode(from, steps.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  const SDL_Rect source{0, 0, kWidth * step, (kHeight - hidden) * step};
  SDL_RenderCopy(renderer, from, &source, &target);
}

SDL_Texture* SdlPlatform::State::SharpPicture(int steps) {
  if (sharpTexture == nullptr || sharpSteps != steps) {
    if (sharpTexture != nullptr) SDL_DestroyTexture(sharpTexture);
    sharpTexture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_TARGET,
                                     kWidth * steps, kHeight * steps);
    sharpSteps = steps;
  }
  if (sharpTexture == nullptr || SDL_SetRenderTarget(renderer, sharpTexture) != 0) return nullptr;
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  return sharpTexture;
}

void SdlPlatform::State::DrawInSurface() {
  const int rows = kHeight - layout.clientTop;
  const int first = dirtyTop;
  const int end = std::min(dirtyBottom, rows);
  dirtyTop = dirtyBottom = 0;
  const SDL_Rect t = PictureTarget();
  if (t.x < 0 || t.y < 0 || t.w <= 0 || t.h <= 0 || t.x + t.w > surface->w ||
      t.y + t.h > surface->h || SDL_LockSurface(surface) != 0) {
    return;
  }
  SDL_RenderFlush(renderer);  // what the renderer holds lies under the picture
  const int pitch = surface->pitch;
  uint8_t* out = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(t.y) * pitch +
                 static_cast<ptrdiff_t>(t.x) * 4;
  const uint16_t* from = picture.Pixels().data();
  if (t.w == kWidth && t.h == rows) {
    // At 1x the picture is widened straight into its place.
    for (int row = first; row < end; ++row) {
      WidenRow(from + row * kWidth, reinterpret_cast<uint32_t*>(out + row * pitch), kWidth);
    }
  } else {
    const bool all = scaler.SetUp(kWidth, rows, t.w, t.h, scale.filter);
    scaler.Scale(from, kWidth, all ? 0 : first, all ? rows : end, out, pitch);
  }
  SDL_UnlockSurface(surface);
}

void SdlPlatform::State::Show(const SDL_Rect* area) {
  if (surface != nullptr) {
    SDL_RenderFlush(renderer);
    if (area != nullptr) {
      SDL_UpdateWindowSurfaceRects(window, area, 1);
    } else {
      SDL_UpdateWindowSurface(window);
    }
  } else {
    SDL_RenderPresent(renderer);
  }
  quiet = false;
}

void SdlPlatform::State::Upload(const WindowPicture::Rect& changed) {
  if (surface != nullptr) {
    dirtyTop = dirtyBottom > dirtyTop ? std::min(dirtyTop, changed.y) : changed.y;
    dirtyBottom = std::max(dirtyBottom, changed.y + changed.h);
    return;
  }
  const SDL_Rect rect{changed.x, changed.y, changed.w, changed.h};
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, &rect, &pixels, &pitch) != 0) return;
  const uint16_t* from = picture.Pixels().data() + changed.y * kWidth + changed.x;
  auto* to = static_cast<uint8_t*>(pixels);
  for (int row = 0; row < changed.h; ++row) {
    WidenRow(from + row * kWidth, reinterpret_cast<uint32_t*>(to + row * pitch), changed.w);
  }
  SDL_UnlockTexture(texture);
}

void SdlPlatform::State::ShowHeld() {
  RenderChanged(heldRect);
  pacer.Shown(NowUs());
}

void SdlPlatform::State::ShowHeldWhenDue() {
  if (pacer.HeldDue(NowUs())) ShowHeld();
}

uint32_t SdlPlatform::State::DeadlineWithHeld(uint32_t deadlineMs) {
  if (!pacer.Held()) return deadlineMs;
  const uint32_t dueMs = SDL_GetTicks() + pacer.WaitMs(NowUs());
  return static_cast<int32_t>(dueMs - deadlineMs) < 0 ? dueMs : deadlineMs;
}

// Where the window's surface keeps what was drawn and nothing else has changed; with no drop-down
// open over the picture. At whole steps each picture pixel covers whole window pixels of its own;
// between them a filtered window pixel reaches one picture pixel beyond the change each way. The
// changed rows are drawn again, and only the window's pixels they changed are shown.
void SdlPlatform::State::RenderChanged(const WindowPicture::Rect& changed) {
  if (!RendererCurrent()) return;
  Relayout();
  if (surface == nullptr || !drawn || layout != drawnLayout || !notice.empty() ||
      menuBar.Active()) {
    Render();
    return;
  }
  const bool whole = layout.scale == std::floor(layout.scale);
  const int hidden = layout.clientTop;
  const int rows = std::min(changed.y + changed.h, kHeight - hidden) - changed.y;
  if (rows <= 0) return;  // the change lies under the strip's hidden rows
  const SDL_Rect target = PictureTarget();
  const double sx = static_cast<double>(target.w) / kWidth;
  const double sy = static_cast<double>(target.h) / (kHeight - hidden);
  const int reach = whole ? 0 : 1;
  const auto low = [](int from, int at, double s) {
    return from + static_cast<int>(std::floor(at * s));
  };
  const auto high = [](int from, int at, double s) {
    return from + static_cast<int>(std::ceil(at * s));
  };
  const int left = std::max(low(target.x, changed.x - reach, sx), target.x);
  const int right =
      std::min(high(target.x, changed.x + changed.w + reach, sx), target.x + target.w);
  const int top = std::max(low(target.y, changed.y - reach, sy), target.y);
  const int bottom = std::min(high(target.y, changed.y + rows + reach, sy), target.y + target.h);
  const SDL_Rect shown{left, top, right - left, bottom - top};
  DrawInSurface();
  Show(&shown);
}

void SdlPlatform::State::Pump() {
  // Each look at the display's connection costs several system calls, and a tick asks for every
  // key: a few milliseconds apart is fresh enough. Events SDL already holds are taken at once.
  const uint32_t now = SDL_GetTicks();
  if (!pumped || now - lastPump >= kPumpMs) PumpSdl(now);
  TakeEvents();
  if (!notice.empty() && static_cast<int32_t>(now - noticeUntil) >= 0) {
    notice.clear();
    Render();
  }
  ShowHeldWhenDue();
  // While the player uses the menu the game waits, as it does under a desktop's modal menu; a
  // stop signal ends the wait so that the game can close.
  SDL_Event event;
  while (menuBar.Active() && window != nullptr && !StopSignalPending()) {
    if (SDL_WaitEventTimeout(&event, 100) != 0) Translate(event);
  }
}

void SdlPlatform::State::PumpSdl(uint32_t now) {
  SDL_PumpEvents();
  quiet = true;
  pumped = true;
  lastPump = now;
  lastSdlPump = now;
}

void SdlPlatform::State::TakeEvents() {
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
    Translate(event);
  }
}

// SDL's own wait looks at the connection several times around its sleep. Once SDL has taken in
// all the server sent, a sleep on the connection needs no look before it, and one that times out
// brings nothing: an idle frame costs one sleep.
void SdlPlatform::State::WaitDisplay(uint32_t deadlineMs) {
  for (;;) {
    const uint32_t now = SDL_GetTicks();
    if (!quiet || now - lastSdlPump >= kSdlPumpMs) PumpSdl(now);
    TakeEvents();
    if (!messages.empty()) return;
    if (!quiet) continue;  // what the events drew talked to the server: look again first
    const auto left = static_cast<int32_t>(deadlineMs - SDL_GetTicks());
    if (left <= 0) return;
    const int ready = WaitReadable(displayFd, left);
    if (ready > 0) {
      quiet = false;
      continue;
    }
    // Nothing came while it slept; a signal is the caller's to look at; a descriptor that fails
    // leaves the waits to SDL from now on.
    if (ready == 0) lastPump = SDL_GetTicks();
    if (ready < 0 && errno != EINTR) displayFd = -1;
    return;
  }
}

bool SdlPlatform::State::MenuKey(const SDL_Keysym& key) {
  const SDL_Keycode code = key.sym;
  const bool letter = (code >= SDLK_a && code <= SDLK_z) || (code >= SDLK_0 && code <= SDLK_9);
  if (letter && (altDown || menuBar.Active())) {
    int command = 0;
    const bool found = menuBar.PressAccessKey(static_cast<char>(code), command);
    PostCommand(command);
    Render();
    if (found) return true;
  }
  if (!menuBar.Active()) return false;
  if (const std::optional<MenuBar::Key> menuKey = MenuKeyOf(code)) {
    PostCommand(menuBar.PressKey(*menuKey));
    Render();
  }
  return true;  // the game does not see keys meant for the menu
}

void SdlPlatform::State::ResizeToScale() {
  if (window == nullptr) return;
  SDL_Rect usable{0, 0, 1920, 1080};
  (void)SDL_GetDisplayUsableBounds(std::max(SDL_GetWindowDisplayIndex(window), 0), &usable);
  const int fits =
      static_cast<int>(std::min(usable.w / kWidth, usable.h / (kHeight + MenuBar::kHeight)));
  if (scale.steps == 0) {
    scale.steps =
        WindowLayout::FittingSteps(usable.w, usable.h, kWidth, kHeight + MenuBar::kHeight, 0, 0);
  }
  scale.steps = std::clamp(scale.steps, 1, std::max(fits, 1));
  // In full screen the window takes its size when it leaves.
  resizeOnLeave = fullScreen;
  if (fullScreen) return;
  SDL_SetWindowSize(window, kWidth * scale.steps, (kHeight + MenuBar::kHeight) * scale.steps);
  SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  Render();
}

void SdlPlatform::State::PostPointer(MessageId id, const Pointer& p) {
  int x = 0;
  int y = 0;
  layout.ToClient(p.px, p.py, x, y);
  Post(id, x, y);
}

void SdlPlatform::State::TranslateMotion(const SDL_MouseMotionEvent& motion) {
  const Pointer p = PointerAt(motion.x, motion.y);
  if (MenuTakes(p)) {
    menuBar.PointerMove(p.mx, p.my);
    Render();
    return;
  }
  PostPointer(MessageId::MouseMove, p);
}

void SdlPlatform::State::TranslateButtonDown(const SDL_MouseButtonEvent& button) {
  const Pointer p = PointerAt(button.x, button.y);
  if (!MenuTakes(p)) {
    if (button.button == SDL_BUTTON_LEFT) PostPointer(MessageId::LeftButtonDown, p);
    return;
  }
  menuPress = true;
  if (button.button == SDL_BUTTON_LEFT) menuBar.PointerDown(p.mx, p.my);
  Render();
}

void SdlPlatform::State::TranslateButtonUp(const SDL_MouseButtonEvent& button) {
  const Pointer p = PointerAt(button.x, button.y);
  if (menuPress || MenuTakes(p)) {
    menuPress = false;
    if (button.button == SDL_BUTTON_LEFT) PostCommand(menuBar.PointerUp(p.mx, p.my));
    Render();
    return;
  }
  if (button.button == SDL_BUTTON_LEFT) {
    PostPointer(MessageId::LeftButtonUp, p);
  } else if (button.button == SDL_BUTTON_RIGHT) {
    PostPointer(MessageId::RightButtonUp, p);
  } else if (button.button == SDL_BUTTON_MIDDLE) {
    PostPointer(MessageId::MiddleButtonUp, p);
  }
}

void SdlPlatform::State::TranslateWheel(const SDL_MouseWheelEvent& wheel) {
  if (menuBar.Active()) return;
  int notches = wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -wheel.y : wheel.y;
  notches = std::clamp(notches, -273, 273);  // the delta stays a signed 16-bit value
  if (notches != 0) Post(MessageId::Wheel, 0, 0, notches * 120);
}

void SdlPlatform::State::TranslateKey(const SDL_KeyboardEvent& event) {
  const SDL_Keycode code = event.keysym.sym;
  // Alt pressed and released alone takes the keyboard to the menu bar, or back.
  if (code == SDLK_LALT || code == SDLK_RALT) {
    if (event.type == SDL_KEYDOWN && event.repeat == 0) {
      altDown = true;
      altAlone = true;
    } else if (event.type == SDL_KEYUP) {
      if (altDown && altAlone && menuShown) {
        menuBar.ToggleKeyboard();
        Render();
      }
      altDown = false;
    }
    return;
  }
  if (event.type == SDL_KEYDOWN) {
    altAlone = false;
    if (menuShown && MenuKey(event.keysym)) return;
  }
  const std::optional<Key> key = KeyOf(code);
  if (!key) return;
  if (event.type == SDL_KEYUP) {
    keys.Release(*key);
    return;
  }
  keys.Press(*key, true);
  // F1 and Shift+F5 act once per press; the page keys repeat while held.
  if (PostedAsKeyDown(*key) &&
      (event.repeat == 0 || *key == Key::PageUp || *key == Key::PageDown)) {
    Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(*key));
  }
}

void SdlPlatform::State::TranslateWindow(const SDL_WindowEvent& event) {
  switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: Post(MessageId::Activate, 0, 0, 1); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      menuBar.Close();
      altDown = false;
      Post(MessageId::Activate, 0, 0, 0);
      Render();
      break;
    case SDL_WINDOWEVENT_CLOSE:
      menuBar.Close();
      Post(MessageId::Close);
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      // Drawn again at once from the kept picture, since presenting the same picture draws
      // nothing; the game still gets its Paint.
      Render();
      Post(MessageId::Paint);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // The steps the window returns to, and the ones written to the settings.
      if (!fullScreen) {
        const double fit = std::min(event.data1 / double{kWidth},
                                    event.data2 / double{kHeight + MenuBar::kHeight});
        scale.steps = std::max(1, static_cast<int>(std::floor(fit)));
      }
      Render();
      break;
    default: break;
  }
}

void SdlPlatform::State::TranslateStick(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_JOYDEVICEADDED:
      if (controller == nullptr && joystick == nullptr) OpenStick(event.jdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_JOYDEVICEREMOVED:
      if (event.jdevice.which == stickId) CloseStick();
      break;
    // A press shorter than a frame still reaches the next reading.
    case SDL_CONTROLLERBUTTONDOWN:
      if (event.cbutton.which == stickId && controller != nullptr) {
        for (int b = 0; b < 4; ++b) {
          if (event.cbutton.button == kPadButtons[b]) buttonsPressed |= 1u << b;
        }
      }
      break;
    case SDL_JOYBUTTONDOWN:
      if (event.jbutton.which == stickId && joystick != nullptr && event.jbutton.button < 4) {
        buttonsPressed |= 1u << event.jbutton.button;
      }
      break;
    default: break;
  }
}

void SdlPlatform::State::Translate(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEMOTION: TranslateMotion(event.motion); break;
    case SDL_MOUSEBUTTONDOWN: TranslateButtonDown(event.button); break;
    case SDL_MOUSEBUTTONUP: TranslateButtonUp(event.button); break;
    case SDL_MOUSEWHEEL: TranslateWheel(event.wheel); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: TranslateKey(event.key); break;
    case SDL_WINDOWEVENT: TranslateWindow(event.window); break;
    default: TranslateStick(event); break;
  }
}

void SdlPlatform::State::OpenStick(int index) {
  if (SDL_IsGameController(index) == SDL_TRUE) {
    controller = SDL_GameControllerOpen(index);
    if (controller != nullptr) {
      stickId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
      return;
    }
  }
  joystick = SDL_JoystickOpen(index);
  if (joystick != nullptr) stickId = SDL_JoystickInstanceID(joystick);
}

void SdlPlatform::State::CloseStick() {
  if (controller != nullptr) SDL_GameControllerClose(controller);
  if (joystick != nullptr) SDL_JoystickClose(joystick);
  controller = nullptr;
  joystick = nullptr;
  stickId = -1;
  buttonsPressed = 0;
}

SdlPlatform::SdlPlatform(LabelFace& labels) : state_(std::make_unique<State>(labels)) {}

SdlPlatform::~SdlPlatform() {
  state_->audio.Close();
  state_->CloseStick();
  DestroyMainWindow();
  CloseSpeechDispatcher();
  if (state_->videoStarted) SDL_Quit();
}

bool SdlPlatform::Open(std::string& error) {
  // Signals keep their usual meaning, and closing the window is the engine's Close message.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");  // ReadJoystick updates them
  // A 640x480 picture needs no GPU: the software renderer starts in a millisecond where a GL
  // context takes a hundred or more. SDL_RENDER_DRIVER in the environment still chooses another.
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // Renderers that can wait for the display's refresh do; the others are paced by the clock.
  if (PacingWanted()) SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "1", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
    error = std::string("cannot start the display: ") + SDL_GetError();
    return false;
  }
  state_->videoStarted = true;
  return true;
}

bool SdlPlatform::AddControllerMappings(const std::string& pathUtf8, std::string& error) {
  std::error_code missing;
  if (!std::filesystem::is_regular_file(Utf8Path(pathUtf8), missing)) return true;
  if (SDL_GameControllerAddMappingsFromFile(pathUtf8.c_str()) < 0) {
    error = "cannot read the controller mappings of " + pathUtf8 + ": " + SDL_GetError();
    return false;
  }
  return true;
}

// --- window --------------------------------------------------------------------------------------

bool SdlPlatform::CreateMainWindow(const std::string& titleUtf8) {
  State& s = *state_;
  s.window = SDL_CreateWindow(titleUtf8.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              kWidth, kHeight + MenuBar::kHeight,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (s.window == nullptr) return false;
  SDL_SetWindowMinimumSize(s.window, kWidth / 4, (kHeight + MenuBar::kHeight) / 4);
  // The software renderer is the window's surface drawn in here; another renderer chosen in the
  // environment, or a display the surface cannot serve, gets a texture.
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  const bool software = driver != nullptr && SDL_strcasecmp(driver, "software") == 0;
  if (!software) s.renderer = SDL_CreateRenderer(s.window, -1, 0);
  if (s.renderer == nullptr && !s.OpenSurface()) {
    s.renderer = SDL_CreateRenderer(s.window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (s.renderer != nullptr && s.surface == nullptr) {
    s.texture = SDL_CreateTexture(s.renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                  kWidth, kHeight);
  }
  if (s.surface == nullptr && s.texture == nullptr) {
    DestroyMainWindow();
    return false;
  }
  s.displayFd = DisplayConnection(s.window);
  s.quiet = false;
  s.drawn = false;
  s.Upload({0, 0, kWidth, kHeight});
  SDL_DisplayMode mode{};
  const int refresh = SDL_GetWindowDisplayMode(s.window, &mode) == 0 ? mode.refresh_rate : 0;
  s.pacer.Start(refresh, PacingWanted());
  return true;
}

void SdlPlatform::SetWindowTitle(const std::string& titleUtf8) {
  if (state_->window != nullptr) SDL_SetWindowTitle(state_->window, titleUtf8.c_str());
  state_->quiet = false;
}

void SdlPlatform::ShowMainWindow() {
  if (state_->window == nullptr) return;
  state_->shown = true;
  SDL_ShowWindow(state_->window);
  SDL_RaiseWindow(state_->window);
  state_->Render();
}

void SdlPlatform::DestroyMainWindow() {
  State& s = *state_;
  s.painter.Reset();
  s.menuBar.Close();
  s.shown = false;
  if (s.sharpTexture != nullptr) SDL_DestroyTexture(s.sharpTexture);
  s.sharpTexture = nullptr;
  if (s.texture != nullptr) SDL_DestroyTexture(s.texture);
  if (s.renderer != nullptr) SDL_DestroyRenderer(s.renderer);
  if (s.window != nullptr) SDL_DestroyWindow(s.window);
  s.texture = nullptr;
  s.renderer = nullptr;
  s.surface = nullptr;
  s.window = nullptr;
  s.displayFd = -1;
}

void SdlPlatform::Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h,
                          int dstX, int dstY) {
  State& s = *state_;
  if (s.renderer == nullptr) return;
  const WindowPicture::Rect changed = s.picture.Copy(pixels, pitch, srcX, srcY, w, h, dstX, dstY);
  if (changed.w <= 0 || changed.h <= 0) return;
  s.Upload(changed);
  s.heldRect = s.pacer.Held() ? WindowPicture::Union(s.heldRect, changed) : changed;
  if (s.pacer.Hold(NowUs())) return;
  if (const uint32_t wait = s.pacer.WaitMs(NowUs())) SDL_Delay(wait);
  s.ShowHeld();
}

// --- messages and input --------------------------------------------------------------------------

bool SdlPlatform::HasMessage() {
  state_->Pump();
  return !state_->messages.empty();
}

bool SdlPlatform::TakeMessage(Message& out) {
  state_->Pump();
  if (state_->messages.empty()) return false;
  out = state_->messages.front();
  state_->messages.pop_front();
  return true;
}

void SdlPlatform::PostQuit(int code) { state_->Post(MessageId::Quit, 0, 0, code); }

// Events that bring no message (keys, the menu's own pointer moves) are taken in and the wait
// goes on.
void SdlPlatform::WaitMessage(uint32_t deadlineMs) {
  State& s = *state_;
  deadlineMs = s.DeadlineWithHeld(deadlineMs);
  if (s.displayFd >= 0) {
    s.WaitDisplay(deadlineMs);
    s.ShowHeldWhenDue();
    return;
  }
  s.Pump();
  while (s.messages.empty()) {
    const auto left = static_cast<int32_t>(deadlineMs - SDL_GetTicks());
    if (left <= 0) break;
    SDL_Event event;
    const int got = SDL_WaitEventTimeout(&event, left);
    s.lastPump = SDL_GetTicks();  // the wait looked at the display last
    if (got == 0) break;
    s.Translate(event);
  }
  s.ShowHeldWhenDue();
}

int SdlPlatform::AsyncKeyState(Key key) {
  state_->Pump();
  return state_->keys.Query(key);
}

bool SdlPlatform::ReadJoystick(JoystickReading& out) {
  State& s = *state_;
  // SDL updates the sticks only here: otherwise every look at the events would read the device
  // monitor too, and with a stick connected SDL's event wait would poll every millisecond.
  const uint32_t now = SDL_GetTicks();
  const bool open = s.controller != nullptr || s.joystick != nullptr;
  const bool look = !open && now - s.lastStickLook >= s.kStickLookMs;
  if (open || look) SDL_JoystickUpdate();
  if (look) s.lastStickLook = now;
  s.Pump();  // device changes and button presses first
  if (s.controller == nullptr && s.joystick == nullptr) {
    if (look && SDL_NumJoysticks() > 0) s.OpenStick(0);
    if (s.controller == nullptr && s.joystick == nullptr) return false;
  }
  out.buttons = s.buttonsPressed;
  s.buttonsPressed = 0;
  if (s.controller != nullptr) {
    SDL_GameController* pad = s.controller;
    const auto held = [pad](SDL_GameControllerButton b) {
      return SDL_GameControllerGetButton(pad, b) != 0;
    };
    out.x = WithPad(AxisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                    held(SDL_CONTROLLER_BUTTON_DPAD_LEFT), held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    out.y = WithPad(AxisValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)),
                    held(SDL_CONTROLLER_BUTTON_DPAD_UP), held(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    for (int b = 0; b < 4; ++b) {
      if (held(kPadButtons[b])) out.buttons |= 1u << b;
    }
    return true;
  }
  SDL_Joystick* stick = s.joystick;
  const Uint8 hat = SDL_JoystickNumHats(stick) > 0 ? SDL_JoystickGetHat(stick, 0) : 0;
  out.x = WithPad(AxisValue(SDL_JoystickNumAxes(stick) > 0 ? SDL_JoystickGetAxis(stick, 0) : 0),
                  (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0);
  out.y = WithPad(AxisValue(SDL_JoystickNumAxes(stick) > 1 ? SDL_JoystickGetAxis(stick, 1) : 0),
                  (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
  for (int b = 0; b < 4 && b < SDL_JoystickNumButtons(stick); ++b) {
    if (SDL_JoystickGetButton(stick, b) != 0) out.buttons |= 1u << b;
  }
  return true;
}

uint32_t SdlPlatform::NowMs() { return SDL_GetTicks(); }

void SdlPlatform::SleepMs(uint32_t ms) { SDL_Delay(ms); }

// --- dialogs -------------------------------------------------------------------------------------

void SdlPlatform::SetClipboardText(const std::string& textUtf8) {
  (void)SDL_SetClipboardText(textUtf8.c_str());
  (void)SDL_SetPrimarySelectionText(textUtf8.c_str());  // X11's middle-click paste
}

void SdlPlatform::Speak(const std::string& textUtf8, const std::string& language) {
  SpeakThroughDispatcher(textUtf8, language);
}

bool SdlPlatform::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                                 MessageBoxKind kind) {
  // The box waits over the picture as it stands, a change held for its refresh included.
  if (state_->pacer.Held()) state_->ShowHeld();
  const SDL_MessageBoxButtonData okCancel[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "キャンセル"},
  };
  const SDL_MessageBoxButtonData ok[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 1, "OK"},
  };
  const bool withCancel = kind == MessageBoxKind::OkCancel;
  const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT,
                                state_->window,
                                captionUtf8.c_str(),
                                textUtf8.c_str(),
                                withCancel ? 2 : 1,
                                withCancel ? okCancel : ok,
                                nullptr};
  int answer = 0;
  state_->quiet = false;
  // A box that cannot be shown answers OK, so that closing the window still works; the text goes
  // to stderr so that it is not lost (X11 draws the box with the server's core fonts).
  if (SDL_ShowMessageBox(&data, &answer) != 0) {
    std::fprintf(stderr, "qvplay: the message box could not be shown (%s), taken as OK: %s\n",
                 SDL_GetError(), textUtf8.c_str());
    return true;
  }
  return answer == 1;
}

// --- menu and display modes ----------------------------------------------------------------------

bool SdlPlatform::ShowBoxWithoutWindow(const std::string& textUtf8,
                                       const std::string& captionUtf8) {
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, captionUtf8.c_str(), textUtf8.c_str(),
                                  nullptr) == 0;
}

void SdlPlatform::ShowNotice(const std::string& textUtf8, uint32_t ms) {
  state_->notice = textUtf8;
  state_->noticeUntil = SDL_GetTicks() + ms;
  if (state_->shown) state_->Render();
}

void SdlPlatform::SetMenuBar(const std::vector<MenuItem>& items) {
  state_->menuBar.SetItems(items);
  state_->Render();
}

void SdlPlatform::ShowMenuBar(bool shown) {
  State& s = *state_;
  if (shown != s.menuShown && s.shown) s.Post(MessageId::Paint);
  s.menuShown = shown;
  if (!shown) s.menuBar.Close();
  s.Render();
}

void SdlPlatform::CheckMenuItem(int id, bool checked) {
  state_->menuBar.SetChecked(id, checked);
  state_->Render();
}

bool SdlPlatform::IsMenuItemChecked(int id) { return state_->menuBar.IsChecked(id); }

void SdlPlatform::EnableMenuItem(int id, bool enabled) {
  state_->menuBar.SetEnabled(id, enabled);
  state_->Render();
}

int SdlPlatform::MenuBarHeight() { return MenuBar::kHeight; }

void SdlPlatform::DesktopSize(int& width, int& height) {
  SDL_DisplayMode mode;
  if (SDL_GetDesktopDisplayMode(0, &mode) != 0) {
    // Large enough for the window with its menu bar.
    width = 1920;
    height = 1080;
    return;
  }
  width = mode.w;
  height = mode.h;
}

bool SdlPlatform::EnterFullScreen() {
  State& s = *state_;
  if (s.window == nullptr) return false;
  s.menuBar.Close();
  s.fullScreen = SDL_SetWindowFullscreen(s.window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
  s.Render();
  return s.fullScreen;
}

void SdlPlatform::LeaveFullScreen() {
  State& s = *state_;
  if (s.window == nullptr) return;
  s.menuBar.Close();
  SDL_SetWindowFullscreen(s.window, 0);
  s.fullScreen = false;
  if (s.resizeOnLeave) {
    s.ResizeToScale();
  } else {
    s.Render();
  }
}

bool SdlPlatform::GetWindowScale(WindowScale& out) {
  if (state_->window == nullptr) return false;
  out = state_->scale;
  return true;
}

void SdlPlatform::SetWindowScale(const WindowScale& scale) {
  State& s = *state_;
  const bool resize = scale.steps != s.scale.steps || scale.free != s.scale.free;
  s.scale = scale;
  if (resize) {
    s.ResizeToScale();
  } else {
    s.Render();  // only the filter changed
  }
}

// --- audio ---------------------------------------------------------------------------------------

bool SdlPlatform::OpenAudio(std::function<void()> onBufferDone) {
  return state_->audio.Open(std::move(onBufferDone));
}

void SdlPlatform::QueueAudio(const int16_t* samples, size_t frames) {
  state_->audio.Queue(samples, frames);
}

void SdlPlatform::ResetAudio() { state_->audio.Reset(); }

void SdlPlatform::CloseAudio() { state_->audio.Close(); }

uint64_t SdlPlatform::AudioFramesPlayed() { return state_->audio.FramesPlayed(); }

}  // namespace qv
