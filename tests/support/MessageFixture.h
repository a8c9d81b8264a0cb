// Shared set-up of the message window tests: a host on a virtual clock that records presents
// and holds keys, the screen module, and pictures drawn the expected way to compare with.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CLASS/SCREEN/QVDIBBuf16.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/QVString.h"
#include "support/TestHost.h"

namespace qvtest {

// The UTF-8 text in Shift-JIS as an engine string.
qv::QVString SjisText(const std::string& utf8);
// The bytes as the stream's whole content, read from the start.
void Put(qv::QVMemoryStream& stream, const std::vector<uint8_t>& bytes);
// Compiles UTF-8 script lines (as ScriptBytes makes them) into the interpreter.
void LoadLines(qv::QVScript& script, const std::vector<std::string>& utf8Lines);

class MessageHost : public TestHost {
 public:
  struct Shown {
    uint32_t at;
    int x, y, w, h;
    bool operator==(const Shown&) const = default;
  };
  std::vector<Shown> shown;  // every present with the time it was made
  bool ctrlHeld = false;

  void Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h, int dstX,
               int dstY) override;
  int AsyncKeyState(qv::Key key) override;
  static Shown WholeScreen(uint32_t at) { return {at, 0, 0, 640, 480}; }
};

// The screen module on a grey screen, the clock at 0 with 1 ms sleeps, effects on, no
// fast-forward, an active window and no latches; all of it undone afterwards.
class MessageTest : public testing::Test {
 protected:
  static constexpr uint8_t kGrey = 200;

  void SetUp() override;
  void TearDown() override;

  // A copy of the screen as it is now, to draw the expected picture on.
  static void Snapshot(qv::QVDIBBuf16& picture);
  // Draws text on the picture as the message window draws it: main (20 px) or ruby (9 px) font.
  static void Draw(qv::QVDIBBuf16& picture, int x, int y, const std::string& utf8,
                   const uint8_t (&rgb)[3], bool ruby = false);
  // Compares the screen with the picture, naming the first pixel that differs.
  static testing::AssertionResult ScreenIs(const qv::QVDIBBuf16& picture);

  MessageHost host;
};

}  // namespace qvtest
