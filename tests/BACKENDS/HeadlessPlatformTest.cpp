// The headless backend: its clock, event delivery, answers, presents, screenshots and sound.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "BACKENDS/headless/HeadlessPlatform.h"
#include "PLATFORM/PngFile.h"
#include "PLATFORM/Trace.h"
#include "support/TestSupport.h"

namespace qv {
namespace {

// Runs HeadlessPlatform on scripted events and a virtual clock, then checks the messages, key and
// pad states, answers, picture, trace lines and sound it gives back. Start parses the script,
// opens the platform and registers it as the host; after that a test moves time through the
// platform's own calls, and events take effect as the clock reaches them. Files are read back only
// after the clock has passed the event that writes them or after Finish. The sound tests add a
// real thread, which the virtual clock has to wait for.
class HeadlessTest : public ::testing::Test {
 protected:
  // The options are taken by value because the parsed events are added to them before they move
  // into Open. The trace sink is set last, so lines traced during Open are not recorded. A failed
  // ASSERT in here leaves only this helper, and the test body goes on.
  void Start(const std::string& events, HeadlessOptions options = {}) {
    std::string error;
    ASSERT_TRUE(ParseEventFile(events, options.events, error)) << error;
    ASSERT_TRUE(platform_.Open(std::move(options), error)) << error;
    SetHost(&platform_);
    SetTraceSink([this](const std::string& line) { trace_.push_back(line); });
  }
  // Both globals refer to this fixture, the sink through its captured this and the host through
  // platform_. They are cleared here, before the members are destroyed, so that neither outlives
  // what it points to.
  void TearDown() override {
    SetTraceSink(nullptr);
    SetHost(nullptr);
  }
  // Matches part of a line, so a caller can pass a whole JSON line or only the fields that matter.
  bool Traced(const std::string& part) const {
    for (const std::string& line : trace_) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }

