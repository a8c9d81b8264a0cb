// The headless backend's virtual clock, event delivery and captured outputs.
#include "BACKENDS/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "PLATFORM/PngFile.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"

namespace qv {

// Runs the engine without a window or sound device: sleeping, presenting and empty polls move a
// virtual clock, and Advance steps it through event times and buffer ends, delivering events and
// playing sound at each stop. Delivered events become queued messages, key and pad state, a
// prepared answer or a screenshot, which the engine meets through the message, input and message
// box calls. Open comes first, since it sorts the events and sets up the outputs. Output failures
// during the run collect in failed_, which Finish reports.
HeadlessPlatform::~HeadlessPlatform() {
  if (traceFile_ != nullptr) {
    SetTraceSink(nullptr);
    std::fclose(traceFile_);
  }
}

bool HeadlessPlatform::Open(HeadlessOptions options, std::string& error) {
  options_ = std::move(options);
  HeadlessEvent end;
  end.at = options_.runMs;
  end.kind = EventKind::Quit;
  end.text = "quit (--run-ms)";
  options_.events.push_back(end);
  options_.events.insert(options_.events.end(), options_.screenshotsAt.begin(),
                         options_.screenshotsAt.end());
  // Stable, so events of one time keep the order they were added in: at runMs the given events
  // come first, then the quit, then the screenshots.
  std::stable_sort(options_.events.begin(), options_.events.end(),
                   [](const HeadlessEvent& a, const HeadlessEvent& b) { return a.at < b.at; });
  if (!options_.tracePath.empty()) {
    traceFile_ = OpenResolvedPath(options_.tracePath, "wb");  // the same bytes on every host
    if (traceFile_ == nullptr) {
      error = options_.tracePath + ": cannot create the trace file";
      return false;
    }
    // The sink writes through this object, so both Finish and the destructor remove it before they
    // close the file.
    SetTraceSink([this](const std::string& line) { WriteTraceLine(line); });
  }
  audio_.SetWaitLimit(std::chrono::milliseconds(options_.audioWaitMs));
  if (!options_.audioPath.empty() && !audio_.CaptureTo(options_.audioPath)) {
    error = options_.audioPath + ": cannot create the sound file";
    return false;
  }
  return true;
}

void HeadlessPlatform::WriteTraceLine(const std::string& line) {
  // Keeps a line and its newline together when two threads trace at once.
  std::lock_guard lock(traceMutex_);
  if (std::fputs(line.c_str(), traceFile_) < 0 || std::fputc('\n', traceFile_) < 0) {
    failed_ = true;
  }
}

// Takes the final screenshot only if DestroyMainWindow has not done so already. A screenshot or
// trace line that failed earlier has left failed_ set, so the result covers the whole run and not
// just the closing.
bool HeadlessPlatform::Finish() {
  TakeFinalScreenshot();
  if (!audio_.Finish(now_)) {
    std::fprintf(stderr, "qvplay: %s: cannot write the sound file\n", options_.audioPath.c_str());
    failed_ = true;
  }
  if (traceFile_ != nullptr) {
    SetTraceSink(nullptr);
    if (std::fclose(traceFile_) != 0) failed_ = true;
    traceFile_ = nullptr;
  }
  return !failed_;
}

// --- clock and events ----------------------------------------------------------------------------

void HeadlessPlatform::Advance(uint32_t ms) {
  // Stops at the largest time instead of wrapping; a wrapped target would lie before now_ and end
  // the loop at once.
  const uint32_t target = now_ > UINT32_MAX - ms ? UINT32_MAX : now_ + ms;
  while (true) {
    // Runs before the test for the target, so events due at the target itself are delivered too,
    // and Advance(0) delivers what is due without moving the clock.
    DeliverDue();
    audio_.PlayUntil(now_);
    if (now_ >= target) break;
    // Stop at each event and at each buffer's end, so that both happen at their own time.
    uint32_t step = target;
    // From 0 to a target of 50, with an event at 20 and a buffer ending at 30, the rounds stop at
    // 20, 30 and 50.
    if (nextEvent_ < options_.events.size()) step = std::min(step, options_.events[nextEvent_].at);
    step = std::min(step, audio_.NextBufferEnd());
    // Moves by at least 1 ms, so the loop ends, and not beyond the target, which is still ahead of
    // now_ here.
    now_ = std::max(step, now_ + 1);
  }
  // The first test keeps the unsigned subtraction from wrapping while the run is still before
  // runMs.
  if (now_ >= options_.runMs && now_ - options_.runMs >= kGraceMs) {
    std::fprintf(stderr, "qvplay: the game did not end within %u ms after --run-ms; stopping\n",
                 kGraceMs);
    (void)Finish();
    // _Exit runs no destructors, so Finish has to write out the sound and the trace before it.
    std::_Exit(3);
  }
}

// Called by the message, input and message box calls as well as by Advance, so an event at time 0
// is seen before the clock has moved. nextEvent_ only grows, so no event is delivered twice.
void HeadlessPlatform::DeliverDue() {
  while (nextEvent_ < options_.events.size() && options_.events[nextEvent_].at <= now_) {
    Deliver(options_.events[nextEvent_++]);
  }
}

void HeadlessPlatform::Post(MessageId id, int32_t x, int32_t y, int32_t value) {
  messages_.push_back(Message{id, x, y, value});
}

void HeadlessPlatform::Deliver(const HeadlessEvent& event) {
  Trace("event", {{"event", event.text}, {"line", event.line}});
  switch (event.kind) {
    case EventKind::Move: Post(MessageId::MouseMove, event.x, event.y); break;
    // A click is a move and a button-up without a button-down; Press is the kind that posts the
    // down. The move is queued first, so the position arrives before the button.
    case EventKind::Click:
      Post(MessageId::MouseMove, event.x, event.y);
      Post(MessageId::LeftButtonUp, event.x, event.y);
      break;
    case EventKind::Press:
      Post(MessageId::MouseMove, event.x, event.y);
      Post(MessageId::LeftButtonDown, event.x, event.y);
      break;
    case EventKind::RightClick:
      Post(MessageId::MouseMove, event.x, event.y);
      Post(MessageId::RightButtonUp, event.x, event.y);
      break;
    case EventKind::MiddleClick:
      Post(MessageId::MouseMove, event.x, event.y);
      Post(MessageId::MiddleButtonUp, event.x, event.y);
      break;
    case EventKind::Wheel: Post(MessageId::Wheel, 0, 0, event.value); break;
    case EventKind::Key:
    case EventKind::Hold:
      if (event.pad) {
        DeliverPad(event);
        break;
      }
      // A key goes two ways: its state is kept for AsyncKeyState, and the keys that
      // PostedAsKeyDown accepts are also queued as messages. A release changes the state alone.
      keys_.Press(event.key, event.kind == EventKind::Hold);
      if (PostedAsKeyDown(event.key)) {
        Post(MessageId::KeyDown, 0, 0, static_cast<int32_t>(event.key));
      }
      break;
    case EventKind::Release:
      if (event.pad) {
        DeliverPad(event);
      } else {
        keys_.Release(event.key);
      }
      break;
    case EventKind::Menu: Post(MessageId::Command, 0, 0, event.value); break;
    case EventKind::Close: Post(MessageId::Close); break;
    case EventKind::Answer: nextAnswer_ = event.value != 0; break;
    case EventKind::Screenshot: TakeScreenshot(event.file); break;
    case EventKind::Quit:
      answerOkAlways_ = true;
      Post(MessageId::Close);
      break;
  }
}

void HeadlessPlatform::DeliverPad(const HeadlessEvent& event) {
  padConnected_ = true;
  const uint32_t bit = 1u << static_cast<int>(*event.pad);
  if (event.kind == EventKind::Release) {
    padHeld_ &= ~bit;
    return;
  }
  // A press stays set until ReadJoystick clears it, so one that is released between two readings
  // is still seen once. Hold also sets the held bit, which lasts until Release.
  padPressed_ |= bit;
  if (event.kind == EventKind::Hold) padHeld_ |= bit;
}

void HeadlessPlatform::TakeScreenshot(const std::string& name) {
  const std::filesystem::path path =
      Utf8Path(options_.screenshotDir.empty() ? "." : options_.screenshotDir) / Utf8Path(name);
  std::error_code ec;
  // The error is not looked at here; if the folder is missing, writing the picture fails and is
  // reported below.
  std::filesystem::create_directories(path.parent_path(), ec);
  int pitch = WindowPicture::kWidth;
  const uint16_t* pixels = options_.backBuffer ? options_.backBuffer(pitch) : nullptr;
  if (pixels == nullptr) {
    pixels = picture_.Pixels().data();
    // The callback may have changed pitch before it returned null, so it is set again for the
    // window's picture.
    pitch = WindowPicture::kWidth;
  }
  const std::string file = Utf8(path);
  if (!WriteRgb565Png(file, pixels, pitch, WindowPicture::kWidth, WindowPicture::kHeight)) {
    Warn(file + ": cannot write the screenshot (" + std::strerror(errno) + ")");
    // A failed screenshot does not stop the run; it makes Finish return false.
    failed_ = true;
    return;
  }
  if (options_.besideScreenshot && !options_.besideScreenshot(file)) {
    Warn(file + ": cannot write the file beside the screenshot");
    failed_ = true;
  }
}

uint32_t HeadlessPlatform::NowMs() { return now_; }

// 2000-01-01 00:00:00 when the run starts, advancing with the virtual clock.
bool HeadlessPlatform::LocalTime(std::tm& out) {
  constexpr std::time_t kStart = 946684800;
  // Whole seconds, read as UTC below, so the host's time zone plays no part: 61500 ms gives
  // 00:01:01.
  const std::time_t now = kStart + static_cast<std::time_t>(now_ / 1000);
  return gmtime_r(&now, &out) != nullptr;
}

void HeadlessPlatform::SleepMs(uint32_t ms) {
  Advance(ms);
  // Tells the next empty poll that time has already passed. A sleep of 0 moves nothing and does
  // not count.
  if (ms > 0) sleptSincePoll_ = true;
}

// The same virtual times as the rounds of a 1 ms sleep and a look at the queue it stands for:
// the clock stops at each event (which may queue a message), at the deadline, where a run that
// does not end is stopped, and where the sound buffer playing now ends (its refill may change
// what the caller waits for, as the music's end does).
void HeadlessPlatform::WaitMessage(uint32_t deadlineMs) {
  // The buffer's end is read before the first sleep. If the buffer ends during that 1 ms, the wait
  // ends there too; read afterwards, it would be the end of the next buffer.
  const uint32_t until = std::min(deadlineMs, audio_.NextBufferEnd());
  SleepMs(1);
  const uint32_t stop =
      options_.runMs > UINT32_MAX - kGraceMs ? UINT32_MAX : options_.runMs + kGraceMs;
  while (messages_.empty() && now_ < until) {
    // Advance checks the limit on the run only after a whole sleep, so the sleep is cut at stop.
    // With runMs at 600000 that is 660000, however far away the deadline is.
    uint32_t step = std::min(until, now_ < stop ? stop : UINT32_MAX);
    if (nextEvent_ < options_.events.size()) step = std::min(step, options_.events[nextEvent_].at);
    SleepMs(std::max<uint32_t>(step - now_, 1));
  }
}

void HeadlessPlatform::EmptyPoll() {
  if (!sleptSincePoll_) Advance(1);
  // The flag spares one poll only: a second empty poll in a row moves the clock, so a loop that
  // does nothing but poll still reaches the next event.
  sleptSincePoll_ = false;
}

// --- window --------------------------------------------------------------------------------------

bool HeadlessPlatform::CreateMainWindow(const std::string& titleUtf8) {
  Trace("title", {{"text", titleUtf8}});
  return true;
}

void HeadlessPlatform::SetWindowTitle(const std::string& titleUtf8) {
  Trace("title", {{"text", titleUtf8}});
}

// Like a window that is shown: it becomes active and is asked for its picture.
void HeadlessPlatform::ShowMainWindow() {
  windowShown_ = true;
  Post(MessageId::Activate, 0, 0, 1);
  Post(MessageId::Paint);
}

// The picture as the run ends, while the back buffer still exists.
void HeadlessPlatform::DestroyMainWindow() { TakeFinalScreenshot(); }

void HeadlessPlatform::TakeFinalScreenshot() {
  if (finalTaken_ || options_.finalScreenshot.empty()) return;
  // Set before the attempt, so a screenshot that failed is not tried again by Finish.
  finalTaken_ = true;
  TakeScreenshot(options_.finalScreenshot);
}

void HeadlessPlatform::Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h,
                               int dstX, int dstY) {
  // Copied before the clock moves, so a screenshot of the window's picture that falls due in this
  // millisecond shows the new frame.
  picture_.Copy(pixels, pitch, srcX, srcY, w, h, dstX, dstY);
  Advance(1);
}

