// The Windows layer's standard streams, through real handles put in place of
// the process's own with SetStdHandle: pipes, a disk file, the NUL device and
// handles that are no stream at all.
#include "platform/standard_streams.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>

#include "platform/module.h"

namespace kvadrat::platform {
namespace {

// A handle of the test, closed with the object.
class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() { Close(); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE Get() const { return handle_; }
  HANDLE* Out() { return &handle_; }
  void Close() {
    if (handle_ != nullptr && handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = nullptr;
  }

 private:
  HANDLE handle_ = nullptr;
};

struct Pipe {
  Handle read_end;
  Handle write_end;
  Pipe() { CreatePipe(read_end.Out(), write_end.Out(), nullptr, 1 << 16); }
};

// Everything a pipe holds now.
std::string Drain(HANDLE read_end) {
  std::string bytes;
  DWORD available = 0;
  while (PeekNamedPipe(read_end, nullptr, 0, nullptr, &available, nullptr) && available != 0) {
    char chunk[4096];
    DWORD got = 0;
    if (!ReadFile(read_end, chunk, sizeof chunk, &got, nullptr) || got == 0) break;
    bytes.append(chunk, got);
  }
  return bytes;
}

// A temporary disk file, removed with the object.
class TempFile {
 public:
  explicit TempFile(const std::string& contents) {
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    GetTempFileNameA(folder, "kvq", 0, path_);
    Handle file(CreateFileA(path_, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD put = 0;
    WriteFile(file.Get(), contents.data(), static_cast<DWORD>(contents.size()), &put, nullptr);
  }
  ~TempFile() { DeleteFileA(path_); }
  HANDLE OpenForReading() const {
    return CreateFileA(path_, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  }

 private:
  char path_[MAX_PATH] = {};
};

// Puts a handle in place of a standard one for the time of a test.
class StandardHandles : public ::testing::Test {
 protected:
  void SetUp() override {
    UseStreams(nullptr);
    PrepareStandardStreams();
  }
  void TearDown() override {
    SetStdHandle(STD_INPUT_HANDLE, input_);
    SetStdHandle(STD_OUTPUT_HANDLE, output_);
    SetStdHandle(STD_ERROR_HANDLE, error_);
  }

 private:
  HANDLE input_ = GetStdHandle(STD_INPUT_HANDLE);
  HANDLE output_ = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE error_ = GetStdHandle(STD_ERROR_HANDLE);
};

// --- Opening standard output ------------------------------------------------

// The handle a case puts in place of standard output; the test keeps it, and
// the other end of a pipe.
using MakeHandle = HANDLE (*)(Handle& kept, Handle& other_end);

struct OutputCase {
  const char* name;
  MakeHandle make;
  bool opens;
  DeviceKind kind;  // when it opens
};

HANDLE PipeWriteEnd(Handle& kept, Handle& other_end) {
  CreatePipe(other_end.Out(), kept.Out(), nullptr, 0);
  return kept.Get();
}

HANDLE DiskFile(Handle& kept, Handle&) {
  static const TempFile file("");
  *kept.Out() = file.OpenForReading();
  return kept.Get();
}

HANDLE NulDevice(Handle& kept, Handle&) {
  *kept.Out() = CreateFileA("NUL", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  return kept.Get();
}

const OutputCase kOutputCases[] = {
    {"a pipe", PipeWriteEnd, true, DeviceKind::kOther},
    {"a disk file", DiskFile, true, DeviceKind::kOther},
    // A character device counts as a console: its lines go out as they end.
    {"the NUL device", NulDevice, true, DeviceKind::kConsole},
    {"no handle", [](Handle&, Handle&) -> HANDLE { return nullptr; }, false, DeviceKind::kOther},
    {"the invalid handle", [](Handle&, Handle&) { return INVALID_HANDLE_VALUE; }, false,
     DeviceKind::kOther},
    // No object has this handle: GetFileType cannot tell its type.
    {"a handle of nothing",
     [](Handle&, Handle&) { return reinterpret_cast<HANDLE>(std::uintptr_t{0x7FF0}); }, false,
     DeviceKind::kOther},
};

TEST_F(StandardHandles, OutputOpensByItsFileType) {
  for (const OutputCase& c : kOutputCases) {
    Handle kept, other_end;
    SetStdHandle(STD_OUTPUT_HANDLE, c.make(kept, other_end));
    // The other kind, so that a kind left unset shows.
    DeviceKind kind = c.kind == DeviceKind::kConsole ? DeviceKind::kOther : DeviceKind::kConsole;
    EXPECT_EQ(Streams().OpenOutput(kind), c.opens) << c.name;
    if (c.opens) {
      EXPECT_EQ(kind, c.kind) << c.name;
    }
  }
}

TEST_F(StandardHandles, InputWithoutAHandleDoesNotOpen) {
  for (HANDLE handle : {HANDLE{nullptr}, INVALID_HANDLE_VALUE}) {
    SetStdHandle(STD_INPUT_HANDLE, handle);
    EXPECT_FALSE(Streams().OpenInput());
  }
}

// --- Writing ------------------------------------------------------------------

TEST_F(StandardHandles, EveryByteOfAnAsciiTextArrivesUnchanged) {
  Pipe pipe;
  SetStdHandle(STD_OUTPUT_HANDLE, pipe.write_end.Get());
  DeviceKind kind;
  ASSERT_TRUE(Streams().OpenOutput(kind));
  std::string ascii;
  for (int byte = 0; byte < 128; ++byte) ascii += static_cast<char>(byte);
  ASSERT_EQ(Streams().WriteOutput(ascii.data(), ascii.size()), 0);
  EXPECT_EQ(Drain(pipe.read_end.Get()), ascii);
}

// A failed write gives the system's own code: the one that WriteFile reports
// for the same condition on a pipe of its own.
TEST_F(StandardHandles, PipeWithoutReaderGivesTheSystemsCode) {
  Pipe probe;
  probe.read_end.Close();
  DWORD put = 0;
  ASSERT_FALSE(WriteFile(probe.write_end.Get(), "x", 1, &put, nullptr));
  const auto system_code = static_cast<std::int32_t>(GetLastError());

  Pipe pipe;
  pipe.read_end.Close();
  SetStdHandle(STD_OUTPUT_HANDLE, pipe.write_end.Get());
  DeviceKind kind;
  ASSERT_TRUE(Streams().OpenOutput(kind));
  EXPECT_EQ(Streams().WriteOutput("x1 =    2.000\r\n", 15), system_code);
}

// --- Texts in the code pages --------------------------------------------------

// U+00E1 (a with acute) in UTF-8, the program's own encoding of texts.
const std::string kAcuteA = "\xC3\xA1";

struct CodePageCase {
  const char* name;
  std::string written;  // in one or two writes, split at '|'
  std::string arrives;
};

// What one write of text to standard error puts into a pipe.
std::string WrittenToError(const std::string& text) {
  Pipe pipe;
  SetStdHandle(STD_ERROR_HANDLE, pipe.write_end.Get());
  Streams().WriteError(text.data(), text.size());
  return Drain(pipe.read_end.Get());
}

// Standard output gets texts in the ANSI code page, 1252 in wine's C locale,
// where U+00E1 is the byte E1; a character cut between two writes arrives
// whole.
TEST_F(StandardHandles, OutputTextsAreInTheAnsiCodePage) {
  if (GetACP() != 1252) GTEST_SKIP() << "the system's ANSI code page is not 1252";
  const CodePageCase cases[] = {
      {"whole", "kv" + kAcuteA + "drat",
       "kv\xE1"
       "drat"},
      {"cut between writes",
       "kv\xC3|\xA1"
       "drat",
       "kv\xE1"
       "drat"},
  };
  for (const CodePageCase& c : cases) {
    Pipe pipe;
    SetStdHandle(STD_OUTPUT_HANDLE, pipe.write_end.Get());
    DeviceKind kind;
    ASSERT_TRUE(Streams().OpenOutput(kind));
    std::size_t begin = 0;
    for (;;) {
      const std::size_t end = c.written.find('|', begin);
      const std::string piece = c.written.substr(begin, end - begin);
      EXPECT_EQ(Streams().WriteOutput(piece.data(), piece.size()), 0) << c.name;
      if (end == std::string::npos) break;
      begin = end + 1;
    }
    EXPECT_EQ(Drain(pipe.read_end.Get()), c.arrives) << c.name;
  }
}

// Standard error gets them in the OEM code page, 437 in wine's C locale, where
// U+00E1 is the byte A0.
TEST_F(StandardHandles, ErrorTextsAreInTheOemCodePage) {
  if (GetOEMCP() != 437) GTEST_SKIP() << "the system's OEM code page is not 437";
  EXPECT_EQ(
      WrittenToError("Exception EInOutError in module kv" + kAcuteA + "drat.exe at 0000169A."),
      "Exception EInOutError in module kv\xA0"
      "drat.exe at 0000169A.");
}

// --- Reading ------------------------------------------------------------------

TEST_F(StandardHandles, APipeGivesItsBytesThenItsEnd) {
  Pipe pipe;
  DWORD put = 0;
  WriteFile(pipe.write_end.Get(), "1 -3 2\r\n", 8, &put, nullptr);
  pipe.write_end.Close();
  SetStdHandle(STD_INPUT_HANDLE, pipe.read_end.Get());
  ASSERT_TRUE(Streams().OpenInput());
  char buffer[64];
  const ReadResult first = Streams().ReadInput(buffer, sizeof buffer);
  EXPECT_EQ(std::string(buffer, first.bytes), "1 -3 2\r\n");
  EXPECT_EQ(first.error, 0);
  const ReadResult end = Streams().ReadInput(buffer, sizeof buffer);
  EXPECT_EQ(end.bytes, 0u);
  EXPECT_EQ(end.error, 0);
}

// On a disk file the bytes read and not consumed go back: whoever reads the
// file next starts with them.
TEST_F(StandardHandles, ADiskFileTakesBackWhatWasNotConsumed) {
  TempFile file("1 -3 2\r\n\r\n0 2 -3\r\n");
  Handle input(file.OpenForReading());
  SetStdHandle(STD_INPUT_HANDLE, input.Get());
  ASSERT_TRUE(Streams().OpenInput());
  char buffer[12];
  ASSERT_EQ(Streams().ReadInput(buffer, sizeof buffer).bytes, sizeof buffer);
  Streams().GiveBackInput(2);  // "0 " was not consumed
  char rest[16];
  DWORD got = 0;
  ASSERT_TRUE(ReadFile(input.Get(), rest, sizeof rest, &got, nullptr));
  EXPECT_EQ(std::string(rest, got), "0 2 -3\r\n");
}

// --- The module -----------------------------------------------------------------

void FunctionOfThisProgram() {}

TEST(WindowsModule, IsTheExecutableWithItsFileName) {
  const Module module = ModuleOf(reinterpret_cast<std::uintptr_t>(&FunctionOfThisProgram));
  ASSERT_TRUE(module.found);
  EXPECT_EQ(module.start, reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)));
  EXPECT_EQ(module.file_name, UNIT_TESTS_FILE_NAME);
}

TEST(WindowsModule, NoModuleHoldsAddressZero) {
  EXPECT_FALSE(ModuleOf(0).found);
}

}  // namespace
}  // namespace kvadrat::platform
