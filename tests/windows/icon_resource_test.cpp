// kvadrat.exe's icon, read from the built file as Explorer reads it: the first
// icon group, each of its images the one the build drew into kvadrat.ico from
// the page's icon, and the shell's own extraction of a large and a small icon.
#include <gtest/gtest.h>
#include <windows.h>
// shellapi.h needs windows.h first.
#include <shellapi.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace kvadrat {
namespace {

std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}

// A built file: its Unix path on wine's drive Z:, which maps /.
std::wstring OnDriveZ(const char* path) {
  return L"Z:" + Wide(path);
}

std::vector<unsigned char> BytesOf(const std::wstring& file) {
  std::ifstream stream(file.c_str(), std::ios::binary);
  return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::uint32_t LittleEndian(const unsigned char* bytes, int count) {
  std::uint32_t value = 0;
  for (int index = count - 1; index >= 0; --index) value = value << 8 | bytes[index];
  return value;
}

// One image of an icon, as an .ico file lists it or an icon group does.
struct IconImage {
  int width = 0;  // 0 stands for 256
  int height = 0;
  int bits = 0;
  std::vector<unsigned char> bytes;
};

// The images of an .ico file: a 6-byte header whose last two bytes count
// them, then 16 bytes for each (width, height, colours, reserved, planes,
// bits per pixel, size, offset of its bytes in the file).
std::vector<IconImage> ImagesOfIcoFile(const std::vector<unsigned char>& file) {
  std::vector<IconImage> images;
  if (file.size() < 6) return images;
  const std::uint32_t count = LittleEndian(&file[4], 2);
  for (std::uint32_t index = 0; index < count && 6 + 16 * (index + 1) <= file.size(); ++index) {
    const unsigned char* entry = &file[6 + 16 * index];
    const std::uint32_t size = LittleEndian(entry + 8, 4);
    const std::uint32_t offset = LittleEndian(entry + 12, 4);
    if (offset + size > file.size()) break;
    images.push_back({entry[0],
                      entry[1],
                      static_cast<int>(LittleEndian(entry + 6, 2)),
                      {file.begin() + offset, file.begin() + offset + size}});
  }
  return images;
}

// A resource's bytes, empty when the module has none of that type and name.
std::vector<unsigned char> ResourceOf(HMODULE module, LPCWSTR type, LPCWSTR name) {
  HRSRC found = FindResourceW(module, name, type);
  if (found == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, found);
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  if (bytes == nullptr) return {};
  return {bytes, bytes + SizeofResource(module, found)};
}

BOOL CALLBACK KeepFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR first) {
  *reinterpret_cast<LPWSTR*>(first) = name;
  return FALSE;
}

// The images of the module's first icon group, the one Explorer shows: its
// header as in an .ico file, then 14 bytes for each image, which end with
// the name of the icon resource that holds its bytes in place of an offset.
std::vector<IconImage> ImagesOfFirstIconGroup(HMODULE module) {
  LPWSTR first = nullptr;
  EnumResourceNamesW(module, MAKEINTRESOURCEW(14), KeepFirstName,
                     reinterpret_cast<LONG_PTR>(&first));
  std::vector<IconImage> images;
  if (first == nullptr) return images;
  const std::vector<unsigned char> group = ResourceOf(module, MAKEINTRESOURCEW(14), first);
  if (group.size() < 6) return images;
  const std::uint32_t count = LittleEndian(&group[4], 2);
  for (std::uint32_t index = 0; index < count && 6 + 14 * (index + 1) <= group.size(); ++index) {
    const unsigned char* entry = &group[6 + 14 * index];
    const auto name = static_cast<WORD>(LittleEndian(entry + 12, 2));
    images.push_back({entry[0], entry[1], static_cast<int>(LittleEndian(entry + 6, 2)),
                      ResourceOf(module, MAKEINTRESOURCEW(3), MAKEINTRESOURCEW(name))});
  }
  return images;
}

class IconResource : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(OnDriveZ(KVADRAT_EXECUTABLE).c_str(), nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module_, nullptr) << "kvadrat.exe cannot be loaded: " << GetLastError();
  }
  void TearDown() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }
  HMODULE module_ = nullptr;
};

TEST_F(IconResource, TheFirstGroupIsTheDrawnIconAtEverySize) {
  const std::vector<IconImage> drawn = ImagesOfIcoFile(BytesOf(OnDriveZ(KVADRAT_ICON)));
  const std::vector<IconImage> carried = ImagesOfFirstIconGroup(module_);
  ASSERT_FALSE(carried.empty()) << "kvadrat.exe carries no icon";
  ASSERT_EQ(carried.size(), drawn.size());
  const int sizes[] = {16, 24, 32, 48, 0};
  ASSERT_EQ(carried.size(), std::size(sizes));
  for (std::size_t index = 0; index < carried.size(); ++index) {
    SCOPED_TRACE("image " + std::to_string(index));
    EXPECT_EQ(carried[index].width, sizes[index]);
    EXPECT_EQ(carried[index].height, sizes[index]);
    EXPECT_EQ(carried[index].bits, 32);  // with an alpha channel
    EXPECT_EQ(carried[index].width, drawn[index].width);
    EXPECT_EQ(carried[index].bits, drawn[index].bits);
    EXPECT_TRUE(carried[index].bytes == drawn[index].bytes);
  }
  // The largest is a PNG, as Windows reads it since Vista, the others
  // bitmaps (a 40-byte BITMAPINFOHEADER first).
  const std::vector<unsigned char>& largest = carried.back().bytes;
  ASSERT_GE(largest.size(), 8u);
  EXPECT_EQ(std::memcmp(largest.data(), "\x89PNG\r\n\x1a\n", 8), 0);
  EXPECT_EQ(LittleEndian(carried.front().bytes.data(), 4), 40u);
}

TEST(IconOfTheFile, TheShellExtractsALargeAndASmallIcon) {
  HICON large = nullptr;
  HICON small = nullptr;
  const UINT extracted = ExtractIconExW(OnDriveZ(KVADRAT_EXECUTABLE).c_str(), 0, &large, &small, 1);
  EXPECT_GE(extracted, 1u);
  EXPECT_NE(large, nullptr);
  EXPECT_NE(small, nullptr);
  if (large != nullptr) DestroyIcon(large);
  if (small != nullptr) DestroyIcon(small);
  EXPECT_EQ(ExtractIconExW(OnDriveZ(KVADRAT_EXECUTABLE).c_str(), -1, nullptr, nullptr, 0), 1u)
      << "the file's icons, counted";
}

}  // namespace
}  // namespace kvadrat
