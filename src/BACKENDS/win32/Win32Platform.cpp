// The Win32 backend: window class and procedure, menu bar, presenting, input, dialogs, full
// screen.
#include "BACKENDS/win32/Win32Platform.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>
#include <windowsx.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <vector>

#include "BACKENDS/common/FramePacer.h"
#include "BACKENDS/common/PictureScaler.h"
#include "BACKENDS/common/PixelWidening.h"
#include "BACKENDS/common/WindowLayout.h"
#include "BACKENDS/common/WindowPicture.h"
#include "BACKENDS/win32/SapiVoice.h"
#include "BACKENDS/win32/VirtualKeys.h"
#include "BACKENDS/win32/WaveOut.h"
#include "BACKENDS/win32/XInputPad.h"
#include "CLASS/SYSTEM/WideText.h"

namespace qv {

namespace {

constexpr int kWidth = WindowPicture::kWidth;
constexpr int kHeight = WindowPicture::kHeight;
constexpr wchar_t kClassName[] = L"vns110";
constexpr DWORD kWindowedStyle = WS_OVERLAPPEDWINDOW;
constexpr UINT_PTR kNoticeTimer = 1;

// Builds a menu level; separators are items without text.
void AppendItems(HMENU menu, const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    const std::wstring text = Utf8ToWide(item.text);
    if (!item.children.empty()) {
      HMENU popup = CreatePopupMenu();
      AppendItems(popup, item.children);
      AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup), text.c_str());
    } else if (item.text.empty()) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED),
                  static_cast<UINT_PTR>(item.id), text.c_str());
      if (item.radio) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE;
        info.fType = MFT_STRING | MFT_RADIOCHECK;
        SetMenuItemInfoW(menu, static_cast<UINT>(item.id), FALSE, &info);
      }
    }
  }
}

// Wine's X11 driver hides a window that a window manager handles by waiting, up to 2 s, for the
// manager to confirm (without a manager, always 2 s), where Windows hides it at once; a window
// whose style is no longer visible is destroyed without that wait. Only under Wine, where
// destroying such a window also takes it off the screen.
bool RunsUnderWine() {
  static const bool wine =
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
  return wine;
}

void DestroyWithoutHiding(HWND window) {
  if (RunsUnderWine()) {
    SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) & ~WS_VISIBLE);
  }
  DestroyWindow(window);
}

// The message box's button ends it: under Wine its window loses its visible style first, so that
// the box is gone and the answer back at once.
LRESULT CALLBACK MessageBoxHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    const WORD button = LOWORD(call->wParam);
    wchar_t className[8] = {};
    if (call->message == WM_COMMAND && (button == IDOK || button == IDCANCEL) &&
        GetClassNameW(call->hwnd, className, 8) > 0 && std::wstring(className) == L"#32770") {
      SetWindowLongW(call->hwnd, GWL_STYLE, GetWindowLongW(call->hwnd, GWL_STYLE) & ~WS_VISIBLE);
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// The refresh rate of the window's monitor; 0 when the system does not say.
int RefreshRate(HWND window) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof info;
  DEVMODEW mode{};
  mode.dmSize = sizeof mode;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  const wchar_t* device = GetMonitorInfoW(monitor, &info) != 0 ? info.szDevice : nullptr;
  if (EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode) == 0) return 0;
  return mode.dmDisplayFrequency > 1 ? static_cast<int>(mode.dmDisplayFrequency)
                                     : 0;  // 0, 1: the default
}

// The microseconds of the performance counter.
uint64_t NowUs() {
  static const uint64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<uint64_t>(f.QuadPart);
  }();
  LARGE_INTEGER c;
  QueryPerformanceCounter(&c);
  const auto count = static_cast<uint64_t>(c.QuadPart);
  return count / frequency * 1000000 + count % frequency * 1000000 / frequency;
}

RECT MonitorRect(HWND window, bool workArea) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  HMONITOR monitor = MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY);
  if (GetMonitorInfoW(monitor, &info) == 0) return RECT{0, 0, 1920, 1080};
  return workArea ? info.rcWork : info.rcMonitor;
}

}  // namespace

