// The SAPI voice: one ISpVoice on the window thread, speaking asynchronously.
#include "BACKENDS/win32/SapiVoice.h"

#include <windows.h>
// The speech API's header after windows.h, which it needs.
#include <sapi.h>

#include <cstdio>

#include "CLASS/SYSTEM/WideText.h"

namespace qv {

namespace {

struct Voice {
  ISpVoice* voice = nullptr;
  bool tried = false;
  bool comStarted = false;
};
Voice sapi;

bool Open() {
  if (sapi.tried) return sapi.voice != nullptr;
  sapi.tried = true;
  sapi.comStarted = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  if (FAILED(CoCreateInstance(CLSID_SpVoice, nullptr, CLSCTX_ALL, IID_ISpVoice,
                              reinterpret_cast<void**>(&sapi.voice)))) {
    sapi.voice = nullptr;
    std::fprintf(stderr, "qvplay: Windows has no speech voice here; nothing is read aloud\n");
  }
  return sapi.voice != nullptr;
}

}  // namespace

void SpeakThroughSapi(const std::string& textUtf8) {
  if (!Open()) return;
  const std::wstring wide = Utf8ToWide(textUtf8);
  sapi.voice->Speak(wide.c_str(), SPF_ASYNC | SPF_PURGEBEFORESPEAK | SPF_IS_NOT_XML, nullptr);
}

void CloseSapiVoice() {
  if (sapi.voice != nullptr) sapi.voice->Release();
  if (sapi.comStarted) CoUninitialize();
  sapi = Voice();
}

}  // namespace qv
