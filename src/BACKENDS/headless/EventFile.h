// The headless runner's event file: timed input, answers, screenshots and the end of the run.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PLATFORM/Platform.h"

namespace qv {

enum class EventKind : uint8_t {
  Move,         // x, y
  Click,        // x, y: a move, then the left button released there
  Press,        // x, y: a move, then the left button pressed there (a click releases it)
  RightClick,   // x, y: a move, then the right button released there
  MiddleClick,  // x, y: a move, then the middle button released there
  Wheel,        // value: +120 up, -120 down
  Key,          // key or pad: pressed and released at once
  Hold,         // key or pad
  Release,      // key or pad
  Menu,         // value: command id
  Close,
  Answer,      // value: 1 OK, 0 Cancel; the answer of the next message box
  Screenshot,  // file: PNG name relative to the screenshot folder
  Quit,        // posts Close and answers OK from then on
};

// The joypad's inputs: buttons 1 to 4 (a, b, x, y) and the stick's four directions.
enum class PadInput : uint8_t { A, B, X, Y, Up, Down, Left, Right };
inline constexpr int kPadInputs = 8;

struct HeadlessEvent {
  uint32_t at = 0;  // virtual milliseconds
  EventKind kind = EventKind::Close;
  int32_t x = 0;
  int32_t y = 0;
  int32_t value = 0;
  Key key = Key::Left;
  std::optional<PadInput> pad;  // key, hold and release of "pad NAME" in place of a key
  std::string file;
  int line = 0;      // 1-based line in the event file
  std::string text;  // the event as written, without its time
};

// Parses the whole file: one "MS ACTION [ARGS]" per line, '#' starts a comment. The result is
// ordered by time; events of the same time keep the file's order. False with a message naming
// the line when anything is malformed; a screenshot name may not leave its folder.
[[nodiscard]] bool ParseEventFile(const std::string& text, std::vector<HeadlessEvent>& out,
                                  std::string& error);

// Reads and parses an event file; messages start with the file's name.
[[nodiscard]] bool LoadEventFile(const std::string& path, std::vector<HeadlessEvent>& out,
                                 std::string& error);

// The key of a name such as "Left", "F1" or "PageUp", ignoring case; false for an unknown name.
[[nodiscard]] bool KeyFromName(const std::string& name, Key& out);
// The joypad input of a name such as "a" or "up" (after "pad"), ignoring case.
[[nodiscard]] bool PadInputFromName(const std::string& name, PadInput& out);

}  // namespace qv
