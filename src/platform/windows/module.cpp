#include "platform/module.h"

#include <windows.h>

#include <cstring>

namespace kvadrat::platform {

namespace {

// The longest file name Windows knows, in UTF-16 units.
constexpr DWORD kLongestName = 32768;

// A buffer of wide characters for a module's file name: on the stack while the
// name fits, from the system's pages when it is longer. The heap stays out:
// the name may be needed when memory is exhausted.
class WideName {
 public:
  ~WideName() {
    if (pages_ != nullptr) VirtualFree(pages_, 0, MEM_RELEASE);
  }
  wchar_t* Data() { return pages_ != nullptr ? pages_ : inline_; }
  DWORD Capacity() const { return capacity_; }
  // Twice the room, up to the longest name; false when there is no more.
  bool Grow() {
    if (capacity_ >= kLongestName) return false;
    const DWORD capacity = capacity_ * 2;
    void* const pages = VirtualAlloc(nullptr, capacity * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE,
                                     PAGE_READWRITE);
    if (pages == nullptr) return false;
    if (pages_ != nullptr) VirtualFree(pages_, 0, MEM_RELEASE);
    pages_ = static_cast<wchar_t*>(pages);
    capacity_ = capacity;
    return true;
  }

 private:
  wchar_t inline_[MAX_PATH];
  wchar_t* pages_ = nullptr;
  DWORD capacity_ = MAX_PATH;
};

// The file name of the module, in UTF-16; its length, 0 when it cannot be
// obtained. A call that fills the buffer may have cut the name (it then ends
// without a terminating zero), so it is asked again with more room.
DWORD ModuleFileName(HMODULE module, WideName& name) {
  for (;;) {
    const DWORD length = GetModuleFileNameW(module, name.Data(), name.Capacity());
    if (length < name.Capacity()) return length;
    if (!name.Grow()) return 0;
  }
}

// The image that address lies in: committed memory of a mapped image, whose
// allocation starts where the module was loaded.
HMODULE ImageHolding(std::uintptr_t address) {
  MEMORY_BASIC_INFORMATION region;
  if (VirtualQuery(reinterpret_cast<const void*>(address), &region, sizeof region) == 0) {
    return nullptr;
  }
  if (region.State != MEM_COMMIT || region.Type != MEM_IMAGE) return nullptr;
  return static_cast<HMODULE>(region.AllocationBase);
}

const wchar_t* FileNameOf(const wchar_t* path, DWORD length) {
  const wchar_t* name = path;
  for (DWORD index = 0; index < length; ++index) {
    if (path[index] == L'\\' || path[index] == L'/') name = path + index + 1;
  }
  return name;
}

// Converts length characters into path, leaving room for the terminating
// zero; the bytes written, 0 when they do not fit.
int ToUtf8(const wchar_t* text, DWORD length, char (&path)[sizeof Module::path]) {
  return WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), path,
                             static_cast<int>(sizeof path - 1), nullptr, nullptr);
}

}  // namespace

// Windows paths separate folders by a backslash, and may by a slash too.
std::string_view Module::FileName() const {
  const char* name = path;
  for (const char* at = path; *at != '\0'; ++at) {
    if (*at == '\\' || *at == '/' || *at == ':') name = at + 1;
  }
  return name;
}

// The path is kept in UTF-8, like every text of the program; the streams put
// it into the code page of the stream it is written to.
Module ModuleOf(std::uintptr_t address) {
  Module module;
  const HMODULE image = ImageHolding(address);
  if (image == nullptr) return module;
  WideName name;
  const DWORD length = ModuleFileName(image, name);
  if (length == 0) return module;
  int bytes = ToUtf8(name.Data(), length, module.path);
  if (bytes <= 0) {
    // Too long for the path's room: the file name alone, which is what is shown.
    const wchar_t* const file_name = FileNameOf(name.Data(), length);
    bytes = ToUtf8(file_name, length - static_cast<DWORD>(file_name - name.Data()), module.path);
  }
  if (bytes <= 0) return module;
  module.path[bytes] = '\0';
  module.start = reinterpret_cast<std::uintptr_t>(image);
  module.found = true;
  return module;
}

}  // namespace kvadrat::platform
