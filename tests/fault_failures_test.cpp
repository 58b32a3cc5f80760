// Hardware faults as failure objects: the fault table, the access-violation
// message, and the arithmetic faulting (or not) under the fault guard.
#include "failures/fault_failures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "arithmetic/extended.h"
#include "decimal/scale_by_power_of_ten.h"
#include "support/capabilities.h"
#include "support/extended_values.h"
#include "support/null_read.h"

namespace kvadrat {
namespace {

using platform::HardwareFault;

class FaultFailures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { platform::InstallFaultHandlers(); }
  static void TearDownTestSuite() { platform::RemoveFaultHandlers(); }
  void SetUp() override { ResetArithmetic(); }
};

// --- The fault table -------------------------------------------------------

enum class Base { kMathError, kIntError, kExternal };

struct TableRow {
  std::uint32_t status;
  const char* class_name;
  const char* message;
  Base base;
};

constexpr TableRow kFaultTable[] = {
    {0xC0000090, "EInvalidOp", "Invalid floating point operation", Base::kMathError},
    {0xC0000092, "EInvalidOp", "Invalid floating point operation", Base::kMathError},
    {0xC000008F, "EInvalidOp", "Invalid floating point operation", Base::kMathError},
    {0xC000008E, "EZeroDivide", "Floating point division by zero", Base::kMathError},
    {0xC0000091, "EOverflow", "Floating point overflow", Base::kMathError},
    {0xC0000093, "EUnderflow", "Floating point underflow", Base::kMathError},
    {0xC000008D, "EUnderflow", "Floating point underflow", Base::kMathError},
    {0xC0000094, "EDivByZero", "Division by zero", Base::kIntError},
    {0xC000008C, "ERangeError", "Range check error", Base::kIntError},
    {0xC0000095, "EIntOverflow", "Integer overflow", Base::kIntError},
    {0xC0000096, "EPrivilege", "Privileged instruction", Base::kExternal},
    {0xC00000FD, "EStackOverflow", "Stack overflow", Base::kExternal},
    {0xC000013A, "EControlC", "Control-C hit", Base::kExternal},
    // Any other code: the code in hexadecimal without leading zeros.
    {0xC000001D, "EExternalException", "External exception C000001D", Base::kExternal},
    {0x00ABCDEF, "EExternalException", "External exception ABCDEF", Base::kExternal},
    {0x00000001, "EExternalException", "External exception 1", Base::kExternal},
    {0x00000000, "EExternalException", "External exception 0", Base::kExternal},
};

// What RaiseFaultFailure raised, taken apart while it is being handled.
struct Raised {
  std::string class_name;
  std::string message;
  std::uintptr_t location = 0;
  bool external = false;
  bool math_error = false;
  bool int_error = false;
};

Raised RaisedFor(const HardwareFault& fault) {
  try {
    RaiseFaultFailure(fault);
  } catch (const Exception& failure) {
    return {std::string(failure.ClassName()),
            std::string(failure.Message()),
            failure.Location(),
            dynamic_cast<const EExternal*>(&failure) != nullptr,
            dynamic_cast<const EMathError*>(&failure) != nullptr,
            dynamic_cast<const EIntError*>(&failure) != nullptr};
  }
  return {};
}

TEST_F(FaultFailures, EveryStatusCodeGetsItsClassAndMessage) {
  for (const TableRow& row : kFaultTable) {
    SCOPED_TRACE(row.class_name);
    HardwareFault fault;
    fault.status = row.status;
    fault.instruction = 0x1234;
    const Raised failure = RaisedFor(fault);
    EXPECT_EQ(failure.class_name, row.class_name);
    EXPECT_EQ(failure.message, row.message);
    EXPECT_EQ(failure.location, 0x1234u);
    EXPECT_TRUE(failure.external);
    EXPECT_EQ(failure.math_error, row.base == Base::kMathError);
    EXPECT_EQ(failure.int_error, row.base == Base::kIntError);
  }
}

std::string UpperHex(std::uintptr_t value) {
  char text[32];
  std::snprintf(text, sizeof text, "%08llX", static_cast<unsigned long long>(value));
  return text;
}

HardwareFault AccessViolation(std::uintptr_t instruction, bool write, std::uintptr_t accessed) {
  HardwareFault fault;
  fault.status = 0xC0000005;
  fault.instruction = instruction;
  fault.write_access = write;
  fault.accessed = accessed;
  return fault;
}

struct AccessCase {
  HardwareFault fault;
  const char* message;
};

// Addresses outside every loaded module: the message names none. Addresses
// keep at least eight digits and never lose one.
TEST_F(FaultFailures, AccessViolationOutsideAnyModule) {
  const AccessCase cases[] = {
#if UINTPTR_MAX > 0xFFFFFFFFu
      {AccessViolation(1, false, 0),
       "Access violation at address 00000001. Read of address 00000000"},
      {AccessViolation(0xABCDEF, true, 0x7FFFFFFFFFFF),
       "Access violation at address 00ABCDEF. Write of address 7FFFFFFFFFFF"},
      {AccessViolation(0, true, ~std::uintptr_t{0}),
       "Access violation at address 00000000. Write of address FFFFFFFFFFFFFFFF"},
#else  // 32-bit addresses: WebAssembly, whose module holds every small one
      {AccessViolation(0xFFFFFFF0, false, 0),
       "Access violation at address FFFFFFF0. Read of address 00000000"},
      {AccessViolation(0xABCDEF, true, ~std::uintptr_t{0}),
       "Access violation at address 00ABCDEF. Write of address FFFFFFFF"},
#endif
  };
  for (const AccessCase& c : cases) {
    const Raised failure = RaisedFor(c.fault);
    EXPECT_EQ(failure.class_name, "EAccessViolation");
    EXPECT_EQ(failure.message, c.message);
  }
}

void FunctionOfThisProgram() {}

TEST_F(FaultFailures, AccessViolationInsideTheProgramNamesItsFile) {
  const auto instruction = reinterpret_cast<std::uintptr_t>(&FunctionOfThisProgram);
  for (const bool write : {false, true}) {
    EXPECT_EQ(RaisedFor(AccessViolation(instruction, write, 0x10)).message,
              "Access violation at address " + UpperHex(instruction) +
                  " in module '" UNIT_TESTS_FILE_NAME "'. " + (write ? "Write" : "Read") +
                  " of address 00000010");
  }
}

// --- The arithmetic under the fault guard ----------------------------------

using testing::Infinity;
using testing::Largest;
using testing::QuietNaN;

Extended One() {
  return FromInteger(1);
}
Extended Zero() {
  return FromInteger(0);
}
// 2^1024 - 2^970: the least magnitude that no longer rounds to a double.
Extended DoubleOverflowThreshold() {
  return Extended::FromBits({0x43FE, 0xFFFFFFFFFFFFFC00});
}

std::uint64_t BitsOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

// Results of the guarded bodies. The operations run whether or not their
// results are used; a faulting one never reaches its assignment.
double double_sink;
Extended extended_sink;
bool comparison_sink;

// The class of the failure that body raises under the guard, or "none". The
// failure must arrive as its own class.
std::string RaisedClass(void (*body)()) {
  try {
    RunWithFaultsAsFailures(body);
  } catch (const EExternal& failure) {
    return std::string(failure.ClassName());
  }
  return "none";
}

struct FaultingCase {
  const char* name;
  void (*body)();
  const char* class_name;
};

const FaultingCase kFaultingArithmetic[] = {
    {"Product beyond the range", [] { extended_sink = Largest() * FromInteger(2); }, "EOverflow"},
    {"Sum beyond the range", [] { extended_sink = Largest() + Largest(); }, "EOverflow"},
    {"Scaling beyond the range", [] { extended_sink = ScaleByPowerOfTen(One(), 4933); },
     "EOverflow"},
    {"Double at the threshold", [] { double_sink = RoundToDouble(DoubleOverflowThreshold()); },
     "EOverflow"},
    {"Negative double beyond", [] { double_sink = RoundToDouble(-Largest()); }, "EOverflow"},
    {"Infinity minus infinity", [] { extended_sink = Infinity() - Infinity(); }, "EInvalidOp"},
    {"Zero times infinity", [] { extended_sink = Zero() * Infinity(); }, "EInvalidOp"},
    {"Infinity over infinity", [] { extended_sink = Infinity() / Infinity(); }, "EInvalidOp"},
    {"Zero over zero", [] { extended_sink = Zero() / Zero(); }, "EInvalidOp"},
    {"Root of a negative", [] { extended_sink = SquareRoot(-One()); }, "EInvalidOp"},
    {"Comparing a NaN", [] { comparison_sink = QuietNaN() < One(); }, "EInvalidOp"},
    {"One over zero", [] { extended_sink = One() / Zero(); }, "EZeroDivide"},
    {"Minus one over minus zero", [] { extended_sink = -One() / -Zero(); }, "EZeroDivide"},
};

// --- The start-up settings ------------------------------------------------

#if KVADRAT_X87_EXTENDED
// The unit's control word, read and loaded here rather than through the
// arithmetic module.
std::uint16_t UnitControlWord() {
  std::uint16_t word;
  asm volatile("fnstcw %0" : "=m"(word) : : "memory");
  return word;
}

void LoadUnitControlWord(std::uint16_t word) {
  asm volatile("fldcw %0" : : "m"(word) : "memory");
}
#endif

// The start-up settings in force, by what they do: results rounded to nearest
// with a 64-bit significand (1/3 and -1/3 both end in ...AAAB only then); an
// overflow, an invalid operation and a division by zero fault; an inexact or
// underflowing result does not. On the unit, its control word reads 0x1372:
// invalid operation, zero divide and overflow unmasked, denormal operand,
// underflow and precision masked, 64-bit precision, round to nearest, and the
// reserved bit 6 read as 1; an emulated unit may read it otherwise
// (kStartupControlWord).
void ExpectStartupSettings() {
#if KVADRAT_X87_EXTENDED
  EXPECT_EQ(UnitControlWord(), testing::kStartupControlWord) << testing::kX87Unit;
#endif
  EXPECT_EQ(RaisedClass([] { extended_sink = One() / FromInteger(3); }), "none");
  EXPECT_EQ(extended_sink.Bits().sign_exponent, 0x3FFD);
  EXPECT_EQ(extended_sink.Bits().significand, 0xAAAAAAAAAAAAAAABu);
  EXPECT_EQ(RaisedClass([] { extended_sink = -One() / FromInteger(3); }), "none");
  EXPECT_EQ(extended_sink.Bits().sign_exponent, 0xBFFD);
  EXPECT_EQ(extended_sink.Bits().significand, 0xAAAAAAAAAAAAAAABu);
  EXPECT_EQ(RaisedClass([] {
              extended_sink = Extended::FromBits({0x0001, 0x8000000000000001}) / FromInteger(4);
            }),
            "none");
  EXPECT_EQ(RaisedClass([] { extended_sink = Largest() * FromInteger(2); }), "EOverflow");
  EXPECT_EQ(RaisedClass([] { extended_sink = Zero() / Zero(); }), "EInvalidOp");
  EXPECT_EQ(RaisedClass([] { extended_sink = One() / Zero(); }), "EZeroDivide");
}

TEST_F(FaultFailures, ResetRestoresTheStartupSettings) {
#if KVADRAT_X87_EXTENDED
  // Every exception masked, 53-bit significands, rounding toward zero; an
  // overflow under them leaves its flag set, which would trap at the next
  // instruction once overflow is unmasked unless the reset clears it.
  LoadUnitControlWord(0x0E7F);
  EXPECT_EQ(CurrentControlWord(), 0x0E7F);
  extended_sink = Largest() * FromInteger(2);
#endif
  ResetArithmetic();
  ExpectStartupSettings();
}

// After each fault the settings are the start-up ones again.
TEST_F(FaultFailures, FaultingArithmeticRaisesItsClass) {
  for (const FaultingCase& c : kFaultingArithmetic) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RaisedClass(c.body), c.class_name);
    ExpectStartupSettings();
  }
}

