// Loading, saving and toggling the settings.
#include "APP/Settings.h"

#include <string>

#include "APP/DisplayMode.h"
#include "APP/IniFile.h"
#include "APP/QVApp.h"
#include "APP/QVMenu.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

namespace {

constexpr const char* kSection = "SYS";
constexpr const char* kOwnSection = "QV";

struct Switch {
  const char* key;
  int32_t fallback;  // the stored value when the key is absent (0 = on)
  uint8_t* flag;
  int menuId;
};

// In the order they are read and written.
const Switch kSwitches[] = {
    {"BGM", 0, &settings.bgmOn, kMenuBgm},        {"PCM", 0, &settings.pcmOn, kMenuSoundEffects},
    {"VOICE", 0, &settings.voiceOn, kMenuVoices}, {"EFF", 0, &settings.effectsOn, kMenuEffects},
    {"JOY", 1, &settings.joypadOn, kMenuJoypad},
};

const char* Stored(bool on) { return on ? "0" : "1"; }

}  // namespace

void LoadSettings(QVApp& app) {
  IniFile ini;
  (void)ini.Load(resources.settingsPath);
  if (ini.GetInt(kSection, "FULL", 1) == 0 && app.smallScreen == 0) {
    ToggleFullScreen(app);
    if (app.fullScreen != 0) {
      Host().ShowMenuBar(false);
      app.menuShown = 0;
    }
  }
  for (const Switch& s : kSwitches) {
    const bool on = ini.GetInt(kSection, s.key, s.fallback) == 0;
    *s.flag = on ? 1 : 0;
    if (on) Host().CheckMenuItem(s.menuId, true);
  }
  WindowScale scale;
  scale.steps = ini.GetInt(kOwnSection, "SCALE", 1);
  scale.free = ini.GetInt(kOwnSection, "FIT", 0) != 0;
  Host().SetWindowScale(scale);
}

bool SaveSettings(const QVApp& app) {
  IniFile ini;
  bool ok = ini.Load(resources.settingsPath) != IniFile::LoadResult::Unreadable;
  if (ok) {
    ini.Set(kSection, "FULL", Stored(app.fullScreen != 0));
    for (const Switch& s : kSwitches) ini.Set(kSection, s.key, Stored(*s.flag != 0));
    WindowScale scale;
    if (Host().GetWindowScale(scale)) {
      ini.Set(kOwnSection, "SCALE", std::to_string(scale.steps));
      ini.Set(kOwnSection, "FIT", scale.free ? "1" : "0");
    }
    ok = ini.Save(resources.settingsPath);
  }
  Trace("write", {{"file", "System.ini"}, {"ok", ok ? 1 : 0}});
  return ok;
}

void ToggleSetting(int id) {
  for (const Switch& s : kSwitches) {
    if (s.menuId != id || id == kMenuJoypad) continue;
    const bool on = !Host().IsMenuItemChecked(id);
    Host().CheckMenuItem(id, on);
    *s.flag = on ? 1 : 0;
    if (id == kMenuBgm) {
      if (on) {
        ReplayBgm();
      } else {
        StopBgm();
      }
    }
  }
}

}  // namespace qv
