// The processor reports hardware faults to the process as signals.
//
// How the signals map onto the status codes:
// - SIGFPE by its code: the x87 conditions to their floating-point rows, an
//   integer division by zero to 0xC0000094, a subscript out of range to
//   0xC000008C.
// - SIGSEGV and SIGBUS: an access violation, with the faulting instruction,
//   the kind of access and the address accessed; a fault within reach of the
//   stack pointer is a stack overflow (0xC00000FD).
// - A general-protection fault at an instruction that only the kernel may
//   execute (hlt, cli, in, wrmsr, ...) arrives as SIGSEGV without an address;
//   it is a privileged instruction (0xC0000096), as is SIGILL for a privileged
//   opcode or register. Any other SIGILL is 0xC000001D. On aarch64 such an
//   instruction (hvc, eret, msr to a kernel's register, ...) arrives as
//   SIGILL like an undefined one, and its encoding tells it apart.
// - A code the table has no row for: 0xE0000000 with the signal number in bits
//   8 to 15 and the signal's code in bits 0 to 7.
// A fault signal that another process or raise() sent is no hardware fault: it
// takes its default action, as does a fault while no body is guarded.
#include "platform/faults.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace kvadrat::platform {

namespace {

constexpr int kFaultSignals[] = {SIGFPE, SIGSEGV, SIGBUS, SIGILL};

// A fault this close to the stack pointer, on either side, hit the end of the
// stack: a push or call below it, or a store into a frame just reserved.
constexpr std::uintptr_t kStackReach = 64 * 1024;

// The kernel stores the whole register state on the handler's stack before
// the handler runs: about 12 KiB on a processor with AMX tiles, more on later
// ones (sysconf reports it). The handler itself needs little.
constexpr std::size_t kLeastAlternateStack = 64 * 1024;

struct Guard {
  sigjmp_buf resume;
  HardwareFault fault;
};

Guard* volatile active_guard = nullptr;

std::uint32_t FloatingPointStatus(int code) {
  switch (code) {
    case FPE_FLTINV:
      return kFloatInvalidOperation;
    case FPE_FLTDIV:
      return kFloatDivideByZero;
    case FPE_FLTOVF:
      return kFloatOverflow;
    case FPE_FLTUND:
      return kFloatUnderflow;
    case FPE_FLTRES:
      return kFloatInexactResult;
    case FPE_FLTSUB:
      return kArrayBoundsExceeded;
    case FPE_INTDIV:
      return kIntegerDivideByZero;
    case FPE_INTOVF:
      return kIntegerOverflow;
    default:
      return 0;
  }
}

// --- What the processor's register state tells -----------------------------
// Each processor gives: the faulting instruction's address, the stack
// pointer, whether an access fault was anything but a read, and whether a
// fault was an instruction that only the kernel may execute.

#if defined(__x86_64__)

// x86 trap numbers and bits of the page-fault error code.
constexpr greg_t kGeneralProtectionTrap = 13;
constexpr greg_t kPageFaultTrap = 14;
constexpr greg_t kPageFaultWrite = 1 << 1;
constexpr greg_t kPageFaultInstructionFetch = 1 << 4;

// Addresses from here up are not user addresses; an instruction there cannot
// have been fetched.
constexpr std::uintptr_t kUserAddressLimit = std::uintptr_t{1} << 47;

// Segment overrides, operand and address size, lock and the repeat prefixes.
constexpr unsigned char kLegacyPrefixes[] = {0x26, 0x2E, 0x36, 0x3E, 0x64, 0x65,
                                             0x66, 0x67, 0xF0, 0xF2, 0xF3};

// hlt, cli, sti, and the port instructions ins, outs, in and out.
constexpr unsigned char kPrivilegedOpcodes[] = {0xF4, 0xFA, 0xFB, 0x6C, 0x6D, 0x6E, 0x6F, 0xE4,
                                                0xE5, 0xE6, 0xE7, 0xEC, 0xED, 0xEE, 0xEF};

// After 0F: clts, sysret, invd, wbinvd, moves to and from control and debug
// registers, wrmsr, rdmsr, sysexit.
constexpr unsigned char kPrivilegedTwoByteOpcodes[] = {0x06, 0x07, 0x08, 0x09, 0x20, 0x21,
                                                       0x22, 0x23, 0x30, 0x32, 0x35};

template <std::size_t N>
bool IsOneOf(unsigned char byte, const unsigned char (&set)[N]) {
  return std::find(set, set + N, byte) != set + N;
}

bool IsPrefix(unsigned char byte) {
  const bool rex = byte >= 0x40 && byte <= 0x4F;
  return rex || IsOneOf(byte, kLegacyPrefixes);
}

// Linux reports a privileged instruction in user mode as a general-protection
// fault, the same as an access to a non-canonical address; only the
// instruction itself tells them apart. Its bytes were fetched before the fault
// was raised, so they can be read.
bool IsPrivilegedInstruction(std::uintptr_t address) {
  if (address == 0 || address >= kUserAddressLimit) return false;
  const auto* code = reinterpret_cast<const unsigned char*>(address);
  constexpr int kMostPrefixes = 14;  // an instruction has at most 15 bytes
  int prefixes = 0;
  while (prefixes < kMostPrefixes && IsPrefix(code[prefixes])) ++prefixes;
  if (code[prefixes] != 0x0F) return IsOneOf(code[prefixes], kPrivilegedOpcodes);
  return IsOneOf(code[prefixes + 1], kPrivilegedTwoByteOpcodes);
}

std::uintptr_t InstructionAddress(const mcontext_t& machine) {
  return static_cast<std::uintptr_t>(machine.gregs[REG_RIP]);
}

std::uintptr_t StackPointer(const mcontext_t& machine) {
  return static_cast<std::uintptr_t>(machine.gregs[REG_RSP]);
}

// Only a page fault tells the kind of access; an instruction fetch is no read.
bool IsAccessOtherThanRead(const mcontext_t& machine) {
  return machine.gregs[REG_TRAPNO] == kPageFaultTrap &&
         (machine.gregs[REG_ERR] & (kPageFaultWrite | kPageFaultInstructionFetch)) != 0;
}

// A privileged instruction arrives as SIGSEGV for a general-protection fault.
bool IsPrivilegedAccessFault(const siginfo_t& info, const mcontext_t& machine) {
  return info.si_code == SI_KERNEL && machine.gregs[REG_TRAPNO] == kGeneralProtectionTrap &&
         IsPrivilegedInstruction(InstructionAddress(machine));
}

// SIGILL comes only for opcodes that are undefined at every privilege level.
bool IsPrivilegedUndefinedInstruction(const mcontext_t&) {
  return false;
}

#elif defined(__aarch64__)

// The fault syndrome (ESR): its exception class, and for a data abort the bit
// that tells a write from a read.
constexpr std::uint64_t kDataAbortFromUser = 0x24;
constexpr std::uint64_t kWriteNotRead = std::uint64_t{1} << 6;

std::uintptr_t InstructionAddress(const mcontext_t& machine) {
  return machine.pc;
}

std::uintptr_t StackPointer(const mcontext_t& machine) {
  return machine.sp;
}

// The kernel follows the registers with a chain of records, each headed by
// its magic number and size and the chain ended by a zero one; the fault
// syndrome is one of them.
bool FindFaultSyndrome(const mcontext_t& machine, std::uint64_t& syndrome) {
  const unsigned char* const records = machine.__reserved;
  constexpr std::size_t kArea = sizeof machine.__reserved;
  for (std::size_t offset = 0; offset + sizeof(esr_context) <= kArea;) {
    _aarch64_ctx head;
    std::memcpy(&head, records + offset, sizeof head);
    if (head.magic == 0 || head.size < sizeof head) return false;
    if (head.magic == ESR_MAGIC) {
      esr_context record;
      std::memcpy(&record, records + offset, sizeof record);
      syndrome = record.esr;
      return true;
    }
    offset += head.size;
  }
  return false;
}

// A data abort tells whether it wrote. An instruction fetch is no read; nor
// is a fault whose state carries no syndrome (an emulator may leave it out).
bool IsAccessOtherThanRead(const mcontext_t& machine) {
  std::uint64_t syndrome = 0;
  if (!FindFaultSyndrome(machine, syndrome)) return true;
  if ((syndrome >> 26 & 0x3F) != kDataAbortFromUser) return true;
  return (syndrome & kWriteNotRead) != 0;
}

// SIGSEGV always stands for an access.
bool IsPrivilegedAccessFault(const siginfo_t&, const mcontext_t&) {
  return false;
}

// At user level the processor treats an instruction reserved to the kernel as
// undefined, so it arrives as SIGILL like any undefined one; its encoding
// tells them apart. Reserved are: hvc and smc; eret and drps; moves to and
// from system registers and system operations of the kernel's levels (op1
// other than 3); the moves to the processor state fields of those levels and
// to the interrupt masks (daifset, daifclr).
bool IsPrivilegedUndefinedInstruction(const mcontext_t& machine) {
  std::uint32_t word;
  std::memcpy(&word, reinterpret_cast<const void*>(InstructionAddress(machine)), sizeof word);
  if ((word & 0xFF00001E) == 0xD4000002) return (word >> 21 & 7) == 0;  // hvc, smc
  if ((word & 0xFFDF0000) == 0xD69F0000) return true;                   // eret, drps
  if ((word & 0xFFC00000) != 0xD5000000) return false;                  // no system instruction
  const std::uint32_t op0 = word >> 19 & 3;
  const std::uint32_t op1 = word >> 16 & 7;
  const std::uint32_t crn = word >> 12 & 0xF;
  const std::uint32_t op2 = word >> 5 & 7;
  constexpr std::uint32_t kUserLevel = 3;
  constexpr std::uint32_t kProcessorState = 4;
  constexpr std::uint32_t kDaifSet = 6;
  if (op0 != 0) return op1 != kUserLevel;
  return crn == kProcessorState && (op1 != kUserLevel || op2 >= kDaifSet);
}

#else
#error "Hardware faults are described for x86-64 and aarch64 only"
#endif

// Near the stack pointer the stack is either mapped or grown on demand; a
// fault there means it can grow no further.
bool NearStackPointer(std::uintptr_t address, std::uintptr_t stack_pointer) {
  return address - (stack_pointer - kStackReach) < 2 * kStackReach;
}

void FillAccessFault(const siginfo_t& info, const mcontext_t& machine, HardwareFault& fault) {
  if (IsPrivilegedAccessFault(info, machine)) {
    fault.status = kPrivilegedInstruction;
    return;
  }
  fault.accessed = reinterpret_cast<std::uintptr_t>(info.si_addr);
  fault.write_access = IsAccessOtherThanRead(machine);
  fault.status =
      NearStackPointer(fault.accessed, StackPointer(machine)) ? kStackOverflow : kAccessViolation;
}

bool IsPrivilegedInstructionSignal(const siginfo_t& info, const mcontext_t& machine) {
  return info.si_code == ILL_PRVOPC || info.si_code == ILL_PRVREG ||
         IsPrivilegedUndefinedInstruction(machine);
}

HardwareFault FaultOfSignal(int signal_number, const siginfo_t& info, const mcontext_t& machine) {
  HardwareFault fault;
  fault.instruction = InstructionAddress(machine);
  switch (signal_number) {
    case SIGFPE:
      fault.status = FloatingPointStatus(info.si_code);
      break;
    case SIGILL:
      fault.status = IsPrivilegedInstructionSignal(info, machine) ? kPrivilegedInstruction
                                                                  : kIllegalInstruction;
      break;
    case SIGSEGV:
    case SIGBUS:
      FillAccessFault(info, machine, fault);
      break;
  }
  if (fault.status == 0) {
    fault.status = kUnknownSignalFault | static_cast<std::uint32_t>(signal_number & 0xFF) << 8 |
                   static_cast<std::uint32_t>(info.si_code & 0xFF);
  }
  return fault;
}

// The signal is blocked while its handler runs. A fault happens again as soon
// as its instruction runs again after the handler returns, now with the
// default action; a signal that was sent is sent again and arrives then.
void TakeDefaultAction(int signal_number, bool sent) {
  signal(signal_number, SIG_DFL);
  if (sent) raise(signal_number);
}

void OnFaultSignal(int signal_number, siginfo_t* info, void* context) {
  Guard* const guard = active_guard;
  // A code of zero or below marks a signal sent by kill, sigqueue or raise.
  const bool sent = info->si_code <= 0;
  if (guard == nullptr || sent) {
    TakeDefaultAction(signal_number, sent);
    return;
  }
  guard->fault =
      FaultOfSignal(signal_number, *info, static_cast<ucontext_t*>(context)->uc_mcontext);
  // The kernel runs the handler with the floating-point unit in its initial
  // state (nothing pending, flags clear, registers empty, every exception
  // masked) and keeps the interrupted one in the signal frame, for the return
  // from the handler. The jump never returns there: RunGuarded's caller goes
  // on with the handler's unit, which is what RunGuarded promises, and it
  // reloads the control word.
  siglongjmp(guard->resume, 1);
}

void InstallAlternateStack() {
  static void* stack = nullptr;
  static std::size_t size = 0;
  if (stack == nullptr) {
    size = std::max(kLeastAlternateStack, static_cast<std::size_t>(sysconf(_SC_SIGSTKSZ)));
    void* const mapped =
        mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (mapped == MAP_FAILED) return;  // a stack overflow then ends the process
    stack = mapped;
  }
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = size;
  sigaltstack(&alternate, nullptr);
}

}  // namespace

void InstallFaultHandlers() {
  InstallAlternateStack();
  struct sigaction action {};
  action.sa_sigaction = OnFaultSignal;
  // Every fault signal is blocked while the handler runs: a fault in the
  // handler itself ends the process instead of entering it again.
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (int signal_number : kFaultSignals) sigaddset(&action.sa_mask, signal_number);
  for (int signal_number : kFaultSignals) sigaction(signal_number, &action, nullptr);
}

void RemoveFaultHandlers() {
  for (int signal_number : kFaultSignals) signal(signal_number, SIG_DFL);
}

bool RunGuarded(void (*body)(), HardwareFault& fault) {
  Guard guard;
  Guard* const outer = active_guard;
  // The signal mask is saved here and restored by the jump out of the
  // handler, so the fault signals are unblocked again and the next fault is
  // caught the same way.
  if (sigsetjmp(guard.resume, 1) != 0) {
    active_guard = outer;
    fault = guard.fault;
    return true;
  }
  active_guard = &guard;
  try {
    body();
  } catch (...) {
    active_guard = outer;
    throw;
  }
  active_guard = outer;
  return false;
}

}  // namespace kvadrat::platform
