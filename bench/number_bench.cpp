// The program's own number routines side by side with the C library's:
// ParseNumber against strtold on one token table, RenderFixed (the text of
// WriteFixed) against snprintf("%8.3Lf") on one value table. Ends with one
// line per goal: the measured ratio, the target and whether it holds. Built
// with either arithmetic backend; bench/soft_vs_hardware.sh compares the two.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "dialogue/coefficient_reader.h"
#include "solver/extended.h"
#include "solver/write_fixed.h"

namespace {

using kvadrat::Extended;

// Typical coefficients: small integers, decimals, exponents, 17-digit
// doubles and 64-digit tokens.
const std::vector<std::string> kTokens = {
    "1", "-3", "2", "0", "10", "-125", "0.5", "3.25", "-2.75", "1e-2", "2.5e+10", "-7E300",
    "0.1000000000000000055511151231257827", "1.7976931348623157e308", "3.1415926535897931",
    std::string(64, '9'), "1234567890123456789012345678901234567890123456789012345678901234"};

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

void ParseNumberTable(benchmark::State& state) {
  kvadrat::ResetArithmetic();
  for (auto _ : state) {
    for (const std::string& token : kTokens) {
      benchmark::DoNotOptimize(kvadrat::ParseNumber(token));
    }
  }
}
BENCHMARK(ParseNumberTable);

void StrtoldTable(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& token : kTokens) {
      char* end = nullptr;
      benchmark::DoNotOptimize(std::strtold(token.c_str(), &end));
      benchmark::DoNotOptimize(end);
    }
  }
}
BENCHMARK(StrtoldTable);

void RenderFixedTable(benchmark::State& state) {
  kvadrat::ResetArithmetic();
  const std::vector<Extended> values = Values();
  char text[kvadrat::kMaxFixedLength];
  for (auto _ : state) {
    for (const Extended& value : values) {
      benchmark::DoNotOptimize(kvadrat::RenderFixed(value, 8, 3, text));
      benchmark::DoNotOptimize(text);
    }
  }
}
BENCHMARK(RenderFixedTable);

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
BENCHMARK(SnprintfTable);

// Keeps each benchmark's time per iteration for the goal lines.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void PrintGoal(const char* what, const char* ours, const char* theirs, double target) {
    if (times_.count(ours) == 0 || times_.count(theirs) == 0) return;
    const double ratio = times_[theirs] / times_[ours];
    std::printf("%s: %.1fx as fast as the C library (target %.0fx): %s\n", what, ratio, target,
                ratio >= target ? "holds" : "FAILS");
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Which backend this build measures; bench/soft_vs_hardware.sh sets the two
  // side by side.
  std::printf("Extended arithmetic: %s\n", kvadrat::kHardwareExtended ? "x87 unit" : "software");
  GoalReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintGoal("ParseNumber vs strtold", "ParseNumberTable", "StrtoldTable", 3);
  reporter.PrintGoal("WriteFixed vs snprintf %8.3Lf", "RenderFixedTable", "SnprintfTable", 5);
  benchmark::Shutdown();
}
