#include "platform/standard_streams.h"

#include "platform/error_codes.h"
#include "platform/os_error.h"
#include "platform/web/host.h"

namespace kvadrat::platform {

namespace {

// The process's own standard streams, through the host: under Node.js the
// process's descriptors, on a page its terminal.
class WebStreams final : public StandardStreams {
 public:
  bool OpenInput() override;
  ReadResult ReadInput(char* buffer, std::size_t capacity) override;
  void GiveBackInput(std::size_t unconsumed) override;
  bool OpenOutput(DeviceKind& kind) override;
  std::int32_t WriteOutput(const char* bytes, std::size_t count) override;
  void WriteError(const char* bytes, std::size_t count) override;
};

WebStreams process_streams;

/* Node.js reports a failed call by the error's name and the host system's
   number for it. The host passes the name on as the number <cerrno> gives
   it here, and the translation gives it the code of the same meaning, as on
   a POSIX system. An error without a row there keeps the host's own number,
   flagged, which is what the program shows for it on that system. */
std::int32_t TranslateHostError(int error_number, int host_number) {
  const std::int32_t code = TranslateOsError(error_number);
  return code == (kOwnCodeFlag | error_number) ? kOwnCodeFlag | host_number : code;
}

}  // namespace

StandardStreams& ProcessStreams() {
  return process_streams;
}

bool WebStreams::OpenInput() {
  return kvadrat_host_open_input() == kHostInputOpen;
}

ReadResult WebStreams::ReadInput(char* buffer, std::size_t capacity) {
  int error_number = 0;
  int host_number = 0;
  const int got = kvadrat_host_read_input(buffer, capacity, &error_number, &host_number);
  if (got != kHostFailed) return {static_cast<std::size_t>(got), 0};
  return {0, TranslateHostError(error_number, host_number)};
}

// Also when nothing is left unconsumed: under Node.js a regular file's offset
// moves only here (web_host.js).
void WebStreams::GiveBackInput(std::size_t unconsumed) {
  kvadrat_host_give_back_input(unconsumed);
}

bool WebStreams::OpenOutput(DeviceKind& kind) {
  const int host_kind = kvadrat_host_output_kind();
  if (host_kind == kHostNoOutput) return false;
  kind = host_kind == kHostConsole ? DeviceKind::kConsole : DeviceKind::kOther;
  return true;
}

// A write that takes no bytes is a write fault, as on the other systems.
std::int32_t WebStreams::WriteOutput(const char* bytes, std::size_t count) {
  int error_number = 0;
  int host_number = 0;
  const int result = kvadrat_host_write(1, bytes, count, &error_number, &host_number);
  if (result == kHostWritten) return 0;
  if (result == kHostWroteNothing) return kErrorWriteFault;
  return TranslateHostError(error_number, host_number);
}

void WebStreams::WriteError(const char* bytes, std::size_t count) {
  int error_number = 0;
  int host_number = 0;
  kvadrat_host_write(2, bytes, count, &error_number, &host_number);
}

// The host never lets a write to a pipe without reader end the process: it
// comes back as the error EPIPE.
void PrepareStandardStreams() {}

}  // namespace kvadrat::platform