struct Win32Platform::State {
  Win32Platform* owner = nullptr;
  bool timerRaised = false;
  bool classRegistered = false;
  HWND window = nullptr;
  HMENU menu = nullptr;
  UINT wheelMessage = 0;
  WindowPicture picture;
  std::deque<Message> messages;
  bool menuShown = false;
  bool shown = false;
  bool fullScreen = false;
  WindowScale scale;
  bool resizeOnLeave = false;  // the scale was set in full screen
  RECT windowedRect{};
  WindowLayout layout;
  int barPixels = 0;  // the menu bar's height above the client area in full screen
  FramePacer pacer;
  // GDI's halftone stretch is slow and has no sharp filter: a scaled picture is widened to 32
  // bits and scaled here, and drawn without stretching.
  std::vector<uint32_t> scaled;
  PictureScaler scaler;
  WaveOut audio;
  XInputPad xinput;  // the first XInput controller, read before the winmm joystick
  VirtualKeys keys;
  std::wstring notice;  // shown over the picture until its timer ends it

  void Post(MessageId id, int32_t x = 0, int32_t y = 0, int32_t value = 0) {
    messages.push_back(Message{id, x, y, value});
  }
  void Relayout();
  void Draw(HDC dc);
  void DrawNotice(HDC dc, const RECT& picture);
  // The picture's top rows scaled to w x h into `scaled`.
  void ScalePicture(int rows, int w, int h);
  void Redraw();
  // Shows the held changes once their refresh has come.
  void ShowHeldWhenDue();
  void ResizeToScale();
  void PostPointer(MessageId id, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};

void Win32Platform::State::Relayout() {
  RECT client{0, 0, kWidth, kHeight};
  if (window != nullptr) GetClientRect(window, &client);
  const int width = client.right - client.left;
  const int height = client.bottom - client.top;
  if (!fullScreen) {
    barPixels = 0;
    layout = WindowLayout::Compute(width, height, false, false, 0, scale.free);
    return;
  }
  // In full screen the layout is the whole window's: a shown bar covers the picture's top rows.
  RECT outer{0, 0, width, height};
  if (window != nullptr) GetWindowRect(window, &outer);
  const int outerHeight = outer.bottom - outer.top;
  barPixels = menuShown ? std::max(outerHeight - height, 0) : 0;
  const double fit =
      std::min((outer.right - outer.left) / double{kWidth}, outerHeight / double{kHeight});
  const int barRows =
      menuShown ? static_cast<int>(std::lround(barPixels / std::max(fit, 0.01))) : 0;
  layout = WindowLayout::Compute(outer.right - outer.left, outerHeight, true, menuShown, barRows,
                                 scale.free);
}

void Win32Platform::State::Draw(HDC dc) {
  Relayout();
  RECT client{0, 0, 0, 0};
  GetClientRect(window, &client);
  const int hidden = std::clamp(layout.clientTop, 0, kHeight - 1);
  const int top =
      layout.pictureY + static_cast<int>(std::lround(hidden * layout.scale)) - barPixels;
  const int bottom = layout.pictureY + layout.pictureHeight - barPixels;
  const int left = layout.pictureX;
  const int right = layout.pictureX + layout.pictureWidth;
  // The black bars around the picture.
  const HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  const RECT bars[4] = {{client.left, client.top, client.right, top},
                        {client.left, bottom, client.right, client.bottom},
                        {client.left, top, left, bottom},
                        {right, top, client.right, bottom}};
  for (const RECT& bar : bars) {
    if (bar.right > bar.left && bar.bottom > bar.top) FillRect(dc, &bar, black);
  }
  const int w = right - left;
  const int h = bottom - top;
  if (w > 0 && h > 0) {
    ScalePicture(kHeight - hidden, w, h);
    // A top-down DIB of 32-bit pixels, drawn without stretching.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, left, top, w, h, 0, 0, w, h, scaled.data(), &info, DIB_RGB_COLORS, SRCCOPY);
  }
  if (!notice.empty()) DrawNotice(dc, RECT{left, top, right, bottom});
  pacer.Shown(NowUs());
}

// A line in the dialog colours along the picture's bottom edge, its middle left out when long.
void Win32Platform::State::DrawNotice(HDC dc, const RECT& picture) {
  const HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  RECT text{0, 0, 0, 0};
  DrawTextW(dc, notice.c_str(), -1, &text, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  const int padding = std::max(4, static_cast<int>(text.bottom) / 3);
  RECT box{picture.left, picture.bottom - text.bottom - 2 * padding,
           std::min(picture.right, picture.left + text.right + 2 * padding), picture.bottom};
  FillRect(dc, &box, GetSysColorBrush(COLOR_BTNFACE));
  DrawEdge(dc, &box, BDR_RAISEDOUTER, BF_RECT);
  RECT inner{box.left + padding, box.top + padding, box.right - padding, box.bottom - padding};
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  DrawTextW(dc, notice.c_str(), -1, &inner,
            DT_SINGLELINE | DT_NOPREFIX | DT_PATH_ELLIPSIS | DT_VCENTER);
  SelectObject(dc, oldFont);
}

void Win32Platform::State::ScalePicture(int rows, int w, int h) {
  scaled.resize(static_cast<size_t>(w) * h);
  if (w == kWidth && h == rows) {
    WidenRow(picture.Pixels().data(), scaled.data(), kWidth * rows);
    return;
  }
  (void)scaler.SetUp(kWidth, rows, w, h, scale.filter);
  scaler.Scale(picture.Pixels().data(), kWidth, 0, rows, reinterpret_cast<uint8_t*>(scaled.data()),
               w * 4);
}

void Win32Platform::State::ShowHeldWhenDue() {
  if (pacer.HeldDue(NowUs())) Redraw();
}

void Win32Platform::State::Redraw() {
  if (window == nullptr) return;
  HDC dc = GetDC(window);
  Draw(dc);
  ReleaseDC(window, dc);
}

void Win32Platform::State::ResizeToScale() {
  if (window == nullptr) return;
  const RECT work = MonitorRect(window, true);
  const int workW = work.right - work.left;
  const int workH = work.bottom - work.top;
  // The windowed frame, also in full screen, where the steps are chosen for leaving it.
  RECT one{0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&one, kWindowedStyle, menuShown || fullScreen ? TRUE : FALSE, 0);
  const int frameW = (one.right - one.left) - kWidth;
  const int frameH = (one.bottom - one.top) - kHeight;
  const int fits = std::min((workW - frameW) / kWidth, (workH - frameH) / kHeight);
  if (scale.steps == 0) {
    scale.steps = WindowLayout::FittingSteps(workW, workH, kWidth, kHeight, frameW, frameH);
  }
  scale.steps = std::clamp(scale.steps, 1, std::max(fits, 1));
  resizeOnLeave = fullScreen;  // in full screen the window takes its size when it leaves
  if (fullScreen) return;
  const int w = kWidth * scale.steps + frameW;
  const int h = kHeight * scale.steps + frameH;
  SetWindowPos(window, nullptr, work.left + (workW - w) / 2,
               work.top + std::max((workH - h) / 2, 0), w, h, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Platform::State::PostPointer(MessageId id, LPARAM lParam) {
  Relayout();
  int x = 0;
  int y = 0;
  layout.ToClient(GET_X_LPARAM(lParam) + 0.5, GET_Y_LPARAM(lParam) + barPixels + 0.5, x, y);
  Post(id, x, y);
}

LRESULT Win32Platform::State::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == wheelMessage && wheelMessage != 0) message = WM_MOUSEWHEEL;
  switch (message) {
    case WM_ACTIVATE:
      Post(MessageId::Activate, 0, 0, LOWORD(wParam) != WA_INACTIVE ? 1 : 0);
      return 0;
    case WM_CLOSE: Post(MessageId::Close); return 0;
    case WM_QUERYENDSESSION: return TRUE;  // the player never holds up a logoff
    case WM_ENDSESSION:
      // The system may end the process as soon as this returns: what must be kept is written
      // first, as a stop signal writes it, and the session's end is the user's, so exit code 0.
      if (wParam != FALSE) {
        const Message end{MessageId::EndSession, 0, 0, 0};
        if (!owner->HandleNow(end)) messages.push_back(end);
        // A box that was open on the window is gone with it; its loop sees so at its next message.
        PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_TIMER:
      if (wParam != kNoticeTimer) break;
      KillTimer(window, kNoticeTimer);
      notice.clear();
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      Draw(dc);
      EndPaint(window, &paint);
      Post(MessageId::Paint);
      return 0;
    }
    case WM_KEYDOWN:
      // The page keys repeat while held; the others act once per press.
      if (wParam == VK_PRIOR) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::PageUp));
      if (wParam == VK_NEXT) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::PageDown));
      if ((lParam & (1 << 30)) != 0) return 0;  // a repeat
      if (wParam == VK_F1) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::F1));
      if (wParam == VK_BACK) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::Backspace));
      if (wParam == VK_F5) {
        const bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(shift ? Key::ShiftF5 : Key::F5));
      }
      if (wParam == VK_F8) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::F8));
      if (wParam == VK_F9) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::F9));
      if (wParam == VK_F12) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::F12));
      if (wParam == VK_DELETE) Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::Delete));
      if (wParam == 'H') Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::H));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt+Enter switches the display; other Alt keys go on to the menu bar.
      if (wParam != VK_RETURN) break;
      keys.AltEnterPressed();
      if ((lParam & (1 << 30)) == 0) {
        Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(Key::AltEnter));
      }
      return 0;
    case WM_SYSCHAR:
      if (wParam == '\r') return 0;  // taken as Alt+Enter, without the menu's beep
      break;
    case WM_COMMAND:
      if (HIWORD(wParam) == 0) Post(MessageId::Command, 0, 0, LOWORD(wParam));
      return 0;
    case WM_MOUSEMOVE: PostPointer(MessageId::MouseMove, lParam); return 0;
    case WM_LBUTTONDOWN: PostPointer(MessageId::LeftButtonDown, lParam); return 0;
    case WM_LBUTTONUP: PostPointer(MessageId::LeftButtonUp, lParam); return 0;
    case WM_RBUTTONUP: PostPointer(MessageId::RightButtonUp, lParam); return 0;
    case WM_MBUTTONUP: PostPointer(MessageId::MiddleButtonUp, lParam); return 0;
    case WM_MOUSEWHEEL: Post(MessageId::Wheel, 0, 0, GET_WHEEL_DELTA_WPARAM(wParam)); return 0;
    case WM_SIZE:
      // The steps the window returns to, and the ones written to the settings.
      if (!fullScreen && wParam != SIZE_MINIMIZED) {
        const double fit =
            std::min(LOWORD(lParam) / double{kWidth}, HIWORD(lParam) / double{kHeight});
        scale.steps = std::max(1, static_cast<int>(std::floor(fit)));
      }
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = kWidth / 4;
      info->ptMinTrackSize.y = kHeight / 4;
      return 0;
    }
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lParam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

