// What Windows shows of the programs: the project's icon and a version block of the build's
// version.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "CLASS/SYSTEM/WideText.h"

namespace qv {
namespace {

// A string of the version block's US English table; empty when it is missing.
std::wstring VersionString(const std::vector<char>& block, const wchar_t* name) {
  void* value = nullptr;
  UINT size = 0;
  // The table key joins language 0409 with code page 04B0 (1200, Unicode), so the value is read as
  // wide characters.
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  // For a string value the size counts characters, and zero is treated like a missing entry, so
  // the caller's comparison fails instead of reading a null pointer.
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &size) || size == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

// An ASSERT that fails ends the whole test, leaving later programs unchecked, while a failed
// EXPECT lets the loop go on.
TEST(ProgramInfo, EachProgramHasTheIconAndTheVersionOfTheBuild) {
  struct Case {
    const char* path;
    const wchar_t* name;
  };
  const Case cases[] = {{QVPLAY_PATH, L"qvplay.exe"}, {QVTOOL_PATH, L"qvtool.exe"}};
  for (const Case& c : cases) {
    const std::wstring path = Utf8ToWide(c.path);
    // Mapped as data, the program's resources can be searched without running its code.
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr,
                                    LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << c.path;
    EXPECT_NE(FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr)
        << c.path << ": no icon group 1";
    FreeLibrary(module);

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    ASSERT_GT(size, 0u) << c.path << ": no version block";
    std::vector<char> block(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, block.data()));
    EXPECT_EQ(VersionString(block, L"FileVersion"), Utf8ToWide(QV_VERSION)) << c.path;
    EXPECT_EQ(VersionString(block, L"ProductVersion"), Utf8ToWide(QV_VERSION)) << c.path;
    EXPECT_EQ(VersionString(block, L"OriginalFilename"), c.name);
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // The root block is binary, not text; the pointer returned points into block, which must
    // outlive it.
    ASSERT_TRUE(VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    // Each half packs two 16-bit numbers: 0x00010002 and 0x00030000 give "1.2.3". The fourth
    // number is not compared.
    const std::string dotted = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                               std::to_string(HIWORD(fixed->dwFileVersionLS));
    EXPECT_EQ(dotted, QV_VERSION) << c.path;
  }
}

}  // namespace
}  // namespace qv
