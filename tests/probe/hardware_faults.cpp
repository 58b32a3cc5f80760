// Bodies that fault in the processor on purpose, each in its own way.
//
// What arrives on Linux x86-64: a null read or a write to a read-only page
// arrives as SIGSEGV with the page-fault error code; a call through a null
// pointer as SIGSEGV for an instruction fetch at address 0; hlt, like every
// instruction reserved to the kernel, as SIGSEGV for a general-protection
// fault without an address (not as SIGILL); ud2 as SIGILL with ILL_ILLOPN; an
// integer division by zero as SIGFPE with FPE_INTDIV; the x87 conditions as
// SIGFPE with their FPE_FLT codes; running off the end of the stack as SIGSEGV
// just below the stack pointer.
//
// On Linux aarch64: the accesses arrive as SIGSEGV with the fault syndrome;
// an instruction reserved to the kernel (here a read of a system register of
// the kernel's level) as SIGILL like an undefined one (udf); the extended
// arithmetic raises its faults itself. An integer division by zero yields 0
// there without a fault, so that body is x86-64 only.
//
// In WebAssembly the engine traps: the call through a table entry that holds
// no function, the integer division by zero, unreachable, and the engine's
// stack exhausted. Memory there has no address that cannot be read or
// written, and no instruction is privileged, so those bodies do nothing.
#include <cstdint>

#include "arithmetic/extended.h"
#include "probe.h"
#include "probe/system.h"
#include "support/extended_values.h"
#include "support/null_read.h"

namespace kvadrat::probe {
namespace {

volatile int read_sink;
Extended extended_sink;

// The call through address 0 is written in assembly: in C++ it would be
// undefined, and a checking build would stop it before the processor does.
// The read through address 0 is testing::ReadAddressZero.
void CallThroughNull() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("call *%0" : : "r"(std::uintptr_t{0}) : "memory");
#elif defined(__aarch64__)
  asm volatile("blr %0" : : "r"(std::uintptr_t{0}) : "x30", "memory");
#elif defined(__wasm__)
  // No checking build exists here; the pointer is read from memory, so the
  // compiler cannot see that it is null.
  void (*volatile target)() = nullptr;
  target();
#endif
}

void WriteToReadOnlyPage() {
  volatile char* const page = ReadOnlyPage();
  if (page != nullptr) *page = 1;
}

#if defined(__x86_64__) || defined(__i386__)
// In assembly, so that no compiler can fold the division or treat it as
// undefined and drop it.
void DivideIntegerByZero() {
  int dividend = 1;
  const int divisor = 0;
  asm volatile("cltd\n\tidivl %[divisor]" : "+a"(dividend) : [divisor] "r"(divisor) : "edx", "cc");
}
#elif defined(__wasm__)
// The operands are read from memory, so the compiler can neither fold the
// division nor drop it.
void DivideIntegerByZero() {
  volatile int dividend = 1;
  volatile int divisor = 0;
  read_sink = dividend / divisor;
}
#endif

volatile int never = -1;

// Each frame is read after the call returns, so the call is no tail call and
// every level keeps its own frame.
int Descend(int depth) {
  volatile char frame[256];
  frame[0] = static_cast<char>(depth);
  if (depth == never) return 0;
  return Descend(depth + 1) + frame[0];
}

void OverflowTheStack() {
  BoundTheStack();
  read_sink = Descend(0);
}

void ExecutePrivilegedInstruction() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("hlt");
#elif defined(__aarch64__)
  std::uint64_t control;
  asm volatile("mrs %0, sctlr_el1" : "=r"(control));
#endif
}

void ExecuteUndefinedInstruction() {
#if defined(__x86_64__) || defined(__i386__)
  asm volatile("ud2");
#elif defined(__aarch64__)
  asm volatile("udf #0");
#elif defined(__wasm__)
  __builtin_trap();  // the instruction unreachable
#endif
}

using testing::Infinity;
using testing::Largest;

void OverflowTheExtendedRange() {
  extended_sink = Largest() * FromInteger(2);
}

void SubtractInfinities() {
  extended_sink = Infinity() - Infinity();
}

void DivideByZero() {
  extended_sink = FromInteger(1) / FromInteger(0);
}

const Body kBodies[] = {
    {"null-read", testing::ReadAddressZero},
    {"null-call", CallThroughNull},
    {"read-only-write", WriteToReadOnlyPage},
#if defined(__x86_64__) || defined(__i386__) || defined(__wasm__)
    {"integer-divide-by-zero", DivideIntegerByZero},
#endif
    {"stack-overflow", OverflowTheStack},
    {"privileged-instruction", ExecutePrivilegedInstruction},
    {"undefined-instruction", ExecuteUndefinedInstruction},
    {"x87-overflow", OverflowTheExtendedRange},
    {"x87-invalid-operation", SubtractInfinities},
    {"x87-zero-divide", DivideByZero},
};
const Registration kRegistration(kBodies, sizeof kBodies / sizeof kBodies[0]);

}  // namespace
}  // namespace kvadrat::probe
