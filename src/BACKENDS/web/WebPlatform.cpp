// The web backend: the seam's calls as messages to the page's script (window.qvPage), and the
// page's reports (input, gamepad, played buffers) through the exported qv_web_* functions.
#include "BACKENDS/web/WebPlatform.h"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <thread>

#include "BACKENDS/common/WindowPicture.h"

namespace qv {

namespace {

constexpr int kWidth = WindowPicture::kWidth;
constexpr int kHeight = WindowPicture::kHeight;

// The exported functions take no object, so they reach the platform through this pointer. The
// platform constructed last receives the reports.
WebPlatform* active = nullptr;

// The DOM's KeyboardEvent.key names of the engine's keys.
std::optional<Key> KeyOf(std::string_view name, bool shift, bool alt) {
  if (name == "ArrowLeft") return Key::Left;
  if (name == "ArrowRight") return Key::Right;
  if (name == "ArrowUp") return Key::Up;
  if (name == "ArrowDown") return Key::Down;
  if (name == " ") return Key::Space;
  // Alt changes the result for Enter only, and Shift for F5 only; the other keys map the same with
  // or without them.
  if (name == "Enter") return alt ? Key::AltEnter : Key::Enter;
  if (name == "Control") return Key::Ctrl;
  if (name == "Escape") return Key::Esc;
  if (name == "F1") return Key::F1;
  if (name == "F5") return shift ? Key::ShiftF5 : Key::F5;
  if (name == "F9") return Key::F9;
  if (name == "F12") return Key::F12;
  if (name == "PageUp") return Key::PageUp;
  if (name == "PageDown") return Key::PageDown;
  if (name == "Delete") return Key::Delete;
  // The DOM name follows Shift and Caps Lock, so both letter cases have to match.
  if (name == "h" || name == "H") return Key::H;
  return std::nullopt;
}

// Builds the nested array the page draws from, recursing through submenus; an item without
// children gets an empty array. Texts must be valid UTF-8, because dump() in SendMenu throws on
// anything else.
nlohmann::json MenuJson(const std::vector<MenuItem>& items) {
  nlohmann::json list = nlohmann::json::array();
  for (const MenuItem& item : items) {
    list.push_back({{"text", item.text},
                    {"id", item.id},
                    {"checked", item.checked},
                    {"enabled", item.enabled},
                    {"radio", item.radio},
                    {"children", MenuJson(item.children)}});
  }
  return list;
}

// Searches depth first and matches leaves only, so a submenu heading that shares an id with a
// command is passed over. The pointer leads into the given vector and is dead once SetMenuBar
// replaces the items.
MenuItem* FindIn(std::vector<MenuItem>& items, int id) {
  for (MenuItem& item : items) {
    if (item.id == id && item.children.empty()) return &item;
    if (MenuItem* found = FindIn(item.children, id); found != nullptr) return found;
  }
  return nullptr;
}

}  // namespace

// The picture gets its full size here and must never be resized, since Open hands its address to
// the page.
WebPlatform::WebPlatform() : picture_(static_cast<size_t>(kWidth) * kHeight) { active = this; }

WebPlatform::~WebPlatform() {
  // Checked because a newer platform may already have taken over; destroying the older one must
  // not cut the newer one off.
  if (active == this) active = nullptr;
}

bool WebPlatform::Open(std::string& error) {
  (void)error;
  // Gives the page raw addresses of the pixels and the changed flag, so both must stay in place
  // for as long as the page draws. Present writes to them without any further call to the page.
  MAIN_THREAD_EM_ASM({ window.qvPage.attach($0, $1, $2, $3); }, picture_.data(), &pictureChanged_,
                     kWidth, kHeight);
  return true;
}

bool WebPlatform::ShowBoxWithoutWindow(const std::string& textUtf8,
                                       const std::string& captionUtf8) {
  (void)captionUtf8;
  // Uses no member, so it works before a platform exists. The call waits for the page's thread,
  // which keeps the string alive while the script reads it; the other calls that pass text rely on
  // the same.
  MAIN_THREAD_EM_ASM({ window.qvPage.notice(UTF8ToString($0)); }, textUtf8.c_str());
  return true;
}

// --- window --------------------------------------------------------------------------------------

bool WebPlatform::CreateMainWindow(const std::string& titleUtf8) {
  SetWindowTitle(titleUtf8);
  return true;
}

void WebPlatform::SetWindowTitle(const std::string& titleUtf8) {
  MAIN_THREAD_EM_ASM({ window.qvPage.title(UTF8ToString($0)); }, titleUtf8.c_str());
}

// The page is active once shown unless its tab is hidden, which the page reports from then on;
// without it the polled keys and the joypad would stay unread.
void WebPlatform::ShowMainWindow() {
  MAIN_THREAD_EM_ASM({ window.qvPage.show(); });
  // Posted after the page is shown, as an ordinary message, so the engine receives it in order
  // with the input.
  Post({MessageId::Activate, 0, 0, MAIN_THREAD_EM_ASM_INT({ return document.hidden ? 0 : 1; })});
}

void WebPlatform::DestroyMainWindow() {}

void WebPlatform::Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h,
                          int dstX, int dstY) {
  // Clipped to both pictures; the page draws the whole picture at its next animation frame.
  for (int row = 0; row < h; ++row) {
    const int y = dstY + row;
    const int sy = srcY + row;
    // Rows and columns outside are skipped one by one, which keeps source and target in step: with
    // dstX -8 and srcX 0, columns 0 to 7 are dropped and column 8 goes from source x 8 to picture
    // x 0. The source height is not passed, so the caller must supply the rows it names.
    if (y < 0 || y >= kHeight || sy < 0) continue;
    for (int col = 0; col < w; ++col) {
      const int x = dstX + col;
      const int sx = srcX + col;
      // The pitch counts pixels, not bytes, as it indexes a uint16_t pointer; it also serves as
      // the source's right edge.
      if (x < 0 || x >= kWidth || sx < 0 || sx >= pitch) continue;
      picture_[static_cast<size_t>(y) * kWidth + static_cast<size_t>(x)] =
          pixels[static_cast<ptrdiff_t>(sy) * pitch + sx];
    }
  }
  // Stored last and with release order, so a thread that reads the flag with acquire order also
  // sees the pixels written above.
  __atomic_store_n(&pictureChanged_, 1, __ATOMIC_RELEASE);
}