LRESULT CALLBACK Win32Platform::State::Procedure(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    auto* state = static_cast<State*>(create->lpCreateParams);
    state->window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state));
  }
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (state == nullptr || state->window != window) {
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return state->Handle(message, wParam, lParam);
}

Win32Platform::Win32Platform() : state_(std::make_unique<State>()) { state_->owner = this; }

Win32Platform::~Win32Platform() {
  state_->audio.Close();
  DestroyMainWindow();
  CloseSapiVoice();
  if (state_->menu != nullptr) DestroyMenu(state_->menu);
  if (state_->classRegistered) UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
  if (state_->timerRaised) timeEndPeriod(1);
}

bool Win32Platform::Open(std::string& error) {
  // Per-monitor awareness where the system has it (the manifest asks for it too).
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  if (HMODULE user = GetModuleHandleW(L"user32.dll")) {
    if (auto set = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))) {
      set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    }
  }
  state_->timerRaised = timeBeginPeriod(1) == TIMERR_NOERROR;
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &State::Procedure;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  // The program's own icon (resource 1), else the system's.
  windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(1));
  if (windowClass.hIcon == nullptr) {
    windowClass.hIcon = LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(IDI_APPLICATION));
  }
  windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  windowClass.lpszClassName = kClassName;
  if (RegisterClassExW(&windowClass) == 0) {
    error = "cannot register the window class (error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  state_->classRegistered = true;
  state_->wheelMessage = RegisterWindowMessageW(L"MSWHEEL_ROLLMSG");
  return true;
}

