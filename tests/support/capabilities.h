// What the programs under test can do where the tests run them, each answered
// here once, from what the build knows of its target (support/target.cmake
// passes it as the KVADRAT_TARGET_* definitions): a test asks for what it
// needs and skips itself with the reason where it is missing, or takes the
// bytes that target gives. The unit tests ask about themselves, the
// end-to-end tests about the programs they start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

namespace kvadrat::testing {

// The build's facts.
namespace target {
// The platform layer: posix, windows or web.
inline constexpr std::string_view kPlatform = KVADRAT_TARGET_PLATFORM;
inline constexpr std::string_view kProcessor = KVADRAT_TARGET_PROCESSOR;
// The build starts its programs through a command of its own (its emulator):
// qemu-user for a cross build of Linux, wine for Windows, Node.js for the web.
inline constexpr bool kLaunched = KVADRAT_TARGET_LAUNCHED;
// The emulator of the whole machine the tests run in, where the build runs
// them in one (the 32-bit Windows build); empty elsewhere.
inline constexpr std::string_view kEmulatedMachine = KVADRAT_TARGET_EMULATED_MACHINE;
// The programs carry the sanitizers' runtime, which opens files of its own
// when a program starts, reads /proc at its end, writes a warning of its own
// to standard error where /proc/self/exe cannot be read, and replaces the
// allocator with one that ends the process when an allocation fails.
inline constexpr bool kSanitizers = KVADRAT_TARGET_SANITIZERS;
// The toolchain's tool that lists a program's symbols (nm for the programs'
// platform), or empty where the programs keep no names.
inline constexpr std::string_view kSymbolLister = KVADRAT_TARGET_SYMBOL_LISTER;
// Each program's functions are named in a map beside it (SCRIPT.symbols, a
// line INDEX:NAME each, the index as its WebAssembly module counts its
// functions), where the program itself keeps no names.
inline constexpr bool kSymbolMap = KVADRAT_TARGET_SYMBOL_MAP;
// A code location is the offset in the program's module where the code of a
// function begins, as the escape text shows it (the web build), not an
// address in the middle of a function.
inline constexpr bool kLocationsAreFunctionStarts = KVADRAT_TARGET_LOCATIONS_ARE_FUNCTION_STARTS;

// What runs the programs: wine for Windows programs (cmake/wine.sh, 64-bit or
// wine32 in the emulated machine), Node.js for the web build's scripts, and
// qemu-user for a Linux build that is launched.
inline constexpr bool kWine = kPlatform == "windows";
inline constexpr bool kNode = kPlatform == "web";
inline constexpr bool kUserModeEmulator = kLaunched && kPlatform == "posix";
}  // namespace target

// A capability, and why it is missing where it is (nullptr where it is not).
struct Capability {
  const char* missing = nullptr;
  constexpr explicit operator bool() const { return missing == nullptr; }
};

// The capability where present is true, missing for the reason otherwise.
constexpr Capability Where(bool present, const char* reason) {
  return {present ? nullptr : reason};
}

// Skips the test, with the reason, where the capability is missing.
#define SKIP_WITHOUT(capability)                             \
  do {                                                       \
    if (!(capability)) GTEST_SKIP() << (capability).missing; \
  } while (false)

// A standard stream closed when the program starts stays closed. Wine gives a
// process whose Unix descriptor was closed before the start a handle to its
// current folder (reads fail with 1, writes with 6), and Node.js opens
// /dev/null in its place before the program runs: there the failure probe
// takes the stream away itself (WithClosedStreams).
inline constexpr Capability kClosedStreamsStayClosed =
    target::kWine ? Capability{"wine turns a closed descriptor into a handle to the current folder"}
    : target::kNode ? Capability{"Node.js opens /dev/null in place of a closed descriptor"}
                    : Capability{};

// A standard handle can be one whose type cannot be determined (Windows).
inline constexpr bool kHandlesOfUnknownType = target::kPlatform == "windows";

// The bytes written to a pseudo-terminal reach it as they are, and what is
// typed reaches the program. Wine's console stands between the two: it
// rewrites what is written (cursor escapes, tabs, wrapping at 80 columns, LF
// to CR LF, code page 437) and reads the input itself, key by key from the
// program's first read on. What a user sees of it is checked on its screen
// instead (console_test.cpp).
inline constexpr Capability kRawTerminal =
    Where(!target::kWine,
          "wine's console rewrites a pseudo-terminal's bytes and reads its input itself;"
          " console_test.cpp checks its screen");

// A program started on a terminal by itself runs on a console of its own, one
// that no other process is attached to, as a double-clicked Windows program
// does: wine makes such a console for a Windows program on a terminal. One
// started from a command interpreter shares the interpreter's console
// (cmd.exe for a Windows program). A terminal is its shell's as well: there a
// program never has one of its own.
inline constexpr Capability kConsoleOfItsOwn =
    Where(target::kWine, "a terminal is shared with the shell that started the program");

// strace sees the program's own reads and writes. Under wine they are made by
// wine's own code and server, with calls of their own in between.
inline constexpr Capability kTracedCallsAreTheProgramsOwn =
    Where(!target::kWine, "under wine the system calls are wine's, not the program's");

// The program is what is started, so that a start in an odd way (by a
// descriptor, from its directory, with few descriptors) reaches it. A Windows
// program knows nothing of how wine itself was started.
inline constexpr Capability kStartedItself =
    target::kWine ? Capability{"the start is wine's own, not the program's"}
    : target::kLaunched
        ? Capability{"the emulator is what is started, and it opens files of its own"}
        : Capability{};

// A limit on the descriptors set at the start binds the program's own.
inline constexpr Capability kDescriptorLimitIsTheProgramsOwn =
    target::kLaunched ? Capability{"the emulator is what is started, and it opens files of its own"}
    : target::kSanitizers
        ? Capability{"the sanitizers' runtime opens files of its own at the start"}
        : Capability{};

// A limit on the size of the files written binds the program's own.
inline constexpr Capability kFileSizeLimitIsTheProgramsOwn =
    Where(!target::kWine, "the limit would hold for wine's own files too");

// The program starts, and ends, where /proc is empty.
inline constexpr Capability kStartsWithoutProc =
    target::kSanitizers ? Capability{"the sanitizers' runtime cannot end a run without /proc"}
    : target::kWine     ? Capability{"wine itself does not start without /proc"}
                        : Capability{};

// Nothing but the program writes standard error where /proc/self/exe cannot be
// read.
inline constexpr Capability kQuietWhereProcSelfExeFails =
    Where(!target::kSanitizers,
          "the sanitizers' runtime warns on standard error where /proc/self/exe fails");

// A file name may hold control characters.
inline constexpr Capability kControlBytesInFileNames =
    Where(!target::kWine, "Windows file names hold no control characters");

// A file name may hold bytes that make no UTF-8. Windows names files in
// UTF-16, and Node.js reads a path from its arguments as UTF-8.
inline constexpr Capability kNonUtf8FileNames =
    target::kWine   ? Capability{"Windows file names are UTF-16"}
    : target::kNode ? Capability{"Node.js reads the path of its script as UTF-8"}
                    : Capability{};

// A module is named by the file a Unix link leads to. Windows names a module by
// the path it was loaded by; the links on the way are wine's business.
inline constexpr Capability kModuleNamedThroughLinks =
    Where(!target::kWine, "wine names a module by the link it was started by");

// A module name outside ASCII is written in the code page of its stream: 437
// on standard error, 1252 on standard output, as in wine's C locale. Elsewhere
// a file name is bytes, written as they are.
inline constexpr bool kNamesInCodePages = target::kPlatform == "windows";

// The programs are scripts whose module is the .wasm file beside them, named as
// the script without .js.
inline constexpr bool kModulesNamedWithoutJs = target::kPlatform == "web";

// An allocation that cannot be had fails, and the program sees it fail.
inline constexpr Capability kAllocationsFail =
    Where(!target::kSanitizers, "allocator replaced by the sanitizer");

// The whole address space can be used up within a run. Wine marks every page
// of a reservation one by one, so the Windows probe's way of using it up
// (reserving all of it) takes far longer than a run may.
inline constexpr Capability kAddressSpaceExhausts =
    Where(!target::kWine, "wine takes far too long to reserve the whole address space");

// A read of address 0 faults. A WebAssembly module's memory begins there.
inline constexpr Capability kNullReadFaults =
    Where(!target::kNode, "WebAssembly memory begins at address 0");

// Some pages are closed to writing. WebAssembly memory has none.
inline constexpr Capability kReadOnlyPages =
    Where(!target::kNode, "WebAssembly memory has no pages closed to writing");

// Some instructions are privileged. WebAssembly has none.
inline constexpr Capability kPrivilegedInstructions =
    Where(!target::kNode, "WebAssembly has no privileged instructions");

// An integer division by zero faults; on aarch64 it yields 0.
inline constexpr bool kIntegerDivisionByZeroFaults = target::kProcessor != "aarch64";

// An access fault's handler learns whether the access read or wrote: qemu-user
// builds the register state of an aarch64 signal handler without the fault
// syndrome, the only record of it.
inline constexpr Capability kFaultSyndrome =
    Where(!target::kUserModeEmulator, "the emulator passes no fault syndrome to the handler");

// The program handles the main thread's stack overflow itself. Wine 8 raises
// no STATUS_STACK_OVERFLOW for the main thread's stack: when the stack runs
// into its last page, wine reports "stack overflow" itself and ends the
// process with status 1.
inline constexpr Capability kMainStackOverflowHandled =
    Where(!target::kWine, "wine ends the process itself when the stack overflows");

// The code of the I/O error that a write to a pipe whose reader has gone
// fails with: ERROR_BROKEN_PIPE's 109, which wine reports as
// ERROR_PIPE_NOT_CONNECTED, 233.
inline constexpr int kPipeWithoutReaderCode = target::kWine ? 233 : 109;

// The code of the I/O error that a read of a socket reset by its peer fails
// with: WSAECONNRESET's 10054. Wine hands a Unix socket over as a pipe, and
// its reset as the code of a pipe whose other end is not connected.
inline constexpr int kConnectionResetCode = target::kWine ? 233 : 10054;

// The x87 unit's control word at the start, as it reads back: 0x1372 on the
// processor, with the reserved bit 6 read as 1. QEMU's emulated unit, in an
// emulated machine, gives the word back as it was loaded, that bit 0.
inline constexpr std::uint16_t kStartupControlWord =
    target::kEmulatedMachine.empty() ? 0x1372 : 0x1332;
inline constexpr std::string_view kX87Unit =
    target::kEmulatedMachine.empty() ? "the processor" : target::kEmulatedMachine;

// Each start of a program takes seconds: in a whole machine emulated in
// software, a start of wine alone does, tens of them on a busy computer.
inline constexpr bool kStartsTakeSeconds = !target::kEmulatedMachine.empty();

}  // namespace kvadrat::testing
