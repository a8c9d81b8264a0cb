// Fuzzes the settings file's reader and editor: any text reads back unchanged, and every edit
// reads back as written.
#include "APP/IniFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  qv::IniFile ini;
  ini.Parse(text);
  if (ini.Text() != text) std::abort();  // nothing is lost or changed without an edit
  static constexpr const char* kSections[] = {"SYS", "sys", "QV", "\x81\x5d"};
  static constexpr const char* kKeys[] = {"FULL", "BGM", "joy", "SCALE"};
  for (const char* section : kSections) {
    for (const char* key : kKeys) {
      std::string before;
      const bool had = ini.Get(section, key, before);
      (void)ini.GetInt(section, key, 1);
      ini.Set(section, key, had ? "0" : "1");
      std::string after;
      if (!ini.Get(section, key, after) || after != (had ? "0" : "1")) std::abort();
    }
  }
  qv::IniFile again;
  again.Parse(ini.Text());
  if (again.Text() != ini.Text()) std::abort();
  return 0;
}
