// Fuzzes the message window: arbitrary page text shown with and without the typewriter until it
// stops, redrawn with and without a name, and again from a text position taken from the input,
// as a damaged save would leave it.
#include <cstddef>
#include <cstdint>

#include "CLASS/MESSAGE/QVMessageOut.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVFlag.h"
#include "CLASS/SYSTEM/QVString.h"
#include "RUNTIME/FrameTiming.h"
#include "RUNTIME/Input.h"
#include "support/TestHost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static qvtest::TestHost* host = [] {
    auto* h = new qvtest::TestHost;
    h->pumpStepMs = 1000;  // long delays from "W:" codes pass in a few rounds
    qv::InitScreen();
    qv::CreateVariableStore();
    qv::SetSleepAllowed(1);
    qv::input.windowActive = 1;
    return h;
  }();
  if (size < 3 || size > 4096) return 0;
  host->presents.clear();
  const uint8_t flags = data[0];
  qv::settings.effectsOn = flags & 1;
  qv::screenState.skipMode = (flags >> 1) & 1;
  const bool typewriter = (flags & 4) != 0;
  qv::VariableStore().SetString(flags % 100, qv::QVString(reinterpret_cast<const char*>(data), 3));

  qv::QVMessageOut out;
  out.SetArea(84, 343, 566, 450, 10, 1);
  out.Reset();
  const qv::QVString page(reinterpret_cast<const char*>(data + 3), static_cast<int32_t>(size - 3));
  for (int i = 0; i < 64 && out.ShowText(page, typewriter) != qv::TextStop::None; ++i) {
  }
  out.Redraw(page);
  out.RedrawWithName(page, page);
  out.SetTextPosition(static_cast<int16_t>(data[1] | data[2] << 8));
  out.Redraw(page);
  (void)out.ShowText(page, typewriter);
  return 0;
}
