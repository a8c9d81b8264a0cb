// Loading, saving and toggling the settings.
#include "APP/Settings.h"

#include <cerrno>
#include <string>
#include <vector>

#include "APP/DisplayMode.h"
#include "APP/IniFile.h"
#include "APP/QVApp.h"
#include "APP/QVMenu.h"
#include "APP/TranslationChoice.h"
#include "CLASS/MESSAGE/TextFeed.h"
#include "CLASS/SCREEN/QVScreen.h"
#include "CLASS/SCRIPT/QVScript.h"
#include "CLASS/SOUND/SoundManager.h"
#include "CLASS/SYSTEM/AsciiText.h"
#include "CLASS/SYSTEM/Resource.h"
#include "PLATFORM/Platform.h"
#include "PLATFORM/Trace.h"
#include "PLATFORM/Warning.h"
#include "RUNTIME/Input.h"
#include "RUNTIME/SettingsFlags.h"

namespace qv {

namespace {

constexpr const char* kSection = "SYS";
constexpr const char* kOwnSection = "QV";
constexpr const char* kLanguageKey = "TRANSLATION";  // a catalogue's stem; empty: the original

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

// The text outputs for readers' tools, in section "QV", 1 on: written back only once the file
// named them or the reader toggled them, so a file that never did stays as it was.
struct OwnSwitch {
  const char* key;
  uint8_t* flag;
  int menuId;
  bool kept;
};
OwnSwitch ownSwitches[] = {
    {"CLIPBOARD", &textFeed.clipboard, kMenuClipboard, false},
    {"SPEECH", &textFeed.speech, kMenuSpeech, false},
};

// The player's numbers in section "QV", in the order they are written; absent ones have the
// built-in values of SettingsFlags.
struct Number {
  const char* key;
  int32_t SettingsFlags::*field;
  int32_t low, high;
  // Written only once the file has it or it is not the built-in value, so that a file written
  // without the reader's aids chosen stays as it was.
  bool writtenWhenChosen = false;
};

const Number kNumbers[] = {
    {"TEXTSPEED", &SettingsFlags::textSpeed, 0, 1000},
    {"AUTOWAIT", &SettingsFlags::autoWait, 0, 60000},
    {"AUTOCHAR", &SettingsFlags::autoChar, 0, 1000},
    {"BGMVOLUME", &SettingsFlags::bgmVolume, 0, 100},
    {"SEVOLUME", &SettingsFlags::seVolume, 0, 100},
    {"VOICEVOLUME", &SettingsFlags::voiceVolume, 0, 100},
    {"GAPLESS", &SettingsFlags::gapless, 0, 1},
    {"TITLEHIGHLIGHT", &SettingsFlags::titleHighlight, 0, 1, true},
    {"INTROSKIP", &SettingsFlags::introSkip, 0, 1, true},
    {"BACKLOGCOVER", &SettingsFlags::backlogCover, 0, 1, true},
    {"WHEELDOWN", &SettingsFlags::wheelDownReads, 0, 1, true},
    {"CONFIRM", &SettingsFlags::confirm, 0, 1, true},
};

// A whole decimal number, optionally negative, clamped to the range; anything else is the
// built-in value.
int32_t ReadNumber(const IniFile& ini, const Number& n) {
  const int32_t builtIn = SettingsFlags{}.*n.field;
  std::string text;
  if (!ini.Get(kOwnSection, n.key, text)) return builtIn;
  const bool negative = !text.empty() && text[0] == '-';
  const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
    return builtIn;
  }
  if (negative) return n.low;
  uint32_t value = 0;
  // More digits than a 32-bit number holds is far above any range.
  if (!ParseDecimal(digits.substr(0, 10), UINT32_MAX, value) || digits.size() > 10) return n.high;
  return value > static_cast<uint32_t>(n.high) ? n.high
                                               : std::max(static_cast<int32_t>(value), n.low);
}

// A menu group of radio items with consecutive ids from firstId, one per value.
struct Radio {
  int firstId;
  int32_t SettingsFlags::*field;
  std::vector<int32_t> values;
};

const std::vector<int32_t> kPercentSteps = {0, 25, 50, 75, 100};
const Radio kRadios[] = {
    {kMenuTextSpeed, &SettingsFlags::textSpeed, {80, kTypewriterDelay, 20, 0}},
    {kMenuAutoSpeed, &SettingsFlags::autoWait, {3000, 1500, 700}},
    {kMenuBgmVolume, &SettingsFlags::bgmVolume, kPercentSteps},
    {kMenuSeVolume, &SettingsFlags::seVolume, kPercentSteps},
    {kMenuVoiceVolume, &SettingsFlags::voiceVolume, kPercentSteps},
};

// Sets or clears the check of the item that shows the value, if one does.
void CheckRadio(const Radio& radio, int32_t value, bool checked) {
  for (size_t i = 0; i < radio.values.size(); ++i) {
    if (radio.values[i] == value)
      Host().CheckMenuItem(radio.firstId + static_cast<int>(i), checked);
  }
}

int FilterItem(PictureFilter filter) { return kMenuFilter + static_cast<int>(filter); }

// The settings in force: the message window's default speed and the sound's.
void ApplyPlayerSettings(QVApp& app) {
  app.game.script->Group3().message.SetDefaultDelay(settings.textSpeed);
  ApplySoundSettings();
}

}  // namespace

