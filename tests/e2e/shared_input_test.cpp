// One seekable standard input read by several runs in turn, as in
// { kvadrat; kvadrat; } < file: each run leaves the file offset just after
// the last byte it consumed, however it ends, so the next run reads on from
// there.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "dialogue_case.h"
#include "run_program.h"
#include "scratch_directory.h"
#include "without_proc.h"

namespace kvadrat::testing {
namespace {

const std::string kTwoAndOne = "x1 =    2.000\r\nx2 =    1.000\r\n";
const std::string kNextEquation = "0 2 -3\r\n\r\n";
const std::string kNextAnswer = "   1.500\r\n";

struct SharedInputCase {
  const char* name;
  std::string file;
  OutputTo first_output_to;
  std::string first_out;  // the first run's standard output
  int first_exit_status;
  off_t offset;  // where the first run leaves the file
  std::string second_after_prompt;
  long first_file_size_limit = -1;  // RLIMIT_FSIZE for the first run, when 0 or more
};

void PrintTo(const SharedInputCase& c, std::ostream* os) {
  *os << c.name;
}

// The file, opened once for reading, removed with the object.
class OpenedFile {
 public:
  explicit OpenedFile(const std::string& text) {
    char name[] = "/tmp/kvadrat-shared-XXXXXX";
    descriptor_ = mkstemp(name);
    path_ = name;
    if (descriptor_ < 0) return;
    const bool written =
        write(descriptor_, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!written || lseek(descriptor_, 0, SEEK_SET) != 0) {
      close(descriptor_);
      descriptor_ = -1;
    }
  }
  ~OpenedFile() {
    if (descriptor_ >= 0) close(descriptor_);
    unlink(path_.c_str());
  }
  OpenedFile(const OpenedFile&) = delete;
  OpenedFile& operator=(const OpenedFile&) = delete;

  int Descriptor() const { return descriptor_; }
  off_t Offset() const { return lseek(descriptor_, 0, SEEK_CUR); }

 private:
  std::string path_;
  int descriptor_ = -1;
};

// What an earlier reader of the file took before the first run starts.
const std::string kReadBefore = "abcd";

RunOptions FromFile(const OpenedFile& file, OutputTo output_to) {
  RunOptions options;
  options.input_from = InputFrom::kDescriptor;
  options.input_descriptor = file.Descriptor();
  options.output_to = output_to;
  return options;
}

class SharedInput : public ::testing::TestWithParam<SharedInputCase> {
 protected:
  void SetUp() override {
    if (GetParam().first_file_size_limit >= 0) SKIP_WITHOUT(kFileSizeLimitIsTheProgramsOwn);
  }

