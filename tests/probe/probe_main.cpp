// Usage: failure_probe NAME — runs body NAME under the dialogue's failure
// handler, then ends the program as the dialogue does.
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/program.h"
#include "probe.h"

namespace kvadrat::probe {

namespace {

std::vector<Body>& AllBodies() {
  static std::vector<Body> bodies;
  return bodies;
}

void (*chosen_body)() = nullptr;

// The dialogue's handler around the chosen body, in place of the dialogue.
void RunChosenBody() {
  ReportFailuresOf(chosen_body);
}

}  // namespace

Registration::Registration(const Body* bodies, int count) {
  AllBodies().insert(AllBodies().end(), bodies, bodies + count);
}

}  // namespace kvadrat::probe

int main(int argc, char** argv) {
  using namespace kvadrat::probe;
  if (argc != 2) return 2;
  for (const Body& body : AllBodies()) {
    if (body.name == argv[1]) chosen_body = body.run;
  }
  if (chosen_body == nullptr) return 2;
  kvadrat::RunProgram(RunChosenBody);
}
