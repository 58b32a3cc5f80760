// Standard streams held in memory, for tests that must see each call the
// program makes on them: input served in the chunks and with the failures a
// test scripts, and every output write kept separately.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/standard_streams.h"

namespace kvadrat::testing {

class FakeStreams : public platform::StandardStreams {
 public:
  // One answer of ReadInput: bytes, or a failure with its code.
  struct Chunk {
    std::string bytes;
    std::int32_t error = 0;
  };

  std::deque<Chunk> input;  // served in order; afterwards every read ends the stream
  bool input_available = true;
  int reads = 0;
  std::size_t given_back = 0;  // the count of the last GiveBackInput

  bool output_opens = true;
  platform::DeviceKind output_kind = platform::DeviceKind::kOther;
  std::int32_t write_failure = 0;  // code returned by every write while nonzero
  std::vector<std::string> writes;  // each WriteOutput call's bytes
  std::string error_output;

  bool OpenInput() override { return input_available; }

  platform::ReadResult ReadInput(char* buffer, std::size_t capacity) override {
    ++reads;
    if (input.empty()) return {0, 0};
    Chunk& chunk = input.front();
    if (chunk.error != 0) {
      const std::int32_t error = chunk.error;
      input.pop_front();
      return {0, error};
    }
    const std::size_t count = std::min(capacity, chunk.bytes.size());
    chunk.bytes.copy(buffer, count);
    chunk.bytes.erase(0, count);
    if (chunk.bytes.empty()) input.pop_front();
    return {count, 0};
  }

  void GiveBackInput(std::size_t unconsumed) override { given_back = unconsumed; }

  bool OpenOutput(platform::DeviceKind& kind) override {
    kind = output_kind;
    return output_opens;
  }

  std::int32_t WriteOutput(const char* bytes, std::size_t count) override {
    writes.emplace_back(bytes, count);
    return write_failure;
  }

  void WriteError(const char* bytes, std::size_t count) override {
    error_output.append(bytes, count);
  }

  std::string AllWritten() const {
    std::string all;
    for (const std::string& write : writes) all += write;
    return all;
  }
};

}  // namespace kvadrat::testing
