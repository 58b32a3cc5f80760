#include "platform/module.h"

#include <windows.h>

#include <cstddef>

namespace kvadrat::platform {

namespace {

// The longest path Windows takes (a "\\?\" path), in UTF-16 units with the
// terminating zero.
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
    void* const pages =
        VirtualAlloc(nullptr, capacity * sizeof(wchar_t), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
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

// The file name without its folder: what follows the last separator.
const wchar_t* FileNameOf(const wchar_t* path, DWORD length) {
  const wchar_t* name = path;
  for (DWORD index = 0; index < length; ++index) {
    if (path[index] == L'\\' || path[index] == L'/' || path[index] == L':') name = path + index + 1;
  }
  return name;
}

// The file names found so far, in UTF-8 like every text of the program (the
// streams put them into the code page of the stream they are written to).
// Static: a name stays valid for the rest of the process, and a failure may be
// shown with the heap exhausted. A file name has at most 255 UTF-16 units.
struct KnownName {
  HMODULE image;
  char text[3 * 256];
  int length;
};
KnownName known_names[8];
int known_count = 0;

std::string_view NameOf(HMODULE image) {
  for (int index = 0; index < known_count; ++index) {
    if (known_names[index].image == image) {
      return {known_names[index].text, static_cast<std::size_t>(known_names[index].length)};
    }
  }
  WideName path;
  const DWORD length = ModuleFileName(image, path);
  if (length == 0 || known_count == sizeof known_names / sizeof known_names[0]) return {};
  const wchar_t* const name = FileNameOf(path.Data(), length);
  KnownName& known = known_names[known_count];
  known.length =
      WideCharToMultiByte(CP_UTF8, 0, name, static_cast<int>(length - (name - path.Data())),
                          known.text, static_cast<int>(sizeof known.text), nullptr, nullptr);
  if (known.length <= 0) return {};
  known.image = image;
  ++known_count;
  return {known.text, static_cast<std::size_t>(known.length)};
}

}  // namespace

// Windows' loader records each module's file name as it maps the module, and
// GetModuleFileNameW reads that record: nothing is left to do at start-up.
void RecordProgramFileName() {}

Module ModuleOf(std::uintptr_t address) {
  Module module;
  const HMODULE image = ImageHolding(address);
  if (image == nullptr) return module;
  module.found = true;
  module.start = reinterpret_cast<std::uintptr_t>(image);
  module.file_name = NameOf(image);
  return module;
}

}  // namespace kvadrat::platform