// --- window --------------------------------------------------------------------------------------

bool Win32Platform::CreateMainWindow(const std::string& titleUtf8) {
  State& s = *state_;
  RECT rect{0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&rect, kWindowedStyle, TRUE, 0);
  const int w = rect.right - rect.left;
  const int h = rect.bottom - rect.top;
  const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
  const std::wstring title = Utf8ToWide(titleUtf8);
  CreateWindowExW(0, kClassName, title.c_str(), kWindowedStyle, x, std::max(y, 0), w, h, nullptr,
                  nullptr, GetModuleHandleW(nullptr), &s);
  if (s.window == nullptr) return false;
  s.pacer.Start(RefreshRate(s.window), PacingWanted());
  return true;
}

void Win32Platform::SetWindowTitle(const std::string& titleUtf8) {
  if (state_->window != nullptr) SetWindowTextW(state_->window, Utf8ToWide(titleUtf8).c_str());
}

void Win32Platform::ShowMainWindow() {
  State& s = *state_;
  if (s.window == nullptr) return;
  s.shown = true;
  ShowWindow(s.window, SW_SHOWNORMAL);
  UpdateWindow(s.window);
  SetForegroundWindow(s.window);
}

void Win32Platform::DestroyMainWindow() {
  State& s = *state_;
  if (s.window == nullptr) return;
  SetMenu(s.window, nullptr);  // the menu outlives the window
  HWND window = s.window;
  s.window = nullptr;
  s.shown = false;
  DestroyWithoutHiding(window);
}

