// Compiling a game folder's scripts from the archive or the folder, as the engine looks them up.
#include "GameScripts.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/Resource.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"

namespace qvtool {

namespace fs = std::filesystem;

// Gets each line number by counting the line feeds before the offset where the compiler says the
// line starts. The offsets are gathered in ascending order, which the binary search relies on.
void CompileLoaded(qv::QVText& text, std::map<int32_t, int>& lineOf) {
  std::vector<int32_t> lineFeeds;
  const qv::QVMemoryStream& source = *qv::resources.loadBuffer;
  for (int32_t i = 0; i < source.Size(); ++i) {
    if (source.Data()[i] == '\n') lineFeeds.push_back(i);
  }
  text.Compile(*qv::resources.loadBuffer, [&](const qv::CompiledLine& l) {
    // Lines with a negative record offset get no entry in lineOf.
    if (l.record < 0) return;
    const auto it = std::lower_bound(lineFeeds.begin(), lineFeeds.end(), l.start);
    lineOf[l.record] = static_cast<int>(it - lineFeeds.begin()) + 1;
  });
}

std::map<std::string, std::unique_ptr<GameScript>> LoadGameScripts(
    const std::string& dir, const std::set<std::string>& archiveNames,
    const std::function<void(const std::string& where)>& unreadable) {
  // Being a set, this keeps a name found in both archive and folder once.
  std::set<std::string> names = archiveNames;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(qv::Utf8Path(dir + "/Script"), ec)) {
    if (entry.is_regular_file(ec)) names.insert(qv::Utf8ToSjis(qv::Utf8(entry.path().filename())));
  }
  std::map<std::string, std::unique_ptr<GameScript>> scripts;
  for (const std::string& name : names) {
    // The length test comes first because size() - 4 would wrap around for a shorter name and
    // compare would throw.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".vns") != 0) continue;
    const std::string where = "Script/" + qv::SjisToUtf8(name);
    if (!qv::LoadResource("Script", name.c_str())) {
      unreadable(where);
      continue;
    }
    auto s = std::make_unique<GameScript>();
    s->name = name;
    s->where = where;
    // Must run before the next LoadResource, which refills the shared buffer.
    CompileLoaded(*s->text, s->lineOf);
    scripts[name] = std::move(s);
  }
  return scripts;
}

std::set<std::string> ArchiveNames(const std::string& dir, const char* folder) {
  std::set<std::string> names;
  const std::string path = dir + "/" + folder + ".pak";
  std::error_code ec;
  if (!fs::exists(qv::Utf8Path(path), ec)) return names;
  qv::PakReader pak;
  if (!pak.Open(path.c_str())) return names;
  for (qv::ArchiveEntry e; pak.Next(e);) {
    // Entries stored by any other method are left out.
    if (e.method == qv::kPakStored || e.method == qv::kPakLzss) names.insert(e.name);
  }
  return names;
}

}  // namespace qvtool