// The faulting result is never stored: the variable keeps what it held.
TEST_F(FaultFailures, TheFaultingResultIsNotStored) {
  double_sink = 7.0;
  EXPECT_EQ(RaisedClass([] { double_sink = RoundToDouble(Largest()); }), "EOverflow");
  EXPECT_EQ(BitsOf(double_sink), BitsOf(7.0));
}

// FitsDouble tells in advance whether rounding to a double would fault, on
// either side of the threshold and at the ends of the range.
TEST_F(FaultFailures, FitsDoubleTellsWhetherRoundingFaults) {
  const struct {
    const char* name;
    Extended value;
    bool fits;
  } cases[] = {
      {"Zero", Zero(), true},
      {"One", One(), true},
      {"Least denormal", Extended::FromBits({0x0000, 1}), true},
      {"Just below the threshold", Extended::FromBits({0x43FE, 0xFFFFFFFFFFFFFBFF}), true},
      {"The threshold", DoubleOverflowThreshold(), false},
      {"Negative threshold", -DoubleOverflowThreshold(), false},
      {"2^1024", Extended::FromBits({0x43FF, kIntegerBit}), false},
      {"Largest", Largest(), false},
      {"Infinity", Infinity(), true},
      {"Negative infinity", -Infinity(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitsDouble(c.value), c.fits);
    extended_sink = c.value;
    EXPECT_EQ(RaisedClass([] { double_sink = RoundToDouble(extended_sink); }),
              c.fits ? "none" : "EOverflow");
  }
  EXPECT_FALSE(FitsDouble(QuietNaN()));
}

// The guard is left in the state it was found: fault after fault is caught,
// and arithmetic afterwards runs under the start-up settings.
TEST_F(FaultFailures, FaultAfterFaultIsCaughtTheSameWay) {
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(RaisedClass([] { extended_sink = Largest() * Largest(); }), "EOverflow");
    EXPECT_EQ(RaisedClass([] { extended_sink = One() / Zero(); }), "EZeroDivide");
    if (testing::kNullReadFaults) {
      EXPECT_EQ(RaisedClass(testing::ReadAddressZero), "EAccessViolation");
    }
  }
  const Extended third = One() / FromInteger(3);
  EXPECT_EQ(third.Bits().sign_exponent, 0x3FFD);
  EXPECT_EQ(third.Bits().significand, 0xAAAAAAAAAAAAAAABu);
}

