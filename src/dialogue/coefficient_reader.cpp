#include "dialogue/coefficient_reader.h"

namespace kvadrat {

ParsedNumber ParseNumber(std::string_view) { return {Extended{}, false}; }
Extended ReadCoefficient() { return Extended{}; }
bool SkipBlanks() { return true; }
void SkipLine() {}
void ResetInputForTesting() {}

}  // namespace kvadrat
