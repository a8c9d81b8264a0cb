// Resource lookup through folder archives and loose folders, into the shared load buffer.
#include "CLASS/SYSTEM/Resource.h"

namespace qv {

QVString baseDirectory;
QVString saveDirectory;
QVString settingsPath;
QVMemoryStream* loadBuffer = nullptr;

namespace {

bool saveDirectoryApart = false;

QVString WithTrailingSlash(const QVString& directory) {
  if (directory.Length() == 0) return QVString("./");
  const char last = static_cast<char>(directory.ByteAt(directory.Length() - 1));
  return last == '/' ? directory : directory + QVString("/");
}

void UpdateDerivedPaths() {
  if (!saveDirectoryApart) saveDirectory = baseDirectory;
  settingsPath = saveDirectory + QVString("System.ini");
}

}  // namespace

void SetBaseDirectory(const QVString& directory) {
  baseDirectory = WithTrailingSlash(directory);
  UpdateDerivedPaths();
}

void SetSaveDirectory(const QVString& directory) {
  saveDirectoryApart = directory.Length() > 0;
  if (saveDirectoryApart) saveDirectory = WithTrailingSlash(directory);
  UpdateDerivedPaths();
}

void SetUpPaths() {
  if (baseDirectory.Length() == 0) baseDirectory = QVString("./");
  UpdateDerivedPaths();
  if (loadBuffer == nullptr) loadBuffer = new QVMemoryStream();
}

void ReleaseShared() {
  delete loadBuffer;
  loadBuffer = nullptr;
}

bool LoadResource(const QVString& folder, const QVString& file) {
  if (loadBuffer == nullptr) return false;
  if (loadBuffer->LoadArchiveEntry(baseDirectory + folder + QVString(".pak"), file)) return true;
  return loadBuffer->LoadFile(baseDirectory + folder + QVString("\\") + file);
}

bool LoadBaseFile(const QVString& name) {
  if (loadBuffer == nullptr) return false;
  return loadBuffer->LoadFile(saveDirectory + name);
}

}  // namespace qv