TEST_F(FaultFailures, NullReadIsAReadInThisProgram) {
  SKIP_WITHOUT(testing::kNullReadFaults);
  SKIP_WITHOUT(testing::kFaultSyndrome);
  std::string message;
  try {
    RunWithFaultsAsFailures(testing::ReadAddressZero);
  } catch (const EAccessViolation& failure) {
    message = failure.Message();
  }
  EXPECT_NE(message.find(" in module '" UNIT_TESTS_FILE_NAME "'. Read of address 00000000"),
            std::string::npos)
      << message;
}

TEST_F(FaultFailures, FailuresThrownInsideTheGuardPassThrough) {
  EXPECT_THROW(RunWithFaultsAsFailures([] { throw EOverflow("thrown"); }), EOverflow);
  EXPECT_EQ(RaisedClass([] { extended_sink = One() / Zero(); }), "EZeroDivide");
}

// --- What never faults -----------------------------------------------------

struct QuietCase {
  const char* name;
  Extended (*compute)();
  std::uint16_t sign_exponent;
  std::uint64_t significand;
};

Extended (*quiet_computation)();
Extended quiet_result;

void RunQuietComputation() {
  quiet_result = quiet_computation();
}

const QuietCase kQuietArithmetic[] = {
    {"Underflow to a denormal",
     [] {
       return Extended::FromBits({0x0001, 0x8000000000000000}) / FromInteger(2);
     },
     0x0000, 0x4000000000000000},
    {"Underflow to zero",
     [] {
       return Extended::FromBits({0x0000, 1}) / FromInteger(4);
     },
     0x0000, 0},
    {"Underflow to negative zero",
     [] {
       return -Extended::FromBits({0x0000, 1}) / FromInteger(4);
     },
     0x8000, 0},
    {"Denormal operands",
     [] {
       return Extended::FromBits({0x0000, 3}) + Extended::FromBits({0x0000, 5});
     },
     0x0000, 8},
    {"Inexact quotient", [] { return One() / FromInteger(3); }, 0x3FFD, 0xAAAAAAAAAAAAAAAB},
    {"Inexact root", [] { return SquareRoot(FromInteger(2)); }, 0x3FFF, 0xB504F333F9DE6484},
    {"Infinity times two", [] { return Infinity() * FromInteger(2); }, 0x7FFF, 0x8000000000000000},
    {"One over minus infinity", [] { return One() / -Infinity(); }, 0x8000, 0},
    {"Root of infinity", [] { return SquareRoot(Infinity()); }, 0x7FFF, 0x8000000000000000},
};