  HeadlessPlatform platform_;
  std::vector<std::string> trace_;
};

// An empty poll costs 1 ms so that a loop which only polls still reaches its next event. The first
// empty poll after a sleep is free, so a loop that polls and then sleeps 1 ms advances by 1 ms a
// round, not 2.
TEST_F(HeadlessTest, ClockMovesOnlyBySleepsPresentsAndEmptyPollsThatFollowNoSleep) {
  Start("4 close\n");
  Platform& p = platform_;
  const uint16_t pixel = 0;
  Message m;
  JoystickReading joystick;
  // The rows run in order on one clock and depend on each other. It stands at 2 when they start,
  // and the two empty polls bring it to 4, just when the close arrives for the rows that need a
  // waiting message.
  const struct {
    const char* what;
    std::function<void()> call;
    uint32_t cost;
  } cases[] = {
      {"NowMs", [&] { (void)p.NowMs(); }, 0},
      {"empty HasMessage", [&] { (void)p.HasMessage(); }, 1},
      {"empty TakeMessage", [&] { (void)p.TakeMessage(m); }, 1},
      {"SleepMs(0)", [&] { p.SleepMs(0); }, 0},
      {"HasMessage with the close waiting", [&] { EXPECT_TRUE(p.HasMessage()); }, 0},
      {"TakeMessage of the close", [&] { EXPECT_TRUE(p.TakeMessage(m)); }, 0},
      {"Present", [&] { p.Present(&pixel, 1, 0, 0, 1, 1, 0, 0); }, 1},
      {"AsyncKeyState", [&] { (void)p.AsyncKeyState(Key::Space); }, 0},
      {"ReadJoystick", [&] { EXPECT_FALSE(p.ReadJoystick(joystick)); }, 0},
      {"SleepMs(250)", [&] { p.SleepMs(250); }, 250},
      {"empty HasMessage after a sleep", [&] { (void)p.HasMessage(); }, 0},
      {"empty TakeMessage after a poll", [&] { (void)p.TakeMessage(m); }, 1},
      {"SleepMs(1)", [&] { p.SleepMs(1); }, 1},
      {"empty TakeMessage after a sleep", [&] { (void)p.TakeMessage(m); }, 0},
      {"Present after a sleep", [&] { p.Present(&pixel, 1, 0, 0, 1, 1, 0, 0); }, 1},
  };
  EXPECT_EQ(p.NowMs(), 0u);
  p.SleepMs(2);
  (void)p.HasMessage();  // free after the sleep; the next empty poll costs again
  for (const auto& c : cases) {
    const uint32_t before = p.NowMs();
    c.call();
    EXPECT_EQ(p.NowMs() - before, c.cost) << c.what;
  }
}

// Save captions and date assignments read a virtual date, so runs repeat whatever the real day.
TEST_F(HeadlessTest, LocalTimeStartsAtTheFixedDateAndFollowsTheClock) {
  Start("");
  std::tm t{};
  ASSERT_TRUE(LocalTimeNow(t));
  // tm_year counts from 1900 and tm_mon from 0, so 100, 0 and 1 are 1 January 2000.
  EXPECT_EQ(t.tm_year, 100);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_hour, 0);
  EXPECT_EQ(t.tm_sec, 0);
  // 62999 ms is 62 whole seconds, or 1 minute 2 seconds; the remaining 999 ms must be dropped, not
  // rounded up to a third second.
  platform_.SleepMs(62999);
  ASSERT_TRUE(LocalTimeNow(t));
  EXPECT_EQ(t.tm_hour, 0);
  EXPECT_EQ(t.tm_min, 1);
  EXPECT_EQ(t.tm_sec, 2);
}

// The eleven events give thirteen messages, because click and rclick each send a mouse move to the
// spot before the button-up. Events of equal time keep their order in the file, and key and hold
// both arrive as KeyDown with the key in value.
TEST_F(HeadlessTest, DeliversEventsAsMessagesWhenTheClockReachesThem) {
  Start(
      "0 click 3 4\n"
      "10 rclick 5 -6\n"
      "10 wheel down\n"
      "12 menu 105\n"
      "12 close\n"
      "13 key F1\n"
      "13 hold F1\n"
      "14 wheel up\n"
      "14 key PageUp\n"
      "14 hold pagedown\n"
      "15 move 7 8\n");
  struct Seen {
    uint32_t t;
    MessageId id;
    int32_t x, y, value;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // No sleep is needed: an empty TakeMessage moves the clock 1 ms, while a successful one leaves
  // it, so all messages of one event time are recorded with that time.
  while (platform_.NowMs() < 20) {
    Message m;
    if (platform_.TakeMessage(m)) seen.push_back({platform_.NowMs(), m.id, m.x, m.y, m.value});
  }
  const int32_t f1 = static_cast<int32_t>(Key::F1);
  const int32_t pageUp = static_cast<int32_t>(Key::PageUp);
  const int32_t pageDown = static_cast<int32_t>(Key::PageDown);
  const std::vector<Seen> expected = {
      {0, MessageId::MouseMove, 3, 4, 0},     {0, MessageId::LeftButtonUp, 3, 4, 0},
      {10, MessageId::MouseMove, 5, -6, 0},   {10, MessageId::RightButtonUp, 5, -6, 0},
      {10, MessageId::Wheel, 0, 0, -120},     {12, MessageId::Command, 0, 0, 105},
      {12, MessageId::Close, 0, 0, 0},        {13, MessageId::KeyDown, 0, 0, f1},
      {13, MessageId::KeyDown, 0, 0, f1},     {14, MessageId::Wheel, 0, 0, 120},
      {14, MessageId::KeyDown, 0, 0, pageUp}, {14, MessageId::KeyDown, 0, 0, pageDown},
      {15, MessageId::MouseMove, 7, 8, 0},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_TRUE(seen[i] == expected[i]) << "message " << i << " at " << seen[i].t;
  }
  // A delivered event is traced with its time, its text and its line in the script, so a run can
  // be matched to the file that drove it.
  EXPECT_TRUE(Traced(R"({"t":10,"ev":"event","event":"rclick 5 -6","line":2})"));
  EXPECT_TRUE(Traced(R"({"t":15,"ev":"event","event":"move 7 8","line":11})"));
}

TEST_F(HeadlessTest, KeysAreHeldOrReportedOnceAfterATap) {
  Start(
      "0 key Space\n"
      "0 hold Left\n"
      "5 release Left\n"
      "6 hold Up\n"
      "7 release Up\n");
  Platform& p = platform_;
  // An event at time 0 already counts, although nothing has polled or slept yet.
  EXPECT_NE(p.AsyncKeyState(Key::Space), 0);
  EXPECT_EQ(p.AsyncKeyState(Key::Space), 0);  // the tap is reported once
  // Bit 0x8000 says the key is down now, and bit 1 that it was pressed since the last query.
  // Asking clears bit 1, so the second query of the held key gives 0x8000 alone.
  EXPECT_EQ(p.AsyncKeyState(Key::Left), 0x8001);
  EXPECT_EQ(p.AsyncKeyState(Key::Left), 0x8000);
  p.SleepMs(5);
  EXPECT_EQ(p.AsyncKeyState(Key::Left), 0);
  // The clock goes from 5 to 10 and passes both the press at 6 and the release at 7, so only the
  // pressed-since bit is left.
  p.SleepMs(5);  // held and released between two queries
  EXPECT_EQ(p.AsyncKeyState(Key::Up), 1);
  EXPECT_EQ(p.AsyncKeyState(Key::Up), 0);
  EXPECT_EQ(p.AsyncKeyState(Key::Down), 0);
}

TEST_F(HeadlessTest, ThePadAppearsWithItsFirstEventAndReportsTapsOnce) {
  Start(
      "5 key pad a\n"
      "5 hold pad left\n"
      "5 hold pad up\n"
      "6 release pad up\n"
      "6 hold pad y\n"
      "7 key pad down\n"
      "7 release pad left\n"
      "7 hold pad right\n");
  Platform& p = platform_;
  JoystickReading r;
  EXPECT_FALSE(p.ReadJoystick(r)) << "no pad before its first event";
  p.SleepMs(5);
  // Each row's sleep comes after its reading: the first two readings are taken at 5 ms, the third
  // at 6 and the last two at 7. Axes run from 0 to 65535 with 32767 at rest; a is button bit 0 and
  // y is bit 3. A tapped direction moves the axis for one reading, so y falls back from 65535 to
  // 32767.
  const struct {
    uint32_t x, y, buttons;
    uint32_t sleep;  // before the next reading
  } readings[] = {
      {0, 0, 0b0001, 0},          // the tap of a with left and up held
      {0, 0, 0, 1},               // the tap is reported once
      {0, 32767, 0b1000, 1},      // up let go, y held
      {65535, 65535, 0b1000, 0},  // down tapped, right held
      {65535, 32767, 0b1000, 0},
  };
  for (const auto& expected : readings) {
    ASSERT_TRUE(p.ReadJoystick(r)) << p.NowMs();
    EXPECT_EQ(r.x, expected.x) << p.NowMs();
    EXPECT_EQ(r.y, expected.y) << p.NowMs();
    EXPECT_EQ(r.buttons, expected.buttons) << p.NowMs();
    p.SleepMs(expected.sleep);
  }
}

// An answer can be used only once the clock has reached it. The box "a" takes the cancel of time
// 0, and "b" gets OK because the next answer is not due before 1. A plain OK box returns true but
// still uses up an answer, which leaves none for "d".
TEST_F(HeadlessTest, MessageBoxesTakeTheNextAnswerAndOkAfterQuit) {
  Start(
      "0 answer cancel\n"
      "1 answer cancel\n"
      "2 answer cancel\n"
      "2 quit\n"
      "3 answer cancel\n");
  Platform& p = platform_;
  EXPECT_FALSE(p.ShowMessageBox("a", "c", MessageBoxKind::OkCancel));
  EXPECT_TRUE(p.ShowMessageBox("b", "c", MessageBoxKind::OkCancel));  // default OK
  p.SleepMs(1);
  EXPECT_TRUE(p.ShowMessageBox("ok box", "c", MessageBoxKind::Ok));  // takes the cancel
  EXPECT_TRUE(p.ShowMessageBox("d", "c", MessageBoxKind::OkCancel));
  // This passes 2 and 3, so one cancel from before the quit and one from after it have both come
  // due. The OK for "e" shows that the quit overrules them.
  p.SleepMs(2);
  EXPECT_TRUE(p.ShowMessageBox("e", "c", MessageBoxKind::OkCancel));  // quit answers OK
  EXPECT_TRUE(Traced(R"("ev":"msgbox","text":"a","caption":"c","answer":"cancel")"));
  EXPECT_TRUE(Traced(R"("ev":"msgbox","text":"e","caption":"c","answer":"ok")"));
}

TEST_F(HeadlessTest, UntilEndsTheRunLikeQuit) {
  HeadlessOptions options;
  options.runMs = 40;
  Start("39 answer cancel\n", options);
  Message m;
  // Each empty TakeMessage moves the clock 1 ms, so the loop ends at the run limit. The answer at
  // 39 queues no message and can't end it early.
  while (!platform_.TakeMessage(m)) {
  }
  EXPECT_EQ(m.id, MessageId::Close);
  EXPECT_EQ(platform_.NowMs(), 40u);
  // The cancel from 39 is still unused, yet the box returns OK because the run has ended.
  EXPECT_TRUE(platform_.ShowMessageBox("x", "y", MessageBoxKind::OkCancel));
  // The delimiter x is needed because the text itself contains a closing bracket followed by a
  // quote, which would end a plain raw string.
  EXPECT_TRUE(Traced(R"x("event":"quit (--run-ms)")x"));
}

TEST_F(HeadlessTest, PresentsClipToThePictureAndScreenshotsSaveIt) {
  qvtest::TempDir dir;
  HeadlessOptions options;
  options.screenshotDir = dir.Path().string();
  Start("5 screenshot shots/one.png\n", options);
  // A 4 x 3 source whose pixels count up.
  std::vector<uint16_t> source(12);
  // The pixel at column x, row y gets y * 4 + x + 1, so a value found in the picture tells which
  // source pixel landed there.
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<uint16_t>(i + 1);
  platform_.Present(source.data(), 4, 0, 0, 4, 3, 638, 478);  // only 2 x 2 fit
  // Two columns and one row fall off the top left, so picture pixel (0, 0) shows source column 2,
  // row 1: 1 * 4 + 2 + 1 = 7.
  platform_.Present(source.data(), 4, 0, 0, 4, 3, -2, -1);    // the lower right 2 x 2 show
  platform_.Present(source.data(), 4, 0, 0, 4, 3, 640, 0);    // nothing fits
  const std::vector<uint16_t>& picture = platform_.Picture();
  const struct {
    int x, y;
    uint16_t value;
  } probes[] = {{638, 478, 1}, {639, 478, 2}, {638, 479, 5}, {639, 479, 6}, {637, 478, 0},
                {0, 0, 7},     {1, 0, 8},     {0, 1, 11},    {1, 1, 12},    {2, 0, 0}};
  for (const auto& probe : probes) {
    EXPECT_EQ(picture[probe.y * 640 + probe.x], probe.value) << probe.x << "," << probe.y;
  }
  // The three presents cost at most 1 ms each, so the screenshot at 5 is still to come and is
  // taken here, after all of them.
  platform_.SleepMs(5);
  RgbaImage shot;
  // The test never makes the shots folder; the platform has to create it below screenshotDir.
  ASSERT_TRUE(ReadPng((dir / "shots/one.png").string(), shot));
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  // Pixel 12 (0x000C) is blue 12 of 31, widened to 8 bits by bit replication.
  EXPECT_EQ(shot.pixels[(1 * 640 + 1) * 4 + 2], (12 << 3) | (12 >> 2));
  EXPECT_EQ(shot.pixels[(1 * 640 + 1) * 4 + 0], 0);
  EXPECT_TRUE(platform_.Finish());
}

// The screenshot folder is really a plain file, so no path below it can be created. The run
// carries on past the failed write, and Finish reports it by returning false.
TEST_F(HeadlessTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
  qvtest::TempDir dir;
  qvtest::WriteFile(dir / "file", "not a folder");
  HeadlessOptions options;
  options.screenshotDir = (dir / "file").string();
  Start("0 screenshot a.png\n", options);
  platform_.SleepMs(1);
  EXPECT_FALSE(platform_.Finish());
}

// --- sound ---------------------------------------------------------------------------------------

std::vector<int16_t> ReadWavSamples(const std::string& path) {
  // Checks the 44-byte WAV header at its fixed offsets and returns the rest as 16-bit samples,
  // left and right interleaved. The checks are EXPECTs because gtest's ASSERT macros can't be used
  // in a function that returns a value.
  const std::string bytes = qvtest::ReadFile(path);
  EXPECT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(bytes.substr(36, 4), "data");
  // Reads a little-endian number. The bytes go through uint8_t first because char may be signed,
  // and a byte from 0x80 up would then spread its sign over the higher bits.
  const auto u32 = [&](size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(bytes[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
  };
  EXPECT_EQ(u32(24), 44100u);
  // The data size leaves out the 44 header bytes; the RIFF size below leaves out only the first 8.
  EXPECT_EQ(u32(40), bytes.size() - 44);
  EXPECT_EQ(u32(4), bytes.size() - 8);
  std::vector<int16_t> samples((bytes.size() - 44) / 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[44 + 2 * i]) |
                                      static_cast<uint8_t>(bytes[45 + 2 * i]) << 8);
  }
  return samples;
}

// A streaming thread that answers each completion notice late, with a buffer of one value.
class SlowStreamer {
 public:
  explicit SlowStreamer(Platform& host) : host_(host), thread_([this] { Run(); }) {}
  ~SlowStreamer() {
    {
      // The flag is set under the mutex so that the change can't fall between Run's check of its
      // condition and its going to sleep, where the wake-up would be lost.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  // Notices are counted, not flagged: two that arrive while Run is busy still bring two buffers.
  void Notice() {
    std::lock_guard lock(mutex_);
    ++notices_;
    wake_.notify_one();
  }
  // The values count 1, 2, 3, so the capture shows which buffer is playing. The mutex doesn't
  // guard next_: the tests call this themselves only before they advance the clock, and from then
  // on it is left to Run.
  void QueueNext() {
    const std::vector<int16_t> buffer(AudioDevice::kBufferFrames * 2, next_++);
    host_.QueueAudio(buffer.data(), AudioDevice::kBufferFrames);
  }

 private:
  void Run() {
    std::unique_lock lock(mutex_);
    while (true) {
      // The condition is checked before waiting as well, so a notice that came while the thread
      // was busy is not missed, and a spurious wake-up does nothing.
      wake_.wait(lock, [this] { return notices_ > 0 || stop_; });
      // Stopping comes before pending notices, so the destructor's join does not wait for further
      // refills.
      if (stop_) return;
      --notices_;
      // The mutex is released while sleeping and queueing, so that Notice can take it in the
      // meantime.
      lock.unlock();
      // This is 20 ms of real time. The virtual clock could run far ahead in that time, so a
      // capture without gaps shows that the platform waited for the refill.
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      QueueNext();
      lock.lock();
    }
  }

  Platform& host_;
  std::mutex mutex_;
  std::condition_variable wake_;
  int notices_ = 0;
  bool stop_ = false;
  int16_t next_ = 1;
  // Declared last so that it is constructed last: Run starts at once and uses the members above.
  std::thread thread_;
};

TEST_F(HeadlessTest, CapturesQueuedBuffersInVirtualTimeWaitingForEachRefill) {
  qvtest::TempDir dir;
  HeadlessOptions options;
  options.audioPath = (dir / "out.wav").string();
  Start("", options);
  platform_.SleepMs(100);  // no device yet: silence
  {
    // The callback refers to streamer, so the device is closed before this scope ends and destroys
    // it.
    SlowStreamer streamer(platform_);
    ASSERT_TRUE(platform_.OpenAudio([&] { streamer.Notice(); }));
    EXPECT_FALSE(platform_.OpenAudio([] {}));
    streamer.QueueNext();
    streamer.QueueNext();
    // A millisecond is 44.1 frames, so the fraction has to be carried from sleep to sleep: 1000
    // sleeps must give 44100 frames, where dropping it each time would give 44000.
    for (int i = 0; i < 1000; ++i) platform_.SleepMs(1);
    EXPECT_EQ(platform_.AudioFramesPlayed(), 44100u);
    platform_.ResetAudio();
    platform_.CloseAudio();
  }
  platform_.SleepMs(100);  // closed again: silence
  ASSERT_TRUE(platform_.Finish());
  const std::vector<int16_t> samples = ReadWavSamples(options.audioPath);
  // The capture covers the whole run, 100 + 1000 + 100 ms, with the device open or not: 1200 * 441
  // / 10 = 52920 frames of two samples.
  ASSERT_EQ(samples.size(), 1200u * 441 / 10 * 2);
  const size_t start = 4410 * 2;  // the device opened at 100 ms
  const size_t buffer = AudioDevice::kBufferFrames * 2;
  // A buffer lasts 250 ms, so exactly four fill the second the device was open: the two queued by
  // hand and two refills. Any gap or repeat would shift the values.
  const struct {
    size_t from, to;
    int16_t value;
  } spans[] = {{0, start, 0},
               {start, start + buffer, 1},
               {start + buffer, start + 2 * buffer, 2},
               {start + 2 * buffer, start + 3 * buffer, 3},
               {start + 3 * buffer, start + 4 * buffer, 4},
               {start + 4 * buffer, samples.size(), 0}};
  for (const auto& span : spans) {
    for (size_t i = span.from; i < span.to; ++i) {
      ASSERT_EQ(samples[i], span.value) << "sample " << i;
    }
  }
}

// A wait for a message stands for rounds of a 1 ms sleep: it sleeps at least 1 ms and stops at
// its deadline, at an event, and where the sound buffer playing ends, whose refill may change what
// the caller waits for.
TEST_F(HeadlessTest, AWaitForAMessageStopsAtItsDeadlineAnEventOrABuffersEnd) {
  Start("700 move 1 1\n1000 key Space\n");
  const auto wait = [&](uint32_t deadline) {
    platform_.WaitMessage(deadline);
    return platform_.NowMs();
  };
  EXPECT_EQ(wait(50), 50u) << "no device: the deadline";
  EXPECT_EQ(wait(50), 51u) << "a deadline passed: one round";
  // Brings the clock from 51 to 100, so that the 250 ms buffers end at the round times used below.
  platform_.SleepMs(49);
  SlowStreamer streamer(platform_);
  ASSERT_TRUE(platform_.OpenAudio([&] { streamer.Notice(); }));
  streamer.QueueNext();
  streamer.QueueNext();  // from 100 ms on: buffers end at 350, 600, 850 ...
  Message message;
  // The rows share one clock, each wait starting where the last one stopped. The last deadline,
  // 1090, lies past the Space event at 1000 but before the buffer's end at 1100, so reaching it
  // shows that the event did not cut the wait short.
  const struct {
    const char* what;
    uint32_t deadline, endsAt;
    bool takeMessages;  // before the wait
  } cases[] = {
      {"the deadline before the buffer's end", 300, 300, false},
      {"the buffer's end", 1000, 350, false},
      {"the next buffer's end", 1000, 600, false},
      {"the event that queues a message", 1000, 700, false},
      {"a message waiting: one round", 1000, 701, false},
      {"the message taken: the next buffer's end", 1200, 850, true},
      {"an event that queues nothing stops only the clock", 1090, 1090, false},
  };
  for (const auto& c : cases) {
    // Empties the queue first, since a message left waiting would end the wait after one round, as
    // in the row before.
    while (c.takeMessages && platform_.TakeMessage(message)) {
    }
    EXPECT_EQ(wait(c.deadline), c.endsAt) << c.what;
  }
  // The device must be closed before streamer goes out of scope, because its callback refers to
  // it.
  platform_.ResetAudio();
  platform_.CloseAudio();
}

TEST_F(HeadlessTest, AStreamThatStopsAnsweringGivesSilenceAndTheRunGoesOn) {
  qvtest::TempDir dir;
  HeadlessOptions options;
  options.audioPath = (dir / "out.wav").string();
  options.audioWaitMs = 50;
  Start("", options);
  const std::vector<int16_t> buffer(AudioDevice::kBufferFrames * 2, 9);
  // The callback ignores the notices, so no buffer is queued beyond the two below, which last 500
  // ms. The sleep of 600 ms therefore runs into a refill that never comes.
  ASSERT_TRUE(platform_.OpenAudio([] {}));
  platform_.QueueAudio(buffer.data(), AudioDevice::kBufferFrames);
  platform_.QueueAudio(buffer.data(), AudioDevice::kBufferFrames);
  platform_.SleepMs(600);  // two buffers, then one wait that times out
  ASSERT_TRUE(platform_.Finish());
  const std::vector<int16_t> samples = ReadWavSamples(options.audioPath);
  // The length is still the full 600 ms, so the time after the missing refill was written as
  // silence, not left out.
  ASSERT_EQ(samples.size(), 600u * 441 / 10 * 2);
  // buffer.size() counts samples of both channels, so these two probes are the last sample of the
  // second buffer and the first one after it.
  EXPECT_EQ(samples[2 * buffer.size() - 1], 9);
  EXPECT_EQ(samples[2 * buffer.size()], 0);
}

}  // namespace
}  // namespace qv