// --- messages and input --------------------------------------------------------------------------

bool HeadlessPlatform::HasMessage() {
  DeliverDue();
  if (messages_.empty()) {
    // This may deliver an event that queues a message, but the answer is still false; the next
    // poll finds it.
    EmptyPoll();
    return false;
  }
  sleptSincePoll_ = false;
  return true;
}

bool HeadlessPlatform::TakeMessage(Message& out) {
  DeliverDue();
  if (messages_.empty()) {
    EmptyPoll();
    return false;
  }
  sleptSincePoll_ = false;
  out = messages_.front();
  messages_.pop_front();
  return true;
}

void HeadlessPlatform::PostQuit(int code) { Post(MessageId::Quit, 0, 0, code); }

int HeadlessPlatform::AsyncKeyState(Key key) {
  DeliverDue();
  return keys_.Query(key);
}

bool HeadlessPlatform::ReadJoystick(JoystickReading& out) {
  DeliverDue();
  if (!padConnected_) return false;
  const uint32_t down = padHeld_ | padPressed_;
  padPressed_ = 0;
  const auto on = [down](PadInput input) { return (down & (1u << static_cast<int>(input))) != 0; };
  out.buttons = down & 0x0F;  // A, B, X, Y are buttons 1 to 4
  // Left wins over right, and up over down, when both are set. The axis runs from 0 to 65535 and
  // rests at 32767.
  out.x = on(PadInput::Left) ? 0 : on(PadInput::Right) ? 65535 : 32767;
  out.y = on(PadInput::Up) ? 0 : on(PadInput::Down) ? 65535 : 32767;
  return true;
}

