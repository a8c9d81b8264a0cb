// The few libspeechd calls the player makes, looked up with dlopen.
#include "BACKENDS/sdl/SpeechDispatcher.h"

#include <dlfcn.h>

#include <cstdio>

namespace qv {

namespace {

// libspeechd's own values: SPD_MODE_SINGLE, SPD_TEXT.
constexpr int kModeSingle = 0;
constexpr int kPriorityText = 2;

// One process-wide connection, used without a lock, so calls must not overlap. The function
// pointers are valid only while library stays loaded.
struct Dispatcher {
  void* library = nullptr;
  void* connection = nullptr;
  // Set before the first attempt, so a failed start is neither retried nor reported again until
  // CloseSpeechDispatcher resets the struct.
  bool tried = false;
  void* (*open)(const char*, const char*, const char*, int) = nullptr;
  int (*say)(void*, int, const char*) = nullptr;
  int (*cancel)(void*) = nullptr;
  int (*setLanguage)(void*, const char*) = nullptr;
  void (*close)(void*) = nullptr;
};
Dispatcher dispatcher;

template <typename F>
bool Find(F& out, const char* name) {
  // dlsym returns an untyped address; F is deduced from the member passed in, so that member's
  // declared signature must match the C function.
  out = reinterpret_cast<F>(dlsym(dispatcher.library, name));
  return out != nullptr;
}

bool Connect() {
  if (dispatcher.tried) return dispatcher.connection != nullptr;
  dispatcher.tried = true;
  dispatcher.library = dlopen("libspeechd.so.2", RTLD_NOW | RTLD_LOCAL);
  // The library test comes first so that dlsym is not given a null handle. One missing function
  // stops the chain, leaving found false and the connection null.
  const bool found = dispatcher.library != nullptr && Find(dispatcher.open, "spd_open") &&
                     Find(dispatcher.say, "spd_say") && Find(dispatcher.cancel, "spd_cancel") &&
                     Find(dispatcher.setLanguage, "spd_set_language") &&
                     Find(dispatcher.close, "spd_close");
  if (found) dispatcher.connection = dispatcher.open("qvplay", "main", nullptr, kModeSingle);
  if (dispatcher.connection == nullptr) {
    std::fprintf(stderr, "qvplay: %s\n",
                 found ? "speech-dispatcher does not answer; nothing is read aloud"
                       : "speech-dispatcher (libspeechd) is not installed; nothing is read aloud");
  }
  return dispatcher.connection != nullptr;
}

}  // namespace

void SpeakThroughDispatcher(const std::string& textUtf8, const std::string& language) {
  if (!Connect()) return;
  // Cancelling comes before the new text is queued; afterwards it would cut off the new text as
  // well.
  dispatcher.cancel(dispatcher.connection);
  dispatcher.setLanguage(dispatcher.connection, language.c_str());
  dispatcher.say(dispatcher.connection, kPriorityText, textUtf8.c_str());
}

void CloseSpeechDispatcher() {
  // The close function lives inside the library, so it has to run before dlclose unmaps it.
  if (dispatcher.connection != nullptr) dispatcher.close(dispatcher.connection);
  if (dispatcher.library != nullptr) dlclose(dispatcher.library);
  // Clears tried along with the pointers, so a later SpeakThroughDispatcher loads and connects
  // afresh.
  dispatcher = Dispatcher();
}

}  // namespace qv