void Win32Platform::Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h,
                            int dstX, int dstY) {
  State& s = *state_;
  if (s.window == nullptr) return;
  const WindowPicture::Rect changed = s.picture.Copy(pixels, pitch, srcX, srcY, w, h, dstX, dstY);
  if (changed.w <= 0 || changed.h <= 0 || !s.shown) return;
  if (s.pacer.Hold(NowUs())) return;
  if (const uint32_t wait = s.pacer.WaitMs(NowUs())) Sleep(wait);
  s.Redraw();
}

// --- messages and input --------------------------------------------------------------------------

bool Win32Platform::HasMessage() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  state_->ShowHeldWhenDue();
  return !state_->messages.empty();
}

bool Win32Platform::TakeMessage(Message& out) {
  if (!HasMessage()) return false;
  out = state_->messages.front();
  state_->messages.pop_front();
  return true;
}

void Win32Platform::PostQuit(int code) { state_->Post(MessageId::Quit, 0, 0, code); }

void Win32Platform::WaitMessage(uint32_t deadlineMs) {
  State& s = *state_;
  if (!s.messages.empty()) return;
  auto left = static_cast<int32_t>(deadlineMs - timeGetTime());
  // A held change is shown when its refresh comes.
  if (s.pacer.Held()) left = std::min(left, static_cast<int32_t>(s.pacer.WaitMs(NowUs())));
  if (left > 0) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left), QS_ALLINPUT);
  }
  s.ShowHeldWhenDue();
}

int Win32Platform::AsyncKeyState(Key key) {
  return state_->keys.Query(
      key, [](int virtualKey) { return static_cast<uint16_t>(GetAsyncKeyState(virtualKey)); });
}

