// The software extended arithmetic against the x87 unit, operation by
// operation: random and edge operands, the result bits and the raised fault
// compared. Built where the x87 backend is the module's Extended; the software
// core is always there beside it.
#include "arithmetic/extended.h"

#if KVADRAT_X87_EXTENDED

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "arithmetic/soft_unit.h"
#include "failures/fault_failures.h"
#include "platform/faults.h"

namespace kvadrat {
namespace {

using Fault = ArithmeticFault;

constexpr int kOperandsPerOperation = 1'000'000;

// One outcome of any operation: an extended result as its bits, a double's
// bits in significand, a comparison as 0 or 1; or the fault.
struct Outcome {
  ExtendedBits value;
  Fault fault = Fault::kNone;
  bool operator==(const Outcome&) const = default;
};

Outcome FromSoft(soft_unit::Result<ExtendedBits> r) {
  return r.fault == Fault::kNone ? Outcome{r.value} : Outcome{{}, r.fault};
}
Outcome FromSoft(soft_unit::Result<std::uint64_t> r) {
  return r.fault == Fault::kNone ? Outcome{{0, r.value}} : Outcome{{}, r.fault};
}
Outcome FromSoft(soft_unit::Result<bool> r) {
  return r.fault == Fault::kNone ? Outcome{{0, r.value ? 1u : 0u}} : Outcome{{}, r.fault};
}

double ToDouble(ExtendedBits x) {
  return std::bit_cast<double>(x.significand);
}
std::int32_t ToInt32(ExtendedBits x) {
  return static_cast<std::int32_t>(x.significand);
}

// An operation on both sides. The operands are two patterns; a double
// operand travels as its bits in the significand, an integer likewise.
struct Operation {
  const char* name;
  ExtendedBits (*hardware)(ExtendedBits x, ExtendedBits y);  // may fault
  Outcome (*software)(ExtendedBits x, ExtendedBits y);
  std::vector<ExtendedBits> (*operands)(std::mt19937_64& random);  // pairs x0 y0 x1 y1 ...
};

void PrintTo(const Operation& operation, std::ostream* out) {
  *out << operation.name;
}

// --- Operands ---------------------------------------------------------------

// Values where the rules change: signed zeros and infinities, the ends of the
// denormal and normal ranges, pseudo-denormals, quiet NaNs; and a few
// operands the unit refuses (signaling NaN, unnormal, pseudo-infinity).
std::vector<ExtendedBits> MakeEdgeValues() {
  std::vector<ExtendedBits> edges;
  const std::uint64_t all = ~std::uint64_t{0};
  const ExtendedBits magnitudes[] = {
      {0x0000, 0},
      {0x7FFF, kIntegerBit},
      {0x0000, 1},
      {0x0000, all >> 1},
      {0x0000, kIntegerBit},
      {0x0000, kIntegerBit | 3},
      {0x0001, kIntegerBit},
      {0x7FFE, all},
      {0x7FFE, kIntegerBit},
      {0x3FFF, kIntegerBit},
      {0x3FFF, all},
      {0x3FFE, kIntegerBit},
      {0x4000, kIntegerBit},
      {0x403E, kIntegerBit},
      {0x403D, all},
      {0x43FE, all << 10},
      {0x43FE, (all << 10) - 1},
      {0x3BCC, kIntegerBit},
      {0x3C00, all},
      {0x7FFF, 0xC000000000000000},
      {0x7FFF, 0xC000000000001234},
  };
  for (const ExtendedBits& m : magnitudes) {
    edges.push_back(m);
    edges.push_back({static_cast<std::uint16_t>(m.sign_exponent | 0x8000), m.significand});
  }
  edges.push_back({0x7FFF, 0x8000000000000001});  // signaling NaN
  edges.push_back({0x3FFF, 0x4000000000000000});  // unnormal
  edges.push_back({0x7FFF, 0});                   // pseudo-infinity
  return edges;
}

const std::vector<ExtendedBits>& EdgeValues() {
  static const std::vector<ExtendedBits> edges = MakeEdgeValues();
  return edges;
}

// A significand whose low bits are zero: products and sums of these land on
// exact ties.
std::uint64_t ShortSignificand(std::mt19937_64& random) {
  const int kept = 1 + static_cast<int>(random() % 64);
  return (random() | kIntegerBit) & (~std::uint64_t{0} << (64 - kept));
}

ExtendedBits RandomOperand(std::mt19937_64& random) {
  const std::vector<ExtendedBits>& edges = EdgeValues();
  const bool negative = (random() & 1) != 0;
  const std::uint64_t bits = random();
  switch (random() % 16) {
    case 0:
      return edges[random() % edges.size()];
    case 1:  // a denormal of any length
      return Encode(negative, 0, bits >> (random() % 64));
    case 2:  // at the bottom of the normal range
      return Encode(negative, 1 + static_cast<int>(random() % 70), bits | kIntegerBit);
    case 3:  // at the top
      return Encode(negative, 0x7FFE - static_cast<int>(random() % 70), bits | kIntegerBit);
    case 4:  // anywhere
      return Encode(negative, 1 + static_cast<int>(random() % 0x7FFE), bits | kIntegerBit);
    case 5:
    case 6:
    case 7:
      return Encode(negative, 0x3FFF - 40 + static_cast<int>(random() % 80),
                    ShortSignificand(random));
    default:
      return Encode(negative, 0x3FFF - 80 + static_cast<int>(random() % 160), bits | kIntegerBit);
  }
}

// A second operand close to the first: same magnitude but for the last bits
// (cancellation), or 60 to 70 binades below it (ties of a sum).
ExtendedBits Partner(std::mt19937_64& random, ExtendedBits x) {
  const int biased = BiasedExponent(x);
  const bool negative = (random() & 1) != 0;
  switch (random() % 6) {
    case 0:
      return Encode(negative, biased, x.significand ^ (random() % 16));
    case 1:
      if (biased > 70) {
        return Encode(negative, biased - 60 - static_cast<int>(random() % 11),
                      ShortSignificand(random));
      }
      [[fallthrough]];
    default:
      return RandomOperand(random);
  }
}

// Every pair of edge values, then random pairs.
std::vector<ExtendedBits> BinaryOperands(std::mt19937_64& random) {
  const std::vector<ExtendedBits>& edges = EdgeValues();
  std::vector<ExtendedBits> pairs;
  pairs.reserve(2 * kOperandsPerOperation);
  for (const ExtendedBits& x : edges) {
    for (const ExtendedBits& y : edges) {
      pairs.push_back(x);
      pairs.push_back(y);
    }
  }
  while (pairs.size() < 2 * kOperandsPerOperation) {
    const ExtendedBits x = RandomOperand(random);
    pairs.push_back(x);
    pairs.push_back(Partner(random, x));
  }
  return pairs;
}

std::vector<ExtendedBits> UnaryOperands(std::mt19937_64& random,
                                        ExtendedBits (*near)(std::mt19937_64&)) {
  const std::vector<ExtendedBits>& edges = EdgeValues();
  std::vector<ExtendedBits> pairs;
  pairs.reserve(2 * kOperandsPerOperation);
  for (const ExtendedBits& x : edges) {
    pairs.push_back(x);
    pairs.push_back({});
  }
  while (pairs.size() < 2 * kOperandsPerOperation) {
    pairs.push_back(random() % 2 == 0 ? near(random) : RandomOperand(random));
    pairs.push_back({});
  }
  return pairs;
}

std::vector<ExtendedBits> AnyUnaryOperands(std::mt19937_64& random) {
  return UnaryOperands(random, RandomOperand);
}

// Mostly positive beyond the edge values: a negative operand is an invalid
// operation, and faults on the unit are slow.
std::vector<ExtendedBits> SquareRootOperands(std::mt19937_64& random) {
  std::vector<ExtendedBits> pairs = AnyUnaryOperands(random);
  for (std::size_t i = 2 * EdgeValues().size(); i < pairs.size(); i += 2) {
    if (random() % 16 != 0) pairs[i].sign_exponent &= kTopExponent;
  }
  return pairs;
}

// Around the double overflow threshold 2^1024 - 2^970, and through the
// double's subnormal range with ties at its last place.
ExtendedBits NearDoubleLimits(std::mt19937_64& random) {
  const bool negative = (random() & 1) != 0;
  const std::uint64_t threshold = ~std::uint64_t{0} << 10;
  switch (random() % 3) {
    case 0:
      return Encode(negative, 0x43FE, threshold + (random() % 2048) - 1024);
    case 1:
      return Encode(negative, 0x3BCB + static_cast<int>(random() % 60), ShortSignificand(random));
    default:
      return Encode(negative, 0x3BCB + static_cast<int>(random() % 60), random() | kIntegerBit);
  }
}

std::vector<ExtendedBits> DoubleRoundingOperands(std::mt19937_64& random) {
  return UnaryOperands(random, NearDoubleLimits);
}

// Around 2^63, where every value becomes an integer, and halves below it.
ExtendedBits NearIntegerLimit(std::mt19937_64& random) {
  const bool negative = (random() & 1) != 0;
  const int biased = 0x3FFE + static_cast<int>(random() % 66);
  return Encode(negative, biased,
                random() % 2 == 0 ? ShortSignificand(random) : random() | kIntegerBit);
}

std::vector<ExtendedBits> IntegerRoundingOperands(std::mt19937_64& random) {
  return UnaryOperands(random, NearIntegerLimit);
}

// Doubles by their bits: any pattern (NaNs of both kinds among them),
// subnormals, zeros and infinities.
std::vector<ExtendedBits> DoubleOperands(std::mt19937_64& random) {
  std::vector<ExtendedBits> pairs;
  pairs.reserve(2 * kOperandsPerOperation);
  const std::uint64_t fixed[] = {0,
                                 0x8000000000000000,
                                 0x7FF0000000000000,
                                 0xFFF0000000000000,
                                 1,
                                 0x800FFFFFFFFFFFFF,
                                 0x7FF8000000000000,
                                 0x7FF0000000000001,
                                 0x7FEFFFFFFFFFFFFF};
  for (std::uint64_t bits : fixed) {
    pairs.push_back({0, bits});
    pairs.push_back({});
  }
  while (pairs.size() < 2 * kOperandsPerOperation) {
    std::uint64_t bits = random();
    if (random() % 4 == 0) bits &= 0x800FFFFFFFFFFFFF >> (random() % 52);  // subnormal
    pairs.push_back({0, bits});
    pairs.push_back({});
  }
  return pairs;
}

// Any operand, and a count of products by ten up to 80 in the second
// operand's significand.
std::vector<ExtendedBits> TenfoldOperands(std::mt19937_64& random) {
  std::vector<ExtendedBits> pairs = AnyUnaryOperands(random);
  for (std::size_t i = 1; i < pairs.size(); i += 2) pairs[i] = {0, random() % 81};
  return pairs;
}

// 64-bit integers of every length and either sign, their two's complement
// in the significand: 0, 1, -1 and both ends of the range among them.
std::vector<ExtendedBits> Integer64Operands(std::mt19937_64& random) {
  std::vector<ExtendedBits> pairs;
  pairs.reserve(2 * kOperandsPerOperation);
  for (std::uint64_t n : {std::uint64_t{0}, std::uint64_t{1}, ~std::uint64_t{0},
                          (std::uint64_t{1} << 63) - 1, std::uint64_t{1} << 63}) {
    pairs.push_back({0, n});
    pairs.push_back({});
  }
  while (pairs.size() < 2 * kOperandsPerOperation) {
    const std::uint64_t magnitude = random() >> (1 + random() % 63);
    pairs.push_back({0, random() % 2 == 0 ? magnitude : 0 - magnitude});
    pairs.push_back({});
  }
  return pairs;
}

std::vector<ExtendedBits> IntegerOperands(std::mt19937_64& random) {
  std::vector<ExtendedBits> pairs;
  pairs.reserve(2 * kOperandsPerOperation);
  const std::int32_t fixed[] = {0, 1, -1, std::numeric_limits<std::int32_t>::min(),
                                std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t n : fixed) {
    pairs.push_back({0, static_cast<std::uint32_t>(n)});
    pairs.push_back({});
  }
  while (pairs.size() < 2 * kOperandsPerOperation) {
    const auto n = static_cast<std::uint32_t>(random() >> (random() % 64));
    pairs.push_back({0, n});
    pairs.push_back({});
  }
  return pairs;
}

// --- The operations on both sides -------------------------------------------

const Operation kOperations[] = {
    {"add",
     [](ExtendedBits x, ExtendedBits y) {
       return (Extended::FromBits(x) + Extended::FromBits(y)).Bits();
     },
     [](ExtendedBits x, ExtendedBits y) { return FromSoft(soft_unit::Add(x, y)); }, BinaryOperands},
    {"subtract",
     [](ExtendedBits x, ExtendedBits y) {
       return (Extended::FromBits(x) - Extended::FromBits(y)).Bits();
     },
     [](ExtendedBits x, ExtendedBits y) { return FromSoft(soft_unit::Subtract(x, y)); },
     BinaryOperands},
    {"multiply",
     [](ExtendedBits x, ExtendedBits y) {
       return (Extended::FromBits(x) * Extended::FromBits(y)).Bits();
     },
     [](ExtendedBits x, ExtendedBits y) { return FromSoft(soft_unit::Multiply(x, y)); },
     BinaryOperands},
    {"divide",
     [](ExtendedBits x, ExtendedBits y) {
       return (Extended::FromBits(x) / Extended::FromBits(y)).Bits();
     },
     [](ExtendedBits x, ExtendedBits y) { return FromSoft(soft_unit::Divide(x, y)); },
     BinaryOperands},
    {"less",
     [](ExtendedBits x, ExtendedBits y) {
       return ExtendedBits{0, Extended::FromBits(x) < Extended::FromBits(y) ? 1u : 0u};
     },
     [](ExtendedBits x, ExtendedBits y) { return FromSoft(soft_unit::Less(x, y)); },
     BinaryOperands},
    {"negate", [](ExtendedBits x, ExtendedBits) { return (-Extended::FromBits(x)).Bits(); },
     [](ExtendedBits x, ExtendedBits) { return Outcome{soft_unit::Negate(x)}; }, AnyUnaryOperands},
    {"square root",
     [](ExtendedBits x, ExtendedBits) { return (SquareRoot(Extended::FromBits(x))).Bits(); },
     [](ExtendedBits x, ExtendedBits) { return FromSoft(soft_unit::SquareRoot(x)); },
     SquareRootOperands},
    {"round to integer",
     [](ExtendedBits x, ExtendedBits) { return (RoundToInteger(Extended::FromBits(x))).Bits(); },
     [](ExtendedBits x, ExtendedBits) { return FromSoft(soft_unit::RoundToInteger(x)); },
     IntegerRoundingOperands},
    {"round to double",
     [](ExtendedBits x, ExtendedBits) {
       return ExtendedBits{0, std::bit_cast<std::uint64_t>(RoundToDouble(Extended::FromBits(x)))};
     },
     [](ExtendedBits x, ExtendedBits) { return FromSoft(soft_unit::RoundToDouble(x)); },
     DoubleRoundingOperands},
    {"widen", [](ExtendedBits x, ExtendedBits) { return (Widen(ToDouble(x))).Bits(); },
     [](ExtendedBits x, ExtendedBits) { return FromSoft(soft_unit::Widen(x.significand)); },
     DoubleOperands},
    {"from integer", [](ExtendedBits x, ExtendedBits) { return (FromInteger(ToInt32(x))).Bits(); },
     [](ExtendedBits x, ExtendedBits) { return Outcome{soft_unit::FromInteger(ToInt32(x))}; },
     IntegerOperands},
    {"multiply by ten repeatedly",
     [](ExtendedBits x, ExtendedBits count) {
       return MultiplyByTenRepeatedly(Extended::FromBits(x), count.significand).Bits();
     },
     [](ExtendedBits x, ExtendedBits count) {
       return FromSoft(soft_unit::MultiplyByTenRepeatedly(x, count.significand));
     },
     TenfoldOperands},
    {"from 64 bit integer",
     [](ExtendedBits x, ExtendedBits) {
       return FromInteger(static_cast<std::int64_t>(x.significand)).Bits();
     },
     [](ExtendedBits x, ExtendedBits) {
       return Outcome{soft_unit::FromInteger(static_cast<std::int64_t>(x.significand))};
     },
     Integer64Operands},
};

// --- Running the unit over a whole table ------------------------------------

// The hardware run: one guarded body goes through the operands until one
// faults; the fault is recorded for that operand and the body goes on after
// it. The position lives in memory, where every operation (a compiler
// barrier) leaves it up to date.
struct HardwareRun {
  const Operation* operation;
  const std::vector<ExtendedBits>* pairs;
  std::vector<Outcome>* outcomes;
  std::size_t next;
};

HardwareRun run;

void RunUntilFault() {
  const std::size_t count = run.pairs->size() / 2;
  for (; run.next < count; ++run.next) {
    const ExtendedBits x = (*run.pairs)[2 * run.next];
    const ExtendedBits y = (*run.pairs)[2 * run.next + 1];
    (*run.outcomes)[run.next] = {run.operation->hardware(x, y)};
  }
}

// A fault of a class the software never reports: it counts as a mismatch.
constexpr auto kOtherFailure = static_cast<Fault>(0xFF);

std::vector<Outcome> RunOnTheUnit(const Operation& operation,
                                  const std::vector<ExtendedBits>& pairs) {
  std::vector<Outcome> outcomes(pairs.size() / 2);
  run = {&operation, &pairs, &outcomes, 0};
  for (;;) {
    Fault fault = Fault::kNone;
    try {
      RunWithFaultsAsFailures(RunUntilFault);
      return outcomes;
    } catch (const EInvalidOp&) {
      fault = Fault::kInvalidOperation;
    } catch (const EZeroDivide&) {
      fault = Fault::kZeroDivide;
    } catch (const EOverflow&) {
      fault = Fault::kOverflow;
    } catch (const Exception&) {
      fault = kOtherFailure;
    }
    outcomes[run.next++] = {{}, fault};
  }
}

std::string Describe(const Outcome& outcome) {
  char text[64];
  std::snprintf(text, sizeof text, "%04X:%016llX fault %d", outcome.value.sign_exponent,
                static_cast<unsigned long long>(outcome.value.significand),
                static_cast<int>(outcome.fault));
  return text;
}

class ExtendedDifferential : public ::testing::TestWithParam<Operation> {
 protected:
  static void SetUpTestSuite() { platform::InstallFaultHandlers(); }
  static void TearDownTestSuite() { platform::RemoveFaultHandlers(); }
  void SetUp() override { ResetArithmetic(); }
};

TEST_P(ExtendedDifferential, SameBitsAndFaults) {
  const Operation& operation = GetParam();
  std::mt19937_64 random(20240607);
  const std::vector<ExtendedBits> pairs = operation.operands(random);
  const std::vector<Outcome> expected = RunOnTheUnit(operation, pairs);

  std::size_t faults = 0;
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i].fault != Fault::kNone) ++faults;
    const Outcome actual = operation.software(pairs[2 * i], pairs[2 * i + 1]);
    if (actual == expected[i]) continue;
    if (++mismatches <= 10) {
      ADD_FAILURE() << operation.name << " of " << Describe({pairs[2 * i]}) << " and "
                    << Describe({pairs[2 * i + 1]}) << ": unit " << Describe(expected[i])
                    << ", software " << Describe(actual);
    }
  }
  std::printf("%s: %zu operands, %zu of them faulting, %zu mismatches\n", operation.name,
              expected.size(), faults, mismatches);
  EXPECT_EQ(mismatches, 0u);
}

INSTANTIATE_TEST_SUITE_P(Operations, ExtendedDifferential, ::testing::ValuesIn(kOperations),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           std::string name = info.param.name;
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace kvadrat

#endif  // KVADRAT_X87_EXTENDED