  // The two runs in turn on file, the first starting at start.
  void ExpectEachRunTakesOnlyWhatItConsumed(const OpenedFile& file, off_t start) {
    const SharedInputCase& c = GetParam();
    RunOptions options = WithClosedStreams(FromFile(file, c.first_output_to),
                                                "dialogue-without-standard-output");
    options.file_size_limit = c.first_file_size_limit;
    const Outcome first = RunKvadrat("", options);
    EXPECT_EQ(first.out, c.first_out);
    EXPECT_EQ(first.exit_status, c.first_exit_status);
    EXPECT_EQ(file.Offset(), start + c.offset);

    const Outcome second = RunKvadrat("", FromFile(file, OutputTo::kPipe));
    EXPECT_EQ(second.out, kPrompt + c.second_after_prompt);
    EXPECT_EQ(second.exit_status, 0);
  }
};

TEST_P(SharedInput, EachRunTakesOnlyWhatItConsumed) {
  const OpenedFile file(GetParam().file);
  ASSERT_GE(file.Descriptor(), 0);
  ExpectEachRunTakesOnlyWhatItConsumed(file, 0);
}

// After an earlier reader, as in { head -c 4; kvadrat; kvadrat; } < file: a
// run gives back only bytes it read itself, which at the file's start no
// seek could hide.
TEST_P(SharedInput, TakesOnlyItsOwnAfterAnEarlierReader) {
  const OpenedFile file(kReadBefore + GetParam().file);
  ASSERT_GE(file.Descriptor(), 0);
  const auto start = static_cast<off_t>(kReadBefore.size());
  ASSERT_EQ(lseek(file.Descriptor(), start, SEEK_SET), start);
  ExpectEachRunTakesOnlyWhatItConsumed(file, start);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, SharedInput,
    ::testing::Values(
        // The pause takes the file's last line: the next run finds the end.
        SharedInputCase{"WholeFile", "1 -3 2\r\n\r\n", OutputTo::kPipe, kPrompt + kTwoAndOne, 0, 10,
                        "kazde x\r\n"},
        // The pause takes its line; the next equation is left whole.
        SharedInputCase{"Answer", "1 -3 2\r\n\r\n" + kNextEquation, OutputTo::kPipe,
                        kPrompt + kTwoAndOne, 0, 10, kNextAnswer},
        // The line of the three coefficients is read to its end before the
        // report, and there is no pause.
        SharedInputCase{"ReportAfterTheLine", "x 1 2\r\n" + kNextEquation, OutputTo::kPipe,
                        kPrompt + kInvalidLine, 0, 7, kNextAnswer},
        // The overflow stops the reading after the first token: the blank that
        // ended it, and the rest of that line, stay for the next run.
        SharedInputCase{"ReportInsideTheLine", "1e400 0 0\r\n" + kNextEquation, OutputTo::kPipe,
                        kPrompt + kOverflowLine, 0, 5, "kazde x\r\n"},
        // The report line is written, then the pending invalid number escapes.
        SharedInputCase{"EscapedFailure", "x 1e400 1\r\n" + kNextEquation, OutputTo::kPipe,
                        kPrompt + kOverflowLine, 1, 7,
                        "x1 =   -0.000 + i   1.414\r\nx2 =   -0.000 - i   1.414\r\n"},
        // The answer is lost with the reader of standard output and shown on
        // standard error; the input was consumed all the same.
        SharedInputCase{"LostAnswer", "1 -3 2\r\n\r\n" + kNextEquation,
                        OutputTo::kPipeWithoutReader, "", 1, 10, kNextAnswer},
        // Standard output fails before the first read: nothing is taken.
        SharedInputCase{"FailureBeforeAnyRead", "1 -3 2\r\n\r\n", OutputTo::kClosed, "", 1, 0,
                        kTwoAndOne},
        // The prompt's write fails, and so does the report line's: the
        // failure escapes before anything is read.
        SharedInputCase{"FailedPrompt", "1 -3 2\r\n\r\n", OutputTo::kDevFull, "", 1, 0, kTwoAndOne},
        // The whole output goes in the final write, which fails: the input
        // was consumed all the same.
        SharedInputCase{"FailedFinalWrite", "1 -3 2\r\n\r\n" + kNextEquation, OutputTo::kFile, "",
                        1, 10, kNextAnswer, 0},
        // The report line is lost in the final write, after the line was read
        // to its end.
        SharedInputCase{"FailedReportLine", "x 1 2\r\n" + kNextEquation, OutputTo::kFile, "", 1, 7,
                        kNextAnswer, 0},
        // The input ends inside the line: the next run finds the end.
        SharedInputCase{"EndOfInput", "1 -3", OutputTo::kPipe,
                        kPrompt + "x1 =    3.000\r\nx2 =    0.000\r\n", 0, 4, "kazde x\r\n"},
        // The byte 26 that ends the input stays, and ends the next run's too.
        SharedInputCase{"ByteTwentySix",
                        "1 2\x1a"
                        "3\r\n",
                        OutputTo::kPipe, kPrompt + "x1 =    0.000\r\nx2 =   -2.000\r\n", 0, 3,
                        "kazde x\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where /proc cannot tell where the offset stands, the runs share the file
// all the same: each reads on from where the one before left it.
TEST(SharedInputWithoutProc, EachRunTakesOnlyWhatItConsumed) {
  SKIP_WITHOUT(kStartsWithoutProc);
  const std::string unshare = UnshareWithEmptyProc();
  if (unshare.empty()) GTEST_SKIP() << kNoEmptyProc;
  const ScratchDirectory scratch;
  const std::filesystem::path input = scratch.Path() / "input";
  std::ofstream(input) << "1 -3 2\r\n\r\n" << kNextEquation;
  // The program twice, as in { kvadrat; kvadrat; } < input, with an empty
  // /proc.
  const std::filesystem::path script = scratch.Path() / "twice-without-proc";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "exec " << unshare << " sh -c 'mount -t tmpfs none /proc &&"
                        << " { $KVADRAT_TEST_LAUNCHER \"$0\"; $KVADRAT_TEST_LAUNCHER \"$0\"; }"
                        << " < \"$1\"' \"$1\" \"$2\"\n";
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  RunOptions options;
  options.executable = script;
  options.arguments = {KvadratPath(), input};
  options.host_program = true;
  const Outcome outcome = RunKvadrat("", options);
  EXPECT_EQ(outcome.out, kPrompt + kTwoAndOne + kPrompt + kNextAnswer);
  EXPECT_EQ(outcome.exit_status, 0);
}

}  // namespace
}  // namespace kvadrat::testing
