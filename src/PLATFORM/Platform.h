// The platform seam: every service of the host system that the engine uses, behind one interface.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "PLATFORM/PictureFilter.h"

namespace qv {

// Window messages in the engine's own terms; the window procedure of QVApp switches on these.
enum class MessageId : uint8_t {
  MouseMove,  // x, y: client coordinates of the 640x480 picture (y may be negative over the menu)
  LeftButtonUp,    // x, y
  RightButtonUp,   // x, y
  Wheel,           // value: signed delta (negative = towards the user)
  KeyDown,         // value: a Key
  Activate,        // value: 1 active, 0 inactive
  Close,           // the close box or the window manager asked to close
  Paint,           // the window needs its picture again
  Command,         // value: menu command id
  Quit,            // value: exit code; posted by PostQuit
  LeftButtonDown,  // x, y: the left button pressed on the picture (dragging the backlog)
  EndSession,      // the session ends or a stop signal came: close without asking; value: exit code
  MiddleButtonUp,  // x, y
};

struct Message {
  MessageId id = MessageId::Paint;
  int32_t x = 0;
  int32_t y = 0;
  int32_t value = 0;
};

// The polled keys, then the keys that only arrive as KeyDown: F1, F5 with Shift, F5, F9, F12,
// Enter with Alt (which is not Enter to the game), PageUp and PageDown (again while held, as the
// host repeats them), F8, Backspace, Delete and H.
enum class Key : uint8_t {
  Left,
  Right,
  Up,
  Down,
  Space,
  Enter,
  Ctrl,
  Esc,
  F1,
  ShiftF5,
  F5,
  F9,
  F12,
  AltEnter,
  PageUp,
  PageDown,
  Delete,
  H,
  F8,  // the author's overlay
  Backspace,
  Count
};

// True for the keys the backends post as KeyDown messages.
constexpr bool PostedAsKeyDown(Key key) { return key >= Key::F1 && key < Key::Count; }

// One reading of the first gamepad or joystick. Axes run 0 ... 65535 with the centre at 32767.
struct JoystickReading {
  uint32_t x = 32767;
  uint32_t y = 32767;
  uint32_t buttons = 0;  // bit 0 = button 1 ... bit 3 = button 4
};

// A menu bar entry: a drop-down (children not empty), a command item (id > 0) or a separator
// (empty text). Texts are UTF-8; "&X" marks an access key.
struct MenuItem {
  std::string text;
  int id = 0;
  bool checked = false;
  std::vector<MenuItem> children;
  bool enabled = true;  // a greyed item is drawn so and cannot be chosen
  bool radio = false;   // one of a group of choices: its check is drawn as a dot
};

// The audio device: 44100 Hz, 16-bit signed stereo, a queue of buffers played in order.
// The device calls the completion notice on a thread of its own each time a queued buffer has
// been played whole. The headless backend calls it from the thread that advances the virtual
// clock and waits until the next buffer is queued, so captured sound is deterministic.
struct AudioDevice {
  static constexpr int kRate = 44100;
  static constexpr int kBufferFrames = 11025;  // 250 ms
  static constexpr int kQueuedBuffers = 2;     // kept queued by the streaming thread
};

enum class MessageBoxKind : uint8_t { Ok, OkCancel };

// How long a window shows a note (Platform::ShowNotice), and a short one that confirms what the
// player just did.
inline constexpr uint32_t kNoticeMs = 6000;
inline constexpr uint32_t kShortNoticeMs = 1500;

// The windowed picture's scale: the window opens at `steps` times 640x480 (with the menu strip),
// or with steps 0 at the largest whole step that fits in about 85 % of the desktop's work area;
// when the player resizes it the picture keeps to whole steps unless `free` is set. `filter` is
// how the picture is scaled, in the window and in full screen.
struct WindowScale {
  int steps = 1;
  bool free = false;
  PictureFilter filter = PictureFilter::Sharp;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- main window -----------------------------------------------------------------------------
  // Creates the (hidden) main window whose client area is 640x480 plus the menu strip.
  [[nodiscard]] virtual bool CreateMainWindow(const std::string& titleUtf8) = 0;
  virtual void SetWindowTitle(const std::string& titleUtf8) = 0;
  virtual void ShowMainWindow() = 0;
  virtual void DestroyMainWindow() = 0;
  // Copies a w x h rectangle of an RGB565 picture (pitch in pixels) from (srcX, srcY) to the
  // window's picture at (dstX, dstY), clipped to the picture.
  virtual void Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h,
                       int dstX, int dstY) = 0;

  // --- message queue ---------------------------------------------------------------------------
  // True when a message is waiting (PeekMessage without removing).
  virtual bool HasMessage() = 0;
  // Removes the next message; false when none is waiting.
  virtual bool TakeMessage(Message& out) = 0;
  // Queues a Quit message with the exit code (PostQuitMessage).
  virtual void PostQuit(int code) = 0;
  // Sleeps until a message is waiting or NowMs() reaches deadlineMs, leaving the message in the
  // queue (MsgWaitForMultipleObjects with the time left). It may return sooner; callers look at
  // the queue and the clock again. By default it sleeps 1 ms.
  virtual void WaitMessage(uint32_t deadlineMs) {
    (void)deadlineMs;
    SleepMs(1);
  }