bool HeadlessPlatform::ShowMessageBox(const std::string& textUtf8, const std::string& captionUtf8,
                                      MessageBoxKind kind) {
  DeliverDue();
  // The answer is ok unless an Answer event prepared a cancel, and even that is ignored after quit
  // or for a box of kind Ok. A prepared answer is used up by the next box in every case.
  bool ok = answerOkAlways_ || nextAnswer_.value_or(true) || kind == MessageBoxKind::Ok;
  nextAnswer_.reset();
  Trace("msgbox", {{"text", textUtf8}, {"caption", captionUtf8}, {"answer", ok ? "ok" : "cancel"}});
  return ok;
}

// --- menu and display modes ----------------------------------------------------------------------

void HeadlessPlatform::ShowNotice(const std::string& textUtf8, uint32_t ms) {
  (void)ms;
  Trace("notice", {{"text", textUtf8}});
}

bool HeadlessPlatform::OpenFolder(const std::string& pathUtf8) {
  Trace("openfolder", {{"path", pathUtf8}});
  return true;
}

void HeadlessPlatform::SetClipboardText(const std::string& textUtf8) {
  Trace("clipboard", {{"text", textUtf8}});
}

void HeadlessPlatform::Speak(const std::string& textUtf8, const std::string& language) {
  Trace("speech", {{"text", textUtf8}, {"lang", language}});
}