// --- messages and input --------------------------------------------------------------------------

void WebPlatform::Post(const Message& message) {
  {
    std::lock_guard lock(mutex_);
    messages_.push_back(message);
  }
  // Notified after the lock is released, so a woken WaitMessage can take the mutex at once.
  arrived_.notify_all();
}

void WebPlatform::KeyChange(Key key, bool down) {
  // Keys of this kind reach the engine as messages, and their releases are dropped. The others
  // only change the polled state that AsyncKeyState reads. This branch returns before the lock
  // below because Post takes the mutex itself.
  if (PostedAsKeyDown(key)) {
    if (down) Post({MessageId::KeyDown, 0, 0, static_cast<int32_t>(key)});
    return;
  }
  std::lock_guard lock(mutex_);
  if (down) {
    keys_.Press(key, true);
  } else {
    keys_.Release(key);
  }
}

void WebPlatform::Joystick(bool connected, const JoystickReading& reading) {
  std::lock_guard lock(mutex_);
  joystickConnected_ = connected;
  joystick_ = reading;
  // Collects presses between two reads, so a short tap is not lost: if the page reports buttons 1
  // and then 0, the next ReadJoystick still returns 1, and the one after it 0.
  buttonsPressed_ |= reading.buttons;
}

bool WebPlatform::HasMessage() {
  std::lock_guard lock(mutex_);
  return !messages_.empty();
}

// Hands out messages in the order they were posted; out is untouched when the queue is empty.
bool WebPlatform::TakeMessage(Message& out) {
  std::lock_guard lock(mutex_);
  if (messages_.empty()) return false;
  out = messages_.front();
  messages_.pop_front();
  return true;
}

void WebPlatform::PostQuit(int code) { Post({MessageId::Quit, 0, 0, code}); }

void WebPlatform::WaitMessage(uint32_t deadlineMs) {
  std::unique_lock lock(mutex_);
  const uint32_t now = NowMs();
  // The signed difference keeps this right when the 32-bit clock wraps: with now at 4294967290 and
  // a deadline of 5 the difference is 11, so it waits 11 ms. A deadline already passed gives a
  // negative value and returns at once.
  if (!messages_.empty() || static_cast<int32_t>(deadlineMs - now) <= 0) return;
  // The wait releases the mutex, so Post can add a message meanwhile. The condition sends a
  // wake-up with an empty queue back to waiting.
  arrived_.wait_for(lock, std::chrono::milliseconds(deadlineMs - now),
                    [this] { return !messages_.empty(); });
}

int WebPlatform::AsyncKeyState(Key key) {
  std::lock_guard lock(mutex_);
  return keys_.Query(key);
}

bool WebPlatform::ReadJoystick(JoystickReading& out) {
  std::lock_guard lock(mutex_);
  if (!joystickConnected_) return false;
  out = joystick_;
  out.buttons |= buttonsPressed_;
  buttonsPressed_ = 0;
  return true;
}