  // --- input -----------------------------------------------------------------------------------
  // Non-zero when the key is held now or was pressed since the previous query of that key
  // (GetAsyncKeyState); the query resets the "pressed since" memory.
  virtual int AsyncKeyState(Key key) = 0;
  // Reads the first gamepad or joystick; false when none is connected. A button pressed since the
  // previous reading counts as pressed even when it was let go again.
  virtual bool ReadJoystick(JoystickReading& out) = 0;

  // --- time ------------------------------------------------------------------------------------
  virtual uint32_t NowMs() = 0;
  virtual void SleepMs(uint32_t ms) = 0;
  // The local date and time (save captions, date assignments); false when unknown. The default
  // reads the system's clock; the headless backend keeps a virtual date so runs repeat.
  [[nodiscard]] virtual bool LocalTime(std::tm& out);

  // --- dialogs ---------------------------------------------------------------------------------
  // Shows a modal box; true when the answer is OK.
  virtual bool ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                              MessageBoxKind kind) = 0;

  // --- notes and the desktop -------------------------------------------------------------------
  // Shows a line of text over the window's picture for ms milliseconds, drawn over what is
  // presented and never into the game's picture; a newer note replaces the one shown. Hosts
  // without a window leave it out.
  virtual void ShowNotice(const std::string& textUtf8, uint32_t ms = kNoticeMs) {
    (void)textUtf8;
    (void)ms;
  }
  // Opens the folder in the desktop's file manager; false when that cannot be started.
  [[nodiscard]] virtual bool OpenFolder(const std::string& pathUtf8);

  // --- text for readers' tools ---------------------------------------------------------------
  // Puts the text on the clipboard (and, where the host has one, the primary selection).
  virtual void SetClipboardText(const std::string& textUtf8) { (void)textUtf8; }
  // Reads the text aloud in the language (a catalogue's stem, "ja" for the original), cutting
  // short what is still being read; a host whose voice is missing says so once on stderr, and
  // hosts without any leave it out.
  virtual void Speak(const std::string& textUtf8, const std::string& language) {
    (void)textUtf8;
    (void)language;
  }

  // --- menu bar and display modes ----------------------------------------------------------------
  virtual void SetMenuBar(const std::vector<MenuItem>& items) = 0;
  // Attaches or removes the bar; in the full-screen and popup modes the bar covers the picture's
  // top rows and the client area starts below it. A change on a shown window posts Paint.
  virtual void ShowMenuBar(bool shown) = 0;
  virtual void CheckMenuItem(int id, bool checked) = 0;
  virtual bool IsMenuItemChecked(int id) = 0;
  // Greys a command item, or enables it again; hosts that cannot grey items leave it as it is.
  virtual void EnableMenuItem(int id, bool enabled) {
    (void)id;
    (void)enabled;
  }
  // Height of the menu strip in pixels of the 640x480 picture.
  virtual int MenuBarHeight() = 0;
  virtual void DesktopSize(int& width, int& height) = 0;
  // Full screen: the window covers the desktop without a border, the picture scaled with its
  // aspect kept. False when the window stays as it was.
  [[nodiscard]] virtual bool EnterFullScreen() = 0;
  virtual void LeaveFullScreen() = 0;
  // The windowed scale now (in full screen the one the window returns to); false when the host
  // has no window that scales, as by default.
  virtual bool GetWindowScale(WindowScale& out) {
    (void)out;
    return false;
  }
  // Resizes the window to the scale, as far as the desktop holds it; nothing by default.
  virtual void SetWindowScale(const WindowScale& scale) { (void)scale; }

  // --- audio -----------------------------------------------------------------------------------
  // Opens the device; onBufferDone is the completion notice. False when there is no device.
  [[nodiscard]] virtual bool OpenAudio(std::function<void()> onBufferDone) = 0;
  // Queues one buffer of interleaved stereo samples (frames = samples / 2).
  virtual void QueueAudio(const int16_t* samples, size_t frames) = 0;
  // Stops playing and drops every queued buffer (waveOutReset).
  virtual void ResetAudio() = 0;
  virtual void CloseAudio() = 0;
  // Frames played so far since the device opened (waveOutGetPosition).
  virtual uint64_t AudioFramesPlayed() = 0;

  // --- a message that cannot wait in the queue -------------------------------------------------
  // The engine's window procedure for a message it must have handled before the backend answers
  // the host: the session's end, after which the system may end the process at once. Set while
  // the main window lives; null when none is.
  using ImmediateHandler = void (*)(const Message& message);
  void SetImmediateHandler(ImmediateHandler handler) { immediateHandler_ = handler; }

 protected:
  // Hands the message to that procedure now; false, and nothing done, when none is set.
  bool HandleNow(const Message& message) {
    if (immediateHandler_ == nullptr) return false;
    immediateHandler_(message);
    return true;
  }

 private:
  ImmediateHandler immediateHandler_ = nullptr;
};

// The one platform of the process, set by the program entry before anything else runs.
Platform& Host();
void SetHost(Platform* platform);
// The host's local time, or the system's when no host is set (the tools run without one).
[[nodiscard]] bool LocalTimeNow(std::tm& out);

}  // namespace qv