void LoadDevMode() {
  IniFile ini;
  (void)ini.Load(resources.settingsPath);
  if (ini.GetInt(kOwnSection, "DEV", 0) != 0) settings.devMode = 1;
}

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
  // Without a scale of its own the window fits the desktop.
  scale.steps = ini.GetInt(kOwnSection, "SCALE", 0);
  scale.free = ini.GetInt(kOwnSection, "FIT", 0) != 0;
  std::string filter;
  if (ini.Get(kOwnSection, "FILTER", filter)) (void)PictureFilterNamed(filter, scale.filter);
  Host().SetWindowScale(scale);
  if (Host().GetWindowScale(scale)) {
    if (scale.free) Host().CheckMenuItem(kMenuFit, true);
    Host().CheckMenuItem(FilterItem(scale.filter), true);
  }
  for (const Number& n : kNumbers) settings.*n.field = ReadNumber(ini, n);
  for (OwnSwitch& s : ownSwitches) {
    std::string value;
    s.kept = ini.Get(kOwnSection, s.key, value);
    *s.flag = s.kept && value == "1" ? 1 : 0;
    if (*s.flag != 0) Host().CheckMenuItem(s.menuId, true);
  }
  std::string language;
  ApplyLanguageSetting(ini.Get(kOwnSection, kLanguageKey, language) ? &language : nullptr);
  for (const Radio& radio : kRadios) CheckRadio(radio, settings.*radio.field, true);
  ApplyPlayerSettings(app);
}

bool SaveSettings(const QVApp& app) {
  IniFile ini;
  // A file that cannot be read whole is not replaced: its other sections would be lost.
  const bool readable = ini.Load(resources.settingsPath) != IniFile::LoadResult::Unreadable;
  bool ok = readable;
  int reason = 0;
  if (ok) {
    ini.Set(kSection, "FULL", Stored(app.fullScreen != 0));
    for (const Switch& s : kSwitches) ini.Set(kSection, s.key, Stored(*s.flag != 0));
    WindowScale scale;
    if (Host().GetWindowScale(scale)) {
      ini.Set(kOwnSection, "SCALE", std::to_string(scale.steps));
      ini.Set(kOwnSection, "FIT", scale.free ? "1" : "0");
      ini.Set(kOwnSection, "FILTER", std::string(NameOf(scale.filter)));
    }
    for (const Number& n : kNumbers) {
      const int32_t value = settings.*n.field;
      std::string had;
      if (n.writtenWhenChosen && value == SettingsFlags{}.*n.field &&
          !ini.Get(kOwnSection, n.key, had))
        continue;
      ini.Set(kOwnSection, n.key, std::to_string(value));
    }
    for (const OwnSwitch& s : ownSwitches) {
      if (s.kept) ini.Set(kOwnSection, s.key, *s.flag != 0 ? "1" : "0");
    }
    if (std::string language; LanguageSettingKept(language)) {
      ini.Set(kOwnSection, kLanguageKey, language);
    }
    ok = ini.Save(resources.settingsPath);
    reason = errno;
  }
  Trace("write", {{"file", "System.ini"}, {"ok", ok ? 1 : 0}});
  if (!readable) {
    Warn(std::string("cannot read ") + resources.settingsPath.CStr() +
         (IsLinkInSaveFolder(QVString("System.ini")) ? " (a link, which is not followed)"
                                                     : " whole") +
         ", so it is not replaced");
  } else if (!ok) {
    Warn(WriteFailure(resources.settingsPath.CStr(), reason));
  }
  return ok;
}

void ToggleSetting(int id) {
  for (OwnSwitch& s : ownSwitches) {
    if (s.menuId != id) continue;
    *s.flag = *s.flag != 0 ? 0 : 1;
    s.kept = true;
    Host().CheckMenuItem(id, *s.flag != 0);
  }
  for (const Switch& s : kSwitches) {
    if (s.menuId != id) continue;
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

bool ChooseSetting(QVApp& app, int id) {
  if (id == kMenuFit) {
    WindowScale scale;
    if (Host().GetWindowScale(scale)) {
      scale.free = !scale.free;
      Host().SetWindowScale(scale);
      Host().CheckMenuItem(kMenuFit, scale.free);
    }
    return true;
  }
  const int filterIndex = id - kMenuFilter;
  if (filterIndex >= 0 && filterIndex < static_cast<int>(kPictureFilterNames.size())) {
    WindowScale scale;
    if (Host().GetWindowScale(scale)) {
      Host().CheckMenuItem(FilterItem(scale.filter), false);
      scale.filter = static_cast<PictureFilter>(filterIndex);
      Host().SetWindowScale(scale);
      Host().CheckMenuItem(FilterItem(scale.filter), true);
    }
    return true;
  }
  for (const Radio& radio : kRadios) {
    const int index = id - radio.firstId;
    if (index < 0 || index >= static_cast<int>(radio.values.size())) continue;
    CheckRadio(radio, settings.*radio.field, false);
    settings.*radio.field = radio.values[static_cast<size_t>(index)];
    CheckRadio(radio, settings.*radio.field, true);
    ApplyPlayerSettings(app);
    return true;
  }
  return false;
}

}  // namespace qv
