#include "dialogue/unhandled_failure.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>

#include "dialogue/program.h"
#include "failures/escape_text.h"
#include "failures/in_out_error.h"
#include "platform/code_address.h"
#include "platform/module.h"
#include "platform/process.h"
#include "platform/standard_streams.h"
#include "streams/in_out.h"
#include "streams/output.h"

namespace kvadrat {

namespace {

// A failure as the escape text shows it.
struct EscapedFailure {
  std::string_view class_name;
  std::string_view message;
  std::uintptr_t location;
};

constexpr std::uintptr_t kUnknownLocation = 0;

// The failure as shown; one without a location of its own is shown where it
// reached the outermost level.
EscapedFailure Describe(const Exception& failure, std::uintptr_t reached_at) {
  const std::uintptr_t location = failure.Location();
  return {failure.ClassName(), failure.Message(),
          location != kUnknownLocation ? location : reached_at};
}

// The escape text in one write, CR LF in a second.
void Show(const EscapedFailure& failure) {
  platform::Module module = platform::ModuleOf(failure.location);
  std::uintptr_t start = module.start;
  if (!module.found) {
    // Code outside every loaded module: name the program itself and show the
    // bare address.
    module = platform::ModuleOf(reinterpret_cast<std::uintptr_t>(&ShowEscapedFailure));
    start = 0;
  }
  const EscapeText text(failure.class_name, module.file_name,
                        static_cast<std::uint32_t>(failure.location - start), failure.message);
  platform::Streams().WriteError(text.View().data(), text.View().size());
  platform::Streams().WriteError("\r\n", 2);
}

[[noreturn]] void Report(const EscapedFailure& failure) {
  // The escaping failure has left the dialogue's handler; nothing that
  // unwinding ran on the way wrote anything.
  // 1. The platform's filter for unhandled failures is asked first; when it
  //    takes the failure over, nothing below runs.
  platform::OfferUnhandledFailure(failure.location);
  // 2. Write out what standard output still buffers, whatever the device,
  //    then raise a pending code as a check would. That failure takes the
  //    escaping one's place; the failed write-out has emptied the buffer, so
  //    the second pass cannot fail here again.
  WriteOutBuffer();
  try {
    CheckInOut();
  } catch (const EInOutError& replacement) {
    Report(Describe(replacement, kUnknownLocation));
  }
  // 3. Show the failure on standard error.
  Show(failure);
  // 4. End with exit status 1.
  EndProgram(1);
}

// The name of the type of the object being handled, readable where the
// runtime can make it so.
std::string_view ForeignClassName(char (&buffer)[256]) {
  const std::type_info* type = abi::__cxa_current_exception_type();
  if (type == nullptr) return "";
  int status = -1;
  char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
  const char* name = status == 0 && readable != nullptr ? readable : type->name();
  const std::size_t length = std::min(std::strlen(name), sizeof buffer);
  std::memcpy(buffer, name, length);
  std::free(readable);
  return {buffer, length};
}

std::terminate_handler previous_terminate_handler = nullptr;

// Called by the runtime for a failure that meets no handler, or that leaves a
// function that must not raise.
[[noreturn]] void OnUnhandledFailure() {
  if (std::current_exception() == nullptr) {
    // Ended for some other reason: nothing to show.
    previous_terminate_handler();
    std::abort();
  }
  try {
    throw;
  } catch (const Exception& failure) {
    ReportUnhandledFailure(failure);
  } catch (...) {
    ReportUnhandledForeignFailure();
  }
}

}  // namespace

void ShowEscapedFailure(const Exception& failure) {
  Show(Describe(failure, platform::CodeAddressHere()));
}

__attribute__((noinline)) void ReportUnhandledFailure(const Exception& failure) {
  Report(Describe(failure, KVADRAT_RETURN_ADDRESS()));
}

__attribute__((noinline)) void ReportUnhandledForeignFailure() {
  char name[256];
  Report(
      {ForeignClassName(name), "", KVADRAT_RETURN_ADDRESS()});
}

void InstallUnhandledFailureDisplay() {
  previous_terminate_handler = std::set_terminate(OnUnhandledFailure);
}

void RemoveUnhandledFailureDisplay() {
  if (previous_terminate_handler == nullptr) return;
  std::set_terminate(previous_terminate_handler);
  previous_terminate_handler = nullptr;
}

}  // namespace kvadrat
