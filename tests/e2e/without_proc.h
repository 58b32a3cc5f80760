// Runs without /proc: a mount namespace of the test's own with an empty file
// system mounted over it, as a system without /proc would be.
#pragma once

#include <cstdlib>
#include <string>

namespace kvadrat::testing {

// The command that starts a program in a mount namespace of its own, where
// an empty file system can be mounted over /proc: unshare as root, or with a
// user namespace of its own otherwise; empty when neither can be made here.
inline std::string UnshareWithEmptyProc() {
  for (const char* command : {"unshare --mount", "unshare --mount --map-root-user"}) {
    const std::string check = std::string(command) +
                              " sh -c 'mount -t tmpfs none /proc && test ! -e /proc/self'"
                              " >/dev/null 2>&1";
    if (std::system(check.c_str()) == 0) return command;
  }
  return "";
}

inline constexpr const char* kNoEmptyProc =
    "no mount namespace with an empty /proc can be made here (needs root, or user namespaces)";

}  // namespace kvadrat::testing
