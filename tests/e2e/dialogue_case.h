// The dialogue as a table of cases: standard input bytes in, the exact bytes
// that follow the prompt on standard output, exit status 0 and nothing on
// standard error. Tables in several files instantiate the one test.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace kvadrat::testing {

inline const std::string kPrompt = "Zadejte a,b,c:";
inline const std::string kInvalidLine = "EInOutError: Invalid numeric input\r\n";
inline const std::string kOverflowLine = "EOverflow: Floating point overflow\r\n";
inline const std::string kInvalidOpLine = "EInvalidOp: Invalid floating point operation\r\n";

struct DialogueCase {
  const char* name;
  std::string input;
  std::string after_prompt;  // what standard output holds after the prompt
};

inline void PrintTo(const DialogueCase& c, std::ostream* os) {
  *os << c.name;
}

inline std::string CaseName(const ::testing::TestParamInfo<DialogueCase>& info) {
  return info.param.name;
}

// Its test, WritesTheseBytes, is in dialogue_test.cpp.
class Dialogue : public ::testing::TestWithParam<DialogueCase> {};

}  // namespace kvadrat::testing