// --- time ----------------------------------------------------------------------------------------

uint32_t WebPlatform::NowMs() {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  // Cut to 32 bits, the count wraps after about 49.7 days, so times should be compared by their
  // difference, as WaitMessage does.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void WebPlatform::SleepMs(uint32_t ms) {
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// --- dialogs, menu, display ----------------------------------------------------------------------

bool WebPlatform::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                                 MessageBoxKind kind) {
  // The calling thread waits here until the script returns its answer. The third argument is 1
  // when the box needs a Cancel choice.
  return MAIN_THREAD_EM_ASM_INT(
             { return window.qvPage.messageBox(UTF8ToString($0), UTF8ToString($1), $2) ? 1 : 0; },
             textUtf8.c_str(), captionUtf8.c_str(), kind == MessageBoxKind::OkCancel ? 1 : 0) != 0;
}

// Sends the whole menu after each change, or an empty list while it is hidden. Changes made while
// hidden stay in menu_ and appear once it is shown again.
void WebPlatform::SendMenu() {
  const std::string text = menuShown_ ? MenuJson(menu_).dump() : std::string("[]");
  MAIN_THREAD_EM_ASM({ window.qvPage.menu(JSON.parse(UTF8ToString($0))); }, text.c_str());
}

MenuItem* WebPlatform::FindItem(int id) { return FindIn(menu_, id); }

void WebPlatform::SetMenuBar(const std::vector<MenuItem>& items) {
  menu_ = items;
  SendMenu();
}

void WebPlatform::ShowMenuBar(bool shown) {
  if (menuShown_ == shown) return;
  menuShown_ = shown;
  SendMenu();
}

void WebPlatform::CheckMenuItem(int id, bool checked) {
  MenuItem* item = FindItem(id);
  // Unknown ids are ignored, and an unchanged state returns early to save a round trip to the
  // page.
  if (item == nullptr || item->checked == checked) return;
  item->checked = checked;
  SendMenu();
}

bool WebPlatform::IsMenuItemChecked(int id) {
  const MenuItem* item = FindItem(id);
  return item != nullptr && item->checked;
}

void WebPlatform::EnableMenuItem(int id, bool enabled) {
  MenuItem* item = FindItem(id);
  if (item == nullptr || item->enabled == enabled) return;
  item->enabled = enabled;
  SendMenu();
}

// The menu is HTML above the canvas: it covers none of the picture.
int WebPlatform::MenuBarHeight() { return 0; }

void WebPlatform::DesktopSize(int& width, int& height) {
  width = MAIN_THREAD_EM_ASM_INT({ return window.screen.width; });
  height = MAIN_THREAD_EM_ASM_INT({ return window.screen.height; });
}

bool WebPlatform::EnterFullScreen() {
  return MAIN_THREAD_EM_ASM_INT({ return window.qvPage.fullScreen(true) ? 1 : 0; }) != 0;
}

void WebPlatform::LeaveFullScreen() {
  MAIN_THREAD_EM_ASM({ window.qvPage.fullScreen(false); });
}

bool WebPlatform::GetWindowScale(WindowScale& out) {
  out = scale_;
  return true;
}

void WebPlatform::SetWindowScale(const WindowScale& scale) {
  scale_ = scale;
  MAIN_THREAD_EM_ASM({ window.qvPage.scale($0, $1); }, scale.steps, scale.free ? 1 : 0);
}

// --- audio ---------------------------------------------------------------------------------------

bool WebPlatform::OpenAudio(std::function<void()> onBufferDone) {
  // Restarts the played count at zero. ResetAudio leaves that count alone, so it runs on across
  // resets.
  std::lock_guard lock(mutex_);
  onBufferDone_ = std::move(onBufferDone);
  framesPlayed_ = 0;
  return true;
}

// Samples are interleaved stereo, two 16-bit values a frame. HEAP16 is indexed in 16-bit units,
// hence the halved address: 100 frames at byte 4096 are elements 2048 up to, not including, 2248.
void WebPlatform::QueueAudio(const int16_t* samples, size_t frames) {
  uint32_t generation = 0;
  {
    // Held only to read the generation. The call below waits for the page's thread, whose reports
    // take this same mutex, so keeping it locked would deadlock both.
    std::lock_guard lock(mutex_);
    generation = audioGeneration_;
  }
  // Waits until the page has copied the samples: the caller reuses its buffer.
  MAIN_THREAD_EM_ASM(
      { window.qvPage.queueAudio(HEAP16.slice($0 >> 1, ($0 >> 1) + $1 * 2), $1, $2); }, samples,
      static_cast<uint32_t>(frames), generation);
}

