// The program's own number routines side by side with the C library's:
// ParseNumber against strtold on each class of the token table (by how many
// mantissa digits a token has), RenderFixed (the text of WriteFixed) against
// snprintf("%8.3Lf") on one value table. Starts with the CPU and the backend
// and ends with one line per goal: the measured ratio, the target and whether
// it holds. Built with either arithmetic backend; bench/soft_vs_hardware.sh
// compares the two on the whole token table.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "arithmetic/extended.h"
#include "decimal/parse_number.h"
#include "decimal/render_fixed.h"

namespace {

using kvadrat::Extended;

// Typical coefficients: small integers, decimals, exponents, 17-digit
// doubles and 64-digit tokens.
const std::vector<std::string> kTokens = {
    "1",
    "-3",
    "2",
    "0",
    "10",
    "-125",
    "0.5",
    "3.25",
    "-2.75",
    "1e-2",
    "2.5e+10",
    "-7E300",
    "0.1000000000000000055511151231257827",
    "1.7976931348623157e308",
    "3.1415926535897931",
    std::string(64, '9'),
    "1234567890123456789012345678901234567890123456789012345678901234"};

// The tokens of kTokens with a given number of mantissa digits (the digits
// before any exponent).
std::vector<std::string> TokensWithDigits(std::size_t fewest, std::size_t most) {
  std::vector<std::string> chosen;
  for (const std::string& token : kTokens) {
    const std::string mantissa = token.substr(0, token.find_first_of("eE"));
    const auto digits = static_cast<std::size_t>(std::count_if(
        mantissa.begin(), mantissa.end(), [](char c) { return c >= '0' && c <= '9'; }));
    if (digits >= fewest && digits <= most) chosen.push_back(token);
  }
  return chosen;
}

// The classes the goals are set for. Up to 19 digits the mantissa is one
// exact integer; beyond that each further digit is a rounded multiplication
// by ten that waits for the one before, so 64-digit tokens cost a chain of
// 43 or 44 of them at the arithmetic unit's latency.
const std::vector<std::string> kExactTokens = TokensWithDigits(0, 19);
const std::vector<std::string> kLongerTokens = TokensWithDigits(20, 63);
const std::vector<std::string> kLongestTokens = TokensWithDigits(64, 64);

// Small roots, negative zeros, ties, values around 10^14 and 10^36, and the
// exponent form; all of them doubles, so that the C library gets the same
// values.
const std::vector<double> kValues = {2.0,    1.0,      -1.5,  -0.0,   0.0625, -0.0625,
                                     0.9995, 123.4565, 1e14,  1.2e36, 1e40,   -3.7e300,
                                     0.3333, -12.3456, 1e-20, 99.9995};

std::vector<Extended> Values() {
  std::vector<Extended> values;
  for (double value : kValues) values.push_back(kvadrat::Widen(value));
  return values;
}

// The fastest of the repetitions: on a busy machine the other statistics
// mostly measure the neighbours.
double Fastest(const std::vector<double>& times) {
  return *std::min_element(times.begin(), times.end());
}

void ParseNumberTokens(benchmark::State& state, const std::vector<std::string>* tokens) {
  kvadrat::ResetArithmetic();
  for (auto _ : state) {
    for (const std::string& token : *tokens) {
      benchmark::DoNotOptimize(kvadrat::ParseNumber(token));
    }
  }
}

void StrtoldTokens(benchmark::State& state, const std::vector<std::string>* tokens) {
  for (auto _ : state) {
    for (const std::string& token : *tokens) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtold(token.c_str(), &end));
      benchmark::DoNotOptimize(end);
    }
  }
}

// The whole table, for bench/soft_vs_hardware.sh; then each class against
// the C library.
void ParseNumberTable(benchmark::State& state) {
  ParseNumberTokens(state, &kTokens);
}
BENCHMARK(ParseNumberTable)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseNumberTokens, exact, &kExactTokens)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StrtoldTokens, exact, &kExactTokens)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseNumberTokens, longer, &kLongerTokens)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StrtoldTokens, longer, &kLongerTokens)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(ParseNumberTokens, longest, &kLongestTokens)->ComputeStatistics("min", Fastest);
BENCHMARK_CAPTURE(StrtoldTokens, longest, &kLongestTokens)->ComputeStatistics("min", Fastest);

void RenderFixedTable(benchmark::State& state) {
  kvadrat::ResetArithmetic();
  const std::vector<Extended> values = Values();
  char text[kvadrat::kMaxRenderedLength];
  for (auto _ : state) {
    for (const Extended& value : values) {
      benchmark::DoNotOptimize(kvadrat::RenderFixed(value, 8, 3, text));
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(RenderFixedTable)->ComputeStatistics("min", Fastest);

void SnprintfTable(benchmark::State& state) {
  char text[512];
  for (auto _ : state) {
    for (double value : kValues) {
      const long double wide = value;
      benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%8.3Lf", wide));
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(SnprintfTable)->ComputeStatistics("min", Fastest);

// Keeps each benchmark's time per iteration for the goal lines: the fastest
// repetition when there are several (make bench interleaves them, so that
// both sides of a ratio meet the same load), else the one run.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool fastest = run.run_type == Run::RT_Aggregate && run.aggregate_name == "min";
      if (fastest || run.run_type == Run::RT_Iteration)
        times_[run.run_name.function_name + (fastest ? "/min" : "")] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintGoal(const char* what, const std::string& ours, const std::string& theirs,
                 double target) {
    if (Time(ours) <= 0 || Time(theirs) <= 0) return;
    const double ratio = Time(theirs) / Time(ours);
    std::printf("%s: %.2fx as fast as the C library (%.0f ns against %.0f ns; target %.0fx): %s\n",
                what, ratio, Time(ours), Time(theirs), target, ratio >= target ? "holds" : "FAILS");
  }

 private:
  double Time(const std::string& name) const {
    auto found = times_.find(name + "/min");
    if (found == times_.end()) found = times_.find(name);
    return found == times_.end() ? 0 : found->second;
  }

  std::map<std::string, double> times_;
};

// The CPU's model name, as /proc/cpuinfo gives it: a speed goal has to hold
// on each kind of CPU, so every measurement says which one it was.
std::string CpuModel() {
  std::ifstream cpuinfo("/proc/cpuinfo");
  const std::string key = "model name";
  for (std::string line; std::getline(cpuinfo, line);) {
    if (line.compare(0, key.size(), key) != 0) continue;
    const std::size_t colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Which backend this build measures; bench/soft_vs_hardware.sh sets the two
  // side by side.
  std::printf("Extended arithmetic: %s\n", kvadrat::kHardwareExtended ? "x87 unit" : "software");
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("CPU: %s\n", CpuModel().c_str());
  reporter.PrintGoal("ParseNumber vs strtold, tokens of up to 19 digits", "ParseNumberTokens/exact",
                     "StrtoldTokens/exact", 3);
  reporter.PrintGoal("ParseNumber vs strtold, tokens of 20 to 63 digits",
                     "ParseNumberTokens/longer", "StrtoldTokens/longer", 1);
  reporter.PrintGoal("ParseNumber vs strtold, 64-digit tokens", "ParseNumberTokens/longest",
                     "StrtoldTokens/longest", 1);
  reporter.PrintGoal("WriteFixed vs snprintf %8.3Lf", "RenderFixedTable", "SnprintfTable", 5);
  benchmark::Shutdown();
}