bool Win32Platform::ReadJoystick(JoystickReading& out) {
  if (state_->xinput.Read(out)) return true;
  JOYCAPSW caps;
  if (joyGetDevCapsW(JOYSTICKID1, &caps, sizeof caps) != JOYERR_NOERROR) return false;
  JOYINFOEX info{};
  info.dwSize = sizeof info;
  info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
  if (joyGetPosEx(JOYSTICKID1, &info) != JOYERR_NOERROR) return false;
  // The device's own range onto the seam's 0 ... 65535.
  const auto spread = [](DWORD v, UINT low, UINT high) -> uint32_t {
    if (high <= low) return 32767;
    const uint64_t clamped = std::clamp<uint64_t>(v, low, high) - low;
    return static_cast<uint32_t>(clamped * 65535 / (high - low));
  };
  out.x = spread(info.dwXpos, caps.wXmin, caps.wXmax);
  out.y = spread(info.dwYpos, caps.wYmin, caps.wYmax);
  out.buttons = info.dwButtons & 0x0F;
  return true;
}

uint32_t Win32Platform::NowMs() { return timeGetTime(); }

void Win32Platform::SleepMs(uint32_t ms) { Sleep(ms); }

// --- dialogs -------------------------------------------------------------------------------------

bool Win32Platform::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                                   MessageBoxKind kind) {
  // The box waits over the picture as it stands, a change held for its refresh included.
  if (state_->pacer.Held()) state_->Redraw();
  const UINT type = kind == MessageBoxKind::OkCancel ? MB_OKCANCEL : MB_OK;
  HHOOK hook = RunsUnderWine() ? SetWindowsHookExW(WH_CALLWNDPROC, &MessageBoxHook, nullptr,
                                                   GetCurrentThreadId())
                               : nullptr;
  const int answer = MessageBoxW(state_->window, Utf8ToWide(textUtf8).c_str(),
                                 Utf8ToWide(captionUtf8).c_str(), type);
  if (hook != nullptr) UnhookWindowsHookEx(hook);
  return answer == IDOK;
}

void Win32Platform::ShowNotice(const std::string& textUtf8, uint32_t ms) {
  State& s = *state_;
  s.notice = Utf8ToWide(textUtf8);
  if (s.window == nullptr) return;
  SetTimer(s.window, kNoticeTimer, ms, nullptr);
  InvalidateRect(s.window, nullptr, FALSE);
}

bool Win32Platform::ShowBoxWithoutWindow(const std::string& textUtf8,
                                         const std::string& captionUtf8) {
  return MessageBoxW(nullptr, Utf8ToWide(textUtf8).c_str(), Utf8ToWide(captionUtf8).c_str(),
                     MB_OK | MB_ICONERROR | MB_SETFOREGROUND) != 0;
}

// --- text for readers' tools
// ----------------------------------------------------------------------

void Win32Platform::SetClipboardText(const std::string& textUtf8) {
  const std::wstring wide = Utf8ToWide(textUtf8);
  if (!OpenClipboard(state_->window)) return;
  EmptyClipboard();
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* at = GlobalLock(memory)) {
      std::memcpy(at, wide.c_str(), bytes);
      GlobalUnlock(memory);
      // The clipboard owns the memory once it is set.
      if (SetClipboardData(CF_UNICODETEXT, memory) == nullptr) GlobalFree(memory);
    } else {
      GlobalFree(memory);
    }
  }
  CloseClipboard();
}

void Win32Platform::Speak(const std::string& textUtf8, const std::string& language) {
  (void)language;  // the system's voice reads what it is given
  SpeakThroughSapi(textUtf8);
}

// --- menu and display modes ----------------------------------------------------------------------

void Win32Platform::SetMenuBar(const std::vector<MenuItem>& items) {
  State& s = *state_;
  HMENU menu = CreateMenu();
  AppendItems(menu, items);
  if (s.window != nullptr && s.menuShown) SetMenu(s.window, menu);
  if (s.menu != nullptr) DestroyMenu(s.menu);
  s.menu = menu;
}

void Win32Platform::ShowMenuBar(bool shown) {
  State& s = *state_;
  const bool changed = shown != s.menuShown;
  s.menuShown = shown;
  if (s.window == nullptr) return;
  SetMenu(s.window, shown ? s.menu : nullptr);
  // The window keeps its client area; in full screen the bar covers the picture instead.
  if (!s.fullScreen) s.ResizeToScale();
  if (changed && s.shown) {
    InvalidateRect(s.window, nullptr, FALSE);
    s.Post(MessageId::Paint);
  }
}

