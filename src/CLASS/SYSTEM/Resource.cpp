// Resource lookup through folder archives and loose folders, into the shared load buffer.
#include "CLASS/SYSTEM/Resource.h"

#include <string>
#include <string_view>

#include "CLASS/SYSTEM/HostFile.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/ShiftJis.h"

namespace qv {

// Keeps the game and save directories and one load buffer in a single global, and builds each path
// by joining names onto those directories. The setters and SetUpPaths refresh the derived paths
// through UpdateDerivedPaths. SetUpPaths must run before a load, since the loaders return false
// while the buffer is null.
ResourceState resources;

void ResourceState::Reset() {
  // The assignment below overwrites the pointer without freeing it, so the buffer has to go first.
  delete loadBuffer;
  *this = ResourceState();
}

namespace {

QVString WithTrailingSlash(const QVString& directory) {
  if (directory.Length() == 0) return QVString("./");
  const char last = static_cast<char>(directory.ByteAt(directory.Length() - 1));
  return last == '/' ? directory : directory + QVString("/");
}

void UpdateDerivedPaths() {
  // The save directory is settled first because settingsPath is built from it.
  if (!resources.saveDirectoryApart) resources.saveDirectory = resources.baseDirectory;
  resources.settingsPath = resources.saveDirectory + QVString("System.ini");
}

}  // namespace

void SetBaseDirectory(const QVString& directory) {
  resources.baseDirectory = WithTrailingSlash(directory);
  UpdateDerivedPaths();
}

void SetSaveDirectory(const QVString& directory) {
  resources.saveDirectoryApart = directory.Length() > 0;
  // An empty directory only clears the flag; UpdateDerivedPaths then copies the game directory
  // back.
  if (resources.saveDirectoryApart) resources.saveDirectory = WithTrailingSlash(directory);
  UpdateDerivedPaths();
}

void SetUpPaths() {
  if (resources.baseDirectory.Length() == 0) resources.baseDirectory = QVString("./");
  UpdateDerivedPaths();
  if (resources.loadBuffer == nullptr) resources.loadBuffer = new QVMemoryStream();
}

void ReleaseShared() {
  delete resources.loadBuffer;
  resources.loadBuffer = nullptr;
}

bool LoadResource(const QVString& folder, const QVString& file) {
  if (resources.loadBuffer == nullptr) return false;
  // With base "./", folder "bg" and file "a", this tries entry "a" in "./bg.pak", then the loose
  // file "./bg\a".
  if (resources.loadBuffer->LoadArchiveEntry(resources.baseDirectory + folder + QVString(".pak"),
                                             file))
    return true;
  return resources.loadBuffer->LoadFile(resources.baseDirectory + folder + QVString("\\") + file);
}

bool IsLinkInSaveFolder(const QVString& name) {
  std::string host;
  return ResolveHostPath(resources.saveDirectory + name, true, host) && IsLinkOnHost(host);
}

bool LoadBaseFile(const QVString& name) {
  if (resources.loadBuffer == nullptr || IsLinkInSaveFolder(name)) return false;
  return resources.loadBuffer->LoadFile(resources.saveDirectory + name);
}

std::string PathText(const QVString& path) {
  const std::string_view text = path.CStr() != nullptr ? path.CStr() : "";
  for (const QVString* dir : {&resources.baseDirectory, &resources.saveDirectory}) {
    const std::string_view prefix = dir->CStr() != nullptr ? dir->CStr() : "";
    // An empty prefix would match any path, so a directory not yet set is passed over.
    if (!prefix.empty() && text.substr(0, prefix.size()) == prefix) {
      return std::string(prefix) + HostText(std::string(text.substr(prefix.size())).c_str());
    }
  }
  return HostText(std::string(text).c_str());
}

}  // namespace qv
