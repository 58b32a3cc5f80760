// kvadrat.exe's version resource, read from the built file with the calls
// that Windows' file properties use: the version numbers, the description,
// the product and the licence.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace kvadrat {
namespace {

// The file's version resource, empty when it has none.
std::vector<char> VersionResourceOf(const std::wstring& file) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
  std::vector<char> resource(size);
  if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, resource.data())) resource.clear();
  return resource;
}

// A text of the U.S. English, Unicode string table, empty when missing.
std::wstring TextOf(std::vector<char>& resource, const std::wstring& name) {
  void* text = nullptr;
  UINT length = 0;
  const std::wstring path = L"\\StringFileInfo\\040904B0\\" + name;
  if (!VerQueryValueW(resource.data(), path.c_str(), &text, &length) || length == 0) return L"";
  return static_cast<const wchar_t*>(text);  // length counts the terminating zero
}

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// The built kvadrat.exe: its Unix path on wine's drive Z:, which maps /.
std::wstring KvadratExe() {
  return L"Z:" + Wide(KVADRAT_EXECUTABLE);
}

TEST(VersionResource, GivesTheVersionsAsNumbers) {
  std::vector<char> resource = VersionResourceOf(KvadratExe());
  ASSERT_FALSE(resource.empty()) << "kvadrat.exe has no version resource";
  void* block = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(resource.data(), L"\\", &block, &length));
  ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(block);
  EXPECT_EQ(fixed.dwSignature, 0xFEEF04BDu);
  const DWORD major_minor = MAKELONG(KVADRAT_VERSION_MINOR, KVADRAT_VERSION_MAJOR);
  const DWORD patch_build = MAKELONG(0, KVADRAT_VERSION_PATCH);
  EXPECT_EQ(fixed.dwFileVersionMS, major_minor);
  EXPECT_EQ(fixed.dwFileVersionLS, patch_build);
  EXPECT_EQ(fixed.dwProductVersionMS, major_minor);
  EXPECT_EQ(fixed.dwProductVersionLS, patch_build);
  EXPECT_EQ(fixed.dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed.dwFileFlags & fixed.dwFileFlagsMask, 0u);  // no debug or pre-release build
}

TEST(VersionResource, NamesTheProgramItsVersionAndItsLicence) {
  std::vector<char> resource = VersionResourceOf(KvadratExe());
  ASSERT_FALSE(resource.empty()) << "kvadrat.exe has no version resource";
  const std::wstring version = Wide(KVADRAT_VERSION);
  EXPECT_EQ(TextOf(resource, L"FileVersion"), version);
  EXPECT_EQ(TextOf(resource, L"ProductVersion"), version);
  EXPECT_EQ(TextOf(resource, L"ProductName"), L"kvadrat");
  EXPECT_EQ(TextOf(resource, L"OriginalFilename"), L"kvadrat.exe");
  EXPECT_EQ(TextOf(resource, L"FileDescription"), L"kvadrat, " + Wide(KVADRAT_DESCRIPTION));
  const std::wstring copyright = TextOf(resource, L"LegalCopyright");
  EXPECT_EQ(copyright.rfind(L"Copyright (c) ", 0), 0u) << copyright.size();
  EXPECT_NE(copyright.find(L"MIT License"), std::wstring::npos);
}

}  // namespace
}  // namespace kvadrat
