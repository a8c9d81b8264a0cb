// qvtool pak: creates, lists and extracts .pak archives (stored or LZSS entries).
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "CLASS/SCRIPT/GameFiles.h"
#include "CLASS/SYSTEM/HostFileSystem.h"
#include "CLASS/SYSTEM/LittleEndian.h"
#include "CLASS/SYSTEM/Lzss.h"
#include "CLASS/SYSTEM/PakArchive.h"
#include "CLASS/SYSTEM/QVMemoryStream.h"
#include "CLASS/SYSTEM/ShiftJis.h"
#include "CLASS/SYSTEM/Utf8Path.h"
#include "Progress.h"
#include "ToolFiles.h"
#include "Verb.h"

namespace qvtool {

// Packs files into an archive, lists one, or extracts it, with Run choosing between Create, List
// and Extract by the first argument. An archive is a plain run of records, each a padded name, a
// size, a method and the data. Names are Shift-JIS inside the archive and UTF-8 everywhere the
// user sees them, so they are converted at that border. List and Extract apply the same rule for
// repeated names: the first entry with a known method counts, and later ones are hidden.
extern const Verb kPakVerb;

namespace {

const Verb& V() { return kPakVerb; }

// The files to pack (UTF-8 paths): each file as given, and the files of each folder given, in
// name order. False with a message for a folder inside a folder (an archive holds no folders).
bool ExpandFolders(const std::vector<std::string>& given, std::vector<std::string>& files,
                   std::string& error) {
  for (const std::string& path : given) {
    std::error_code ec;
    // Whatever is not a folder is kept as given, even a path that does not exist; Create reports
    // it when it comes to read the file.
    if (qv::HostKindOf(path) != qv::HostKind::Directory) {
      files.push_back(path);
      continue;
    }
    std::vector<std::string> inside;
    for (const auto& entry : std::filesystem::directory_iterator(qv::Utf8Path(path), ec)) {
      if (entry.is_directory(ec)) {
        error =
            "cannot pack the folder " + qv::Utf8(entry.path()) + ": an archive holds no folders";
        return false;
      }
      inside.push_back(qv::Utf8(entry.path()));
    }
    // When the folder cannot be opened the iterator starts at its end, so the loop body never runs
    // and the reason is still in ec.
    if (ec) {
      error = "cannot read the folder " + path + ": " + ec.message();
      return false;
    }
    // Directory iteration has no defined order; sorting gives the same archive for the same files.
    // The order is by bytes, so B.qvg comes before a.qvg, and it holds within one folder only: the
    // folders stay in the order given.
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
  }
  return true;
}

// Works in two passes: names first, then data. The two lists stay in step, names[i] being the
// archive name of files[i], and a non-empty error is what ends the second pass.
int Create(const std::string& archive, const std::vector<std::string>& given, bool lzss) {
  std::vector<std::string> files;
  std::string expandError;
  if (!ExpandFolders(given, files, expandError)) return Fail(V(), expandError);
  if (files.empty()) return Fail(V(), "nothing to pack: the folders are empty");
  // Every name is checked before anything is written.
  std::vector<std::string> names;
  std::set<std::string> seen;
  for (const std::string& file : files) {
    const std::string base = qv::Utf8(qv::Utf8Path(file).filename());
    // A path that ends in a slash and is not a folder has an empty file name.
    if (base.empty()) return Fail(V(), "'" + file + "' names no file");
    bool ok = false;
    const std::string name = qv::Utf8ToSjis(base, &ok);
    if (!ok) return Fail(V(), "'" + base + "' has no Shift-JIS form");
    // The limit counts Shift-JIS bytes, not characters: five kana and .qvg make 14 bytes and fit,
    // six make 16 and do not.
    if (name.size() > qv::kPakMaxName) {
      return Fail(V(), "name '" + base + "' is " + std::to_string(name.size()) +
                           " bytes in Shift-JIS; archive names hold at most " +
                           std::to_string(qv::kPakMaxName));
    }
    // Entries lose their folders, so a/x.qvg and b/x.qvg would both become x.qvg, and readers
    // would never reach the second.
    if (!seen.insert(name).second) return Fail(V(), "'" + base + "' is given twice");
    names.push_back(name);
  }
  // Opened only now, so a bad name returns before an archive already at this path is touched.
  std::FILE* out = qv::OpenResolvedPath(archive, "wb");
  if (out == nullptr) return Fail(V(), "cannot write " + archive + ": " + std::strerror(errno));
  Progress progress("qvtool pak: packing", files.size());
  std::string error;
  for (size_t i = 0; i < files.size() && error.empty(); ++i) {
    progress.Step(i + 1, files[i]);
    std::string bytes;
    if (qv::HostKindOf(files[i]) != qv::HostKind::Regular) {
      error = files[i] + " is not a file";
    } else if (ReadWholeFile(files[i], bytes, error) && lzss) {
      const std::vector<uint8_t> packed =
          qv::LzssEncode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      bytes.assign(packed.begin(), packed.end());
    }
    // The record's size field has 32 bits and holds the stored size, so the test comes after
    // compression.
    if (error.empty() && bytes.size() > UINT32_MAX) error = files[i] + " is too large";
    if (!error.empty()) break;
    std::string header = names[i];
    // Fills the rest of the name field with null bytes, so the size and method stand at fixed
    // offsets in each record.
    header.resize(qv::kPakNameField, '\0');
    qv::AppendLe32(header, static_cast<uint32_t>(bytes.size()));
    qv::AppendLe32(header, lzss ? qv::kPakLzss : qv::kPakStored);
    if (std::fwrite(header.data(), 1, header.size(), out) != header.size() ||
        std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      error = "cannot write " + archive + ": " + std::strerror(errno);
    }
  }
  // Buffered data may reach the disk only here, so a full disk can first show as a failed close.
  // An earlier error is kept, as it is nearer the cause. Closing also has to come before the
  // removal below, since Windows does not delete a file opened this way.
  if (std::fclose(out) != 0 && error.empty()) {
    error = "cannot write " + archive + ": " + std::strerror(errno);
  }
  if (error.empty()) return 0;
  std::error_code ec;
  // A partly written archive is removed. A failure to remove it is ignored so that the message
  // gives the original error.
  std::filesystem::remove(qv::Utf8Path(archive), ec);
  return Fail(V(), error);
}

const char* MethodName(uint32_t method) {
  if (method == qv::kPakStored) return "stored";
  return method == qv::kPakLzss ? "lzss" : "unknown";
}

int List(const std::string& archive) {
  qv::PakReader pak;
  if (!pak.Open(archive.c_str())) return Fail(V(), "cannot open " + archive);
  qv::QVMemoryStream stream;
  std::set<std::string> seen;
  qv::ArchiveEntry e;
  std::printf("%-8s %10s %10s  %s\n", "method", "stored", "size", "name");
  while (pak.Next(e)) {
    const bool usable = e.method == qv::kPakStored || e.method == qv::kPakLzss;
    // Stays a dash when the method is unknown or the entry does not load; otherwise it is the size
    // after unpacking, found by actually loading the entry.
    std::string size = "-";
    if (usable && stream.LoadArchiveEntry(pak, e)) size = std::to_string(stream.Size());
    std::string note;
    if (!usable) note = " (method " + std::to_string(e.method) + ", passed over)";
    // Only usable entries enter the set, so one with an unknown method does not hide a later one
    // of the same name. A repeated entry that is also cut short gets both notes.
    if (usable && !seen.insert(e.name).second) note = " (hidden by an earlier entry)";
    if (e.available < e.storedSize) note += " (cut short: the file ends inside it)";
    std::printf("%-8s %10u %10s  %s%s\n", MethodName(e.method), e.storedSize, size.c_str(),
                qv::SjisToUtf8(e.name).c_str(), note.c_str());
  }
  return 0;
}

// Writes one extracted file inside dir; never follows a link at the file's place.
bool WriteInside(const std::string& dir, const std::string& name, const qv::QVMemoryStream& stream,
                 std::string& error) {
  const std::string path = dir + "/" + name;
  std::FILE* out = qv::CreateFileNotThroughLink(path);
  const auto size = static_cast<size_t>(stream.Size());
  bool ok = out != nullptr && std::fwrite(stream.Data(), 1, size, out) == size;
  // The close stands before "&& ok" so that it runs even after a failed write. An empty entry
  // succeeds: zero bytes asked for and zero written.
  ok = (out == nullptr || std::fclose(out) == 0) && ok;
  if (!ok) error = "cannot write " + path + ": " + std::strerror(errno);
  return ok;
}

// A name that stays a plain file name inside the folder.
bool IsPlainName(const std::string& name) {
  // Expects the UTF-8 form. In Shift-JIS the second byte of some characters, such as 表, equals a
  // backslash, and such names would be refused.
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos;
}

// Extracts every entry, or only those named (UTF-8); a named entry the archive lacks is an error.
int Extract(const std::string& archive, const std::string& dirName,
            const std::vector<std::string>& wanted) {
  qv::PakReader pak;
  if (!pak.Open(archive.c_str())) return Fail(V(), "cannot open " + archive);
  std::vector<qv::ArchiveEntry> entries;
  // Starts with all the wanted names and loses each one found; being a set, it reports a name
  // given twice only once. Gathering the entries first also gives the progress display its total.
  std::set<std::string> missing(wanted.begin(), wanted.end());
  for (qv::ArchiveEntry e; pak.Next(e);) {
    const std::string name = qv::SjisToUtf8(e.name);
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    missing.erase(name);
    entries.push_back(e);
  }
  int status = 0;
  // A missing name does not stop the others from being extracted; it only makes the final status a
  // failure.
  for (const std::string& name : missing) status = Fail(V(), "no entry named " + name);
  std::error_code ec;
  std::filesystem::create_directories(qv::Utf8Path(dirName), ec);
  // Judged by the result: a folder that was already there is fine, while a file in its place ends
  // the command.
  if (qv::HostKindOf(dirName) != qv::HostKind::Directory) {
    return Fail(V(), "cannot make the folder " + dirName);
  }

  std::set<std::string> seen;
  qv::QVMemoryStream stream;
  Progress progress("qvtool pak: extracting", entries.size());
  for (size_t i = 0; i < entries.size(); ++i) {
    const qv::ArchiveEntry& e = entries[i];
    const std::string name = qv::SjisToUtf8(e.name);
    progress.Step(i + 1, name);
    if (e.method != qv::kPakStored && e.method != qv::kPakLzss) continue;
    if (!seen.insert(e.name).second) continue;  // the engine only ever sees the first copy
    if (!IsPlainName(name)) {
      status = Fail(V(), "entry '" + name + "' is not a plain file name; skipped");
      continue;
    }
    std::string error;
    if (!stream.LoadArchiveEntry(pak, e) || !WriteInside(dirName, name, stream, error)) {
      // When loading fails, WriteInside is not called and error is still empty, which is how the
      // two messages are told apart. The loop then goes on with the next entry.
      status = Fail(V(), error.empty() ? "cannot read entry " + name : error);
    }
  }
  return status;
}

int Run(const std::vector<std::string>& args) {
  if (args.empty()) return Misuse(V(), "missing command");
  const std::string& command = args[0];
  std::vector<std::string> rest;
  bool store = false;
  std::string outDir = ".";
  // Options count only for their own command; elsewhere they are taken as names, so list --store
  // x.pak ends as wrong arguments.
  for (size_t i = 1; i < args.size(); ++i) {
    if (command == "create" && args[i] == "--store") {
      store = true;
    } else if (command == "create" && args[i] == "--as") {
      if (++i == args.size()) return Misuse(V(), "--as needs a resource folder's name");
      // Overwrites an earlier --store, and a later --store overwrites this: the last of the two
      // decides.
      store = qv::StoredUncompressed(args[i]);
    } else if (command == "extract" && args[i] == "-o") {
      if (++i == args.size()) return Misuse(V(), "-o needs a folder");
      outDir = args[i];
    } else if (args[i] != "--") {
      rest.push_back(args[i]);
    }
  }
  if (command == "create" && rest.size() >= 2) {
    return Create(rest[0], std::vector<std::string>(rest.begin() + 1, rest.end()), !store);
  }
  if (command == "list" && rest.size() == 1) return List(rest[0]);
  if (command == "extract" && !rest.empty()) {
    return Extract(rest[0], outDir, std::vector<std::string>(rest.begin() + 1, rest.end()));
  }
  if (command != "create" && command != "list" && command != "extract") {
    return Misuse(V(), "unknown command '" + command + "'");
  }
  return Misuse(V(), "wrong arguments for " + command);
}

}  // namespace

extern const Verb kPakVerb = {
    "pak", "create, list and extract .pak archives",
    "usage: qvtool pak create [--store | --as FOLDER] ARCHIVE FILES_OR_FOLDERS...\n"
    "       qvtool pak list ARCHIVE\n"
    "       qvtool pak extract ARCHIVE [-o DIR] [NAME...]\n\n"
    "create   packs the files under their own names (at most 15 bytes in Shift-JIS),\n"
    "         LZSS-compressed, or stored as they are with --store; a folder stands for\n"
    "         the files in it, in name order; --as packs the game's archive of FOLDER\n"
    "         (Script, System, Graphic, Bgm, Wave): the sounds stored, the rest compressed\n"
    "list     shows each entry: method, stored bytes, loaded bytes and name\n"
    "extract  writes the entries the engine would load, or only the NAMEs, into DIR (default:\n"
    "         the current folder); names are in UTF-8, and no file is written outside DIR\n",
    Run};

}  // namespace qvtool
