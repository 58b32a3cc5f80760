// A directory of a test's own under /tmp, for copies of the executables under
// test at the paths and names a test needs; removed with everything in it.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>

namespace kvadrat::testing {

class ScratchDirectory {
 public:
  ScratchDirectory() {
    char name[] = "/tmp/kvadrat-scratch-XXXXXX";
    if (mkdtemp(name) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = name;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }

  // Copies the executable at source to relative (a path under the directory,
  // its directories made as needed); returns the copy's whole path. A script
  // of the web build takes its module along: source's .wasm file becomes the
  // copy's name with .wasm added.
  std::filesystem::path CopyExecutable(const std::filesystem::path& source,
                                       const std::filesystem::path& relative) const {
    const std::filesystem::path copy = path_ / relative;
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(source, copy);
    std::filesystem::permissions(copy, std::filesystem::perms::owner_all);
    if (source.extension() == ".js") {
      std::filesystem::path module = source;
      module.replace_extension(".wasm");
      if (std::filesystem::exists(module)) {
        std::filesystem::copy_file(module, copy.string() + ".wasm");
      }
    }
    return copy;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace kvadrat::testing