void Win32Platform::CheckMenuItem(int id, bool checked) {
  if (state_->menu == nullptr) return;
  ::CheckMenuItem(state_->menu, static_cast<UINT>(id),
                  MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void Win32Platform::EnableMenuItem(int id, bool enabled) {
  if (state_->menu == nullptr) return;
  ::EnableMenuItem(state_->menu, static_cast<UINT>(id),
                   MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
  if (state_->window != nullptr) DrawMenuBar(state_->window);
}

bool Win32Platform::IsMenuItemChecked(int id) {
  if (state_->menu == nullptr) return false;
  const UINT menuState = GetMenuState(state_->menu, static_cast<UINT>(id), MF_BYCOMMAND);
  return menuState != static_cast<UINT>(-1) && (menuState & MF_CHECKED) != 0;
}

int Win32Platform::MenuBarHeight() {
  // The bar's height in picture rows at the full-screen scale, where it covers the picture.
  int width = 0;
  int height = 0;
  DesktopSize(width, height);
  const double fit = std::max(std::min(width / double{kWidth}, height / double{kHeight}), 0.01);
  return std::max(1, static_cast<int>(std::lround(GetSystemMetrics(SM_CYMENU) / fit)));
}

void Win32Platform::DesktopSize(int& width, int& height) {
  width = GetSystemMetrics(SM_CXSCREEN);
  height = GetSystemMetrics(SM_CYSCREEN);
  if (width <= 0 || height <= 0) {
    width = 1920;
    height = 1080;
  }
}

bool Win32Platform::EnterFullScreen() {
  State& s = *state_;
  if (s.window == nullptr) return false;
  if (s.fullScreen) return true;
  GetWindowRect(s.window, &s.windowedRect);
  const RECT monitor = MonitorRect(s.window, false);
  s.fullScreen = true;
  SetWindowLongW(s.window, GWL_STYLE, static_cast<LONG>(WS_POPUP | (s.shown ? WS_VISIBLE : 0)));
  SetWindowPos(s.window, HWND_TOP, monitor.left, monitor.top, monitor.right - monitor.left,
               monitor.bottom - monitor.top, SWP_FRAMECHANGED);
  InvalidateRect(s.window, nullptr, FALSE);
  return true;
}

void Win32Platform::LeaveFullScreen() {
  State& s = *state_;
  if (s.window == nullptr || !s.fullScreen) return;
  s.fullScreen = false;
  SetWindowLongW(s.window, GWL_STYLE,
                 static_cast<LONG>(kWindowedStyle | (s.shown ? WS_VISIBLE : 0)));
  const RECT& r = s.windowedRect;
  SetWindowPos(s.window, HWND_NOTOPMOST, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_FRAMECHANGED);
  if (s.resizeOnLeave) s.ResizeToScale();
  InvalidateRect(s.window, nullptr, FALSE);
}

bool Win32Platform::GetWindowScale(WindowScale& out) {
  if (state_->window == nullptr) return false;
  out = state_->scale;
  return true;
}

void Win32Platform::SetWindowScale(const WindowScale& scale) {
  State& s = *state_;
  const bool resize = scale.steps != s.scale.steps || scale.free != s.scale.free;
  s.scale = scale;
  if (resize) s.ResizeToScale();  // a change of the filter alone keeps the window's size
  if (s.window != nullptr) InvalidateRect(s.window, nullptr, FALSE);
}

// --- audio ---------------------------------------------------------------------------------------

bool Win32Platform::OpenAudio(std::function<void()> onBufferDone) {
  return state_->audio.Open(std::move(onBufferDone));
}

void Win32Platform::QueueAudio(const int16_t* samples, size_t frames) {
  state_->audio.Queue(samples, frames);
}

void Win32Platform::ResetAudio() { state_->audio.Reset(); }

void Win32Platform::CloseAudio() { state_->audio.Close(); }

uint64_t Win32Platform::AudioFramesPlayed() { return state_->audio.FramesPlayed(); }

}  // namespace qv
