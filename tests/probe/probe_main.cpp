// Usage: failure_probe NAME — runs body NAME under the dialogue's failure
// handler, then ends the program as the dialogue does.
#include <cstdlib>
#include <vector>

#include "dialogue/dialogue.h"
#include "dialogue/end_program.h"
#include "dialogue/unhandled_failure.h"
#include "solver/fault_failures.h"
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

namespace {

void (*chosen_body)() = nullptr;

// What RunDialogue does, with the chosen body in place of the dialogue.
void RunChosenBody() {
  kvadrat::HandleFailures(chosen_body);
  kvadrat::EndProgram(0);
}

}  // namespace

// The same outermost level as the program's own main.
int main(int argc, char** argv) {
  if (argc != 2) return 2;
  for (const kvadrat::probe::Body& body : kvadrat::probe::AllBodies()) {
    if (body.name == argv[1]) chosen_body = body.run;
  }
  if (chosen_body == nullptr) return 2;
  kvadrat::StartProgram();
  try {
    kvadrat::RaiseHardwareFaults(RunChosenBody);
  } catch (const kvadrat::Exception& failure) {
    kvadrat::ReportUnhandledFailure(failure);
  } catch (...) {
    kvadrat::ReportUnhandledForeignFailure();
  }
}
