// Usage: failure_probe NAME — runs body NAME under the dialogue's failure
// handler, then ends the program as the dialogue does.
#include <cstdlib>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/end_program.h"
#include "probe.h"

namespace kvadrat::probe {

namespace {

std::vector<Body>& AllBodies() {
  static std::vector<Body> bodies;
  return bodies;
}

}  // namespace

Registration::Registration(const Body* bodies, int count) {
  AllBodies().insert(AllBodies().end(), bodies, bodies + count);
}

}  // namespace kvadrat::probe

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (const kvadrat::probe::Body& body : kvadrat::probe::AllBodies()) {
    if (body.name != argv[1]) continue;
    kvadrat::StartProgram();
    kvadrat::HandleFailures(body.run);
    kvadrat::EndProgram(0);
  }
  return 2;
}
