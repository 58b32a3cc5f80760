// The failure probe: a test-only program that runs the dialogue's start-up,
// failure handler and end around a named body that fails on purpose, so
// that tests can watch the real process report it. The product contains no
// such body.
#pragma once

#include <string_view>

namespace kvadrat::probe {

struct Body {
  std::string_view name;
  void (*run)();
};

// Adds bodies to the probe; used by a static object in each body file.
struct Registration {
  Registration(const Body* bodies, int count);
};

}  // namespace kvadrat::probe