TEST_F(FaultFailures, UnderflowDenormalsAndInexactResultsNeverFault) {
  for (const QuietCase& c : kQuietArithmetic) {
    quiet_computation = c.compute;
    EXPECT_EQ(RaisedClass(RunQuietComputation), "none") << c.name;
    EXPECT_EQ(quiet_result.Bits().sign_exponent, c.sign_exponent) << c.name;
    EXPECT_EQ(quiet_result.Bits().significand, c.significand) << c.name;
  }
}

struct QuietRounding {
  const char* name;
  Extended value;
  std::uint64_t double_bits;
};

Extended quiet_rounding_value;
double quiet_rounding_result;

void RunQuietRounding() {
  quiet_rounding_result = RoundToDouble(quiet_rounding_value);
}

TEST_F(FaultFailures, RoundingToDoubleBelowTheThresholdNeverFaults) {
  const QuietRounding cases[] = {
      {"Just below the threshold", Extended::FromBits({0x43FE, 0xFFFFFFFFFFFFFBFF}),
       0x7FEFFFFFFFFFFFFF},
      {"Negative, just below", Extended::FromBits({0xC3FE, 0xFFFFFFFFFFFFFBFF}),
       0xFFEFFFFFFFFFFFFF},
      {"Least denormal double", Extended::FromBits({0x3BCD, 0x8000000000000000}), 1},
      {"Below every double", Extended::FromBits({0x0001, 0x8000000000000000}), 0},
      {"Negative, below every double", Extended::FromBits({0x8001, 0x8000000000000000}),
       0x8000000000000000},
      {"Infinity", Extended::FromBits({0xFFFF, 0x8000000000000000}), 0xFFF0000000000000},
  };
  for (const QuietRounding& c : cases) {
    quiet_rounding_value = c.value;
    EXPECT_EQ(RaisedClass(RunQuietRounding), "none") << c.name;
    EXPECT_EQ(BitsOf(quiet_rounding_result), c.double_bits) << c.name;
  }
}

}  // namespace
}  // namespace kvadrat