void WebPlatform::AudioBufferDone(uint32_t generation, uint32_t frames) {
  std::function<void()> notice;
  {
    std::lock_guard lock(mutex_);
    // For example, a buffer queued under generation 3 and reported after a reset to 4 neither adds
    // to the played frames nor calls back.
    if (generation != audioGeneration_) return;  // dropped by a reset
    framesPlayed_ += frames;
    // Copied so that it can be called without the mutex, which lets the callback use methods that
    // lock it, such as QueueAudio. It runs on the thread that reported the buffer.
    notice = onBufferDone_;
  }
  if (notice) notice();
}

void WebPlatform::ResetAudio() {
  {
    std::lock_guard lock(mutex_);
    // Raised before the page is told, so reports for old buffers that arrive in between are
    // already refused.
    ++audioGeneration_;
  }
  MAIN_THREAD_EM_ASM({ window.qvPage.resetAudio(); });
}

void WebPlatform::CloseAudio() {
  // Comes before the lock because ResetAudio takes the mutex and then waits for the page.
  ResetAudio();
  std::lock_guard lock(mutex_);
  onBufferDone_ = nullptr;
}

uint64_t WebPlatform::AudioFramesPlayed() {
  std::lock_guard lock(mutex_);
  return framesPlayed_;
}

}  // namespace qv

// The page's reports, called on the page's thread: the pointer in picture pixels, keys by the
// DOM's names.
extern "C" {

namespace {

void PostToActive(qv::MessageId id, int x, int y, int value) {
  // Reports that come before a platform is constructed or after it is destroyed are dropped.
  if (qv::active != nullptr) qv::active->Post({id, x, y, value});
}

}  // namespace

EMSCRIPTEN_KEEPALIVE void qv_web_move(int x, int y) {
  PostToActive(qv::MessageId::MouseMove, x, y, 0);
}

EMSCRIPTEN_KEEPALIVE void qv_web_left_down(int x, int y) {
  PostToActive(qv::MessageId::LeftButtonDown, x, y, 0);
}

EMSCRIPTEN_KEEPALIVE void qv_web_left_up(int x, int y) {
  PostToActive(qv::MessageId::LeftButtonUp, x, y, 0);
}

EMSCRIPTEN_KEEPALIVE void qv_web_right_up(int x, int y) {
  PostToActive(qv::MessageId::RightButtonUp, x, y, 0);
}

EMSCRIPTEN_KEEPALIVE void qv_web_middle_up(int x, int y) {
  PostToActive(qv::MessageId::MiddleButtonUp, x, y, 0);
}

EMSCRIPTEN_KEEPALIVE void qv_web_wheel(int delta) {
  PostToActive(qv::MessageId::Wheel, 0, 0, delta);
}

EMSCRIPTEN_KEEPALIVE void qv_web_command(int id) { PostToActive(qv::MessageId::Command, 0, 0, id); }

EMSCRIPTEN_KEEPALIVE void qv_web_activate(int active) {
  PostToActive(qv::MessageId::Activate, 0, 0, active != 0 ? 1 : 0);
}

EMSCRIPTEN_KEEPALIVE void qv_web_paint() { PostToActive(qv::MessageId::Paint, 0, 0, 0); }

// True when the key is one of the engine's, so that the page keeps the browser from acting on it.
EMSCRIPTEN_KEEPALIVE int qv_web_key(const char* name, int shift, int alt, int down) {
  const std::optional<qv::Key> key = qv::KeyOf(name, shift != 0, alt != 0);
  // Returns 0 for foreign keys, and for every key while no platform exists, which leaves them to
  // the browser.
  if (qv::active == nullptr || !key) return 0;
  qv::active->KeyChange(*key, down != 0);
  return 1;
}

EMSCRIPTEN_KEEPALIVE void qv_web_joystick(int connected, int x, int y, int buttons) {
  if (qv::active == nullptr) return;
  qv::JoystickReading reading;
  reading.x = static_cast<uint32_t>(x);
  reading.y = static_cast<uint32_t>(y);
  reading.buttons = static_cast<uint32_t>(buttons);
  qv::active->Joystick(connected != 0, reading);
}

EMSCRIPTEN_KEEPALIVE void qv_web_audio_done(int generation, int frames) {
  if (qv::active != nullptr) {
    // The generation passes through the script as a number; converting it from int back to
    // uint32_t restores the value that AudioBufferDone compares.
    qv::active->AudioBufferDone(static_cast<uint32_t>(generation), static_cast<uint32_t>(frames));
  }
}

}  // extern "C"
