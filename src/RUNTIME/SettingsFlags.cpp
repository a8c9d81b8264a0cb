// The settings switches with their built-in values.
#include "RUNTIME/SettingsFlags.h"

namespace qv {

SettingsFlags settings;

void SettingsFlags::Reset() { *this = SettingsFlags(); }

}  // namespace qv