void HeadlessPlatform::SetMenuBar(const std::vector<MenuItem>& items) {
  for (const MenuItem& item : items) {
    // Items without a positive id get no entry, but their children are still visited. Nothing is
    // cleared, so checks of ids absent from the new bar are kept.
    if (item.id > 0) menuChecks_[item.id] = item.checked;
    SetMenuBar(item.children);
  }
}

// The client area moves with the bar, so a shown window is asked for its picture again.
void HeadlessPlatform::ShowMenuBar(bool shown) {
  Trace("menubar", {{"shown", shown ? 1 : 0}});
  // Compared before menuShown_ changes, so repeating the current state asks for no paint.
  if (shown != menuShown_ && windowShown_) Post(MessageId::Paint);
  menuShown_ = shown;
}

void HeadlessPlatform::CheckMenuItem(int id, bool checked) {
  Trace("menucheck", {{"id", id}, {"checked", checked ? 1 : 0}});
  menuChecks_[id] = checked;
}

bool HeadlessPlatform::IsMenuItemChecked(int id) {
  // An unknown id reads as unchecked, and the lookup adds no entry for it.
  const auto it = menuChecks_.find(id);
  return it != menuChecks_.end() && it->second;
}

int HeadlessPlatform::MenuBarHeight() { return kMenuBarHeight; }

void HeadlessPlatform::DesktopSize(int& width, int& height) {
  width = options_.desktopWidth;
  height = options_.desktopHeight;
}

bool HeadlessPlatform::EnterFullScreen() {
  Trace("fullscreen", {{"on", 1}});
  return true;
}

void HeadlessPlatform::LeaveFullScreen() { Trace("fullscreen", {{"on", 0}}); }

// --- audio ---------------------------------------------------------------------------------------

bool HeadlessPlatform::OpenAudio(std::function<void()> onBufferDone) {
  return audio_.Open(std::move(onBufferDone));
}

void HeadlessPlatform::QueueAudio(const int16_t* samples, size_t frames) {
  audio_.Queue(samples, frames);
}

void HeadlessPlatform::ResetAudio() { audio_.Reset(); }

void HeadlessPlatform::CloseAudio() { audio_.Close(); }

uint64_t HeadlessPlatform::AudioFramesPlayed() { return audio_.FramesPlayed(); }

}  // namespace qv
