// The message window tests' host, screen set-up and picture comparison.
#include "support/MessageFixture.h"

#include "CLASS/SCREEN/QVBlit.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "support/FixtureGame.h"
#include "support/ProgramState.h"
#include "support/ScriptFixture.h"

namespace qvtest {

// Gives message window tests a freshly reset engine, a host that logs presents and can hold Ctrl,
// and an exact screen comparison. A test typically takes a Snapshot of the screen, adds the
// expected text to it with Draw, lets the engine draw, and compares with ScreenIs. Script and text
// arguments are UTF-8 and are converted to Shift-JIS on the way in.
qv::QVString SjisText(const std::string& utf8) { return qv::QVString(Sjis(utf8).c_str()); }

void Put(qv::QVMemoryStream& stream, const std::vector<uint8_t>& bytes) {
  stream.Clear();
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  // Writing leaves the position at the end, so the stream is rewound for the reader.
  stream.Seek(0, 0);
}

void LoadLines(qv::QVScript& script, const std::vector<std::string>& utf8Lines) {
  const std::string bytes = ScriptBytes(utf8Lines);
  qv::QVMemoryStream stream;
  stream.Write(bytes.data(), static_cast<int32_t>(bytes.size()));
  script.LoadScript(stream);
}

void MessageHost::Present(const uint16_t* pixels, int pitch, int srcX, int srcY, int w, int h,
                          int dstX, int dstY) {
  TestHost::Present(pixels, pitch, srcX, srcY, w, h, dstX, dstY);
  // Logs the time and the source rectangle only; the destination is not part of Shown.
  shown.push_back({now, srcX, srcY, w, h});
}

int MessageHost::AsyncKeyState(qv::Key key) {
  return key == qv::Key::Ctrl && ctrlHeld ? 0x8000 : 0;
}

void MessageTest::SetUp() {
  // State left by an earlier test is cleared first, and the screen must exist before it is filled.
  // TearDown goes the other way round.
  ResetProgramState();
  qv::InitScreen();
  qv::FillScreen(kGrey, kGrey, kGrey);
  qv::input.windowActive = 1;
  qv::SetSleepAllowed(1);
  qv::ResetFrameClock();
  qv::VariableStore().ClearGame();
}

void MessageTest::TearDown() {
  qv::ExitScreen();
  ResetProgramState();
}

void MessageTest::Snapshot(qv::QVDIBBuf16& picture) {
  picture.Create(640, 480, 0);
  qv::BltCopy(qv::screenSurface(), picture, 0, 0, 640, 480, 0, 0);
}

void MessageTest::Draw(qv::QVDIBBuf16& picture, int x, int y, const std::string& utf8,
                       const uint8_t (&rgb)[3], bool ruby) {
  qv::QVTextOut16& font = ruby ? qv::smallText() : qv::mainText();
  font.DrawString(picture, x, y, SjisText(utf8), rgb[0], rgb[1], rgb[2]);
}

testing::AssertionResult MessageTest::ScreenIs(const qv::QVDIBBuf16& picture) {
  const qv::QVDC16& screen = qv::screenSurface();
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      // Compares packed 16-bit pixels without tolerance, and the message prints those packed
      // values. The picture must cover 640x480, as one made by Snapshot does.
      const uint16_t got = *screen.PixelPtr(x, y), want = *picture.PixelPtr(x, y);
      if (got != want) {
        return testing::AssertionFailure() << "first difference at (" << x << ", " << y
                                           << "): " << got << " instead of " << want;
      }
    }
  }
  return testing::AssertionSuccess();
}

}  // namespace qvtest
