// The whole dialogue in-process on any standard input bytes, through the
// platform layer with standard streams held in memory. The first byte chooses
// the device: bit 0 set is a console, clear a file or pipe; bits 1 to 7 give
// the size of each read (0: everything in one read). Checks:
// - the output is the prompt and then a defined outcome: a whole set of result
//   lines, or the first lines of one followed by a report line, where an
//   EInOutError report follows the prompt directly;
// - the only failure that escapes is the EInOutError of an invalid token read
//   before a coefficient that faulted, after that fault's report line;
// - a console gets the prompt alone, then one write per line; a file or pipe
//   gets 128-byte blocks and the rest at the end.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dialogue/dialogue.h"
#include "fake_streams.h"
#include "fuzz_support.h"
#include "streams/in_out.h"
#include "streams/input.h"
#include "streams/output.h"

namespace {

using namespace kvadrat;
using fuzz::Require;

constexpr std::string_view kPrompt = "Zadejte a,b,c:";
constexpr std::string_view kInvalidInput = "EInOutError: Invalid numeric input";
constexpr std::string_view kArithmeticReports[] = {"EOverflow: Floating point overflow",
                                                   "EInvalidOp: Invalid floating point operation"};

bool IsDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == s.npos;
}

// A number as written with width 8 and 3 decimals.
bool IsNumber(std::string_view s) {
  if (s == "    +Inf" || s == "    -Inf") return true;
  if (s.size() == 10 && (s[0] == ' ' || s[0] == '-') && s.substr(2, 1) == "." && s[4] == 'E') {
    return IsDigits(s.substr(1, 1)) && IsDigits(s.substr(3, 1)) && (s[5] == '+' || s[5] == '-') &&
           IsDigits(s.substr(6));
  }
  std::string_view core = s.substr(std::min(s.find_first_not_of(' '), s.size()));
  if (s.size() != std::max<std::size_t>(8, core.size())) return false;
  if (!core.empty() && core[0] == '-') core.remove_prefix(1);
  const std::size_t point = core.find('.');
  return point != core.npos && IsDigits(core.substr(0, point)) && (point == 1 || core[0] != '0') &&
         core.size() == point + 4 && IsDigits(core.substr(point + 1));
}

bool IsLabelled(std::string_view line, std::string_view label) {
  return line.starts_with(label) && IsNumber(line.substr(label.size()));
}

bool IsComplex(std::string_view line, std::string_view label, std::string_view join) {
  const std::size_t at = line.find(join);
  return line.starts_with(label) && at != line.npos &&
         IsNumber(line.substr(label.size(), at - label.size())) &&
         IsNumber(line.substr(at + join.size()));
}

// Whole result sets; with complete false, the lines written before a fault.
bool IsResult(const std::vector<std::string_view>& lines, bool complete) {
  if (lines.empty()) return !complete;
  if (lines.size() == 1 && complete) {
    return IsNumber(lines[0]) || lines[0] == "zadne x" || lines[0] == "kazde x" ||
           IsLabelled(lines[0], "x = ");
  }
  const bool real = IsLabelled(lines[0], "x1 = ");
  if (!real && !IsComplex(lines[0], "x1 = ", " + i")) return false;
  if (lines.size() == 1) return !complete;
  return lines.size() == 2 && complete &&
         (real ? IsLabelled(lines[1], "x2 = ") : IsComplex(lines[1], "x2 = ", " - i"));
}

void CheckWrites(const std::vector<std::string>& writes, bool console) {
  for (std::size_t i = 0; i < writes.size(); ++i) {
    if (console) {
      Require(i == 0 ? writes[0] == kPrompt : writes[i].find("\r\n") == writes[i].size() - 2,
              "a console write is not the prompt or one whole line");
    } else {
      Require(writes[i].size() == 128 || (i + 1 == writes.size() && writes[i].size() < 128),
              "a file write is not a 128-byte block or the rest at the end");
    }
  }
}

// The dialogue under its failure handler, without the end of the program.
void AskAndAnswerUnderHandler() {
  ReportFailuresOf(AskAndAnswer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  testing::FakeStreams streams;
  const bool console = (data[0] & 1) != 0;
  streams.output_kind = console ? platform::DeviceKind::kConsole : platform::DeviceKind::kOther;
  const std::size_t read_size = data[0] >> 1 != 0 ? data[0] >> 1 : size;
  for (std::size_t at = 1; at < size; at += read_size) {
    streams.input.push_back(
        {std::string(reinterpret_cast<const char*>(data) + at, std::min(read_size, size - at))});
  }
  RecordInOutCode(0);
  platform::UseStreams(&streams);
  const std::string_view escaped = fuzz::FailureOf(AskAndAnswerUnderHandler);
  CloseInput();
  CloseOutput();
  platform::UseStreams(nullptr);

  const std::string all = streams.AllWritten();
  CheckWrites(streams.writes, console);
  Require(all.starts_with(kPrompt) && all.ends_with("\r\n"), "not the prompt and whole lines");
  std::vector<std::string_view> lines;
  for (std::size_t at = kPrompt.size(), end; at < all.size(); at = end + 2) {
    end = all.find("\r\n", at);
    lines.push_back(std::string_view(all).substr(at, end - at));
    Require(lines.back().find_first_of("\r\n") == std::string_view::npos, "a bare CR or LF");
  }
  const std::string_view last = lines.back();
  const bool arithmetic = last == kArithmeticReports[0] || last == kArithmeticReports[1];
  if (arithmetic || last == kInvalidInput) lines.pop_back();
  Require(IsResult(lines, !arithmetic && last != kInvalidInput), "no defined outcome");
  Require(last != kInvalidInput || lines.empty(), "result lines before an input report");
  Require(escaped.empty() || (escaped == "EInOutError" && arithmetic && lines.empty()),
          "an unexpected failure escaped the dialogue");
  return 0;
}
