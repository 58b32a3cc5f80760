// Buffering of standard output: when bytes leave the process, and what a
// failed opening or write does to them.
#include "streams/output.h"

#include <gtest/gtest.h>

#include <string>

#include "failures/in_out_error.h"
#include "fake_streams.h"
#include "streams/in_out.h"

namespace kvadrat {
namespace {

using platform::DeviceKind;
using testing::FakeStreams;

// Output and the pending code are shared by the whole process, so each test starts with code 0 and
// its own fake streams, and detaches them before they are destroyed.
class Output : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetArithmetic();
    RecordInOutCode(0);
    platform::UseStreams(&streams_);
  }
  // What a test left in the buffer goes to its own streams.
  void TearDown() override {
    CloseOutput();
    platform::UseStreams(nullptr);
    // Cleared last, because closing may still write, and a failed write records a code.
    RecordInOutCode(0);
  }
  FakeStreams streams_;
};

TEST_F(Output, FileOrPipeReceivesAShortRunInOneWriteAtTheEnd) {
  WriteText("Zadejte a,b,c:");
  // For a file or pipe this flush leaves the prompt buffered, so it joins the next line in one
  // write.
  FlushOutput();
  WriteText("kazde x");
  WriteLineEnd();
  EXPECT_TRUE(streams_.writes.empty());
  CloseOutput();
  EXPECT_EQ(streams_.writes, std::vector<std::string>{"Zadejte a,b,c:kazde x\r\n"});
}

TEST_F(Output, ConsoleReceivesThePromptAndEachLineAtOnce) {
  streams_.output_kind = DeviceKind::kConsole;
  WriteText("Zadejte a,b,c:");
  FlushOutput();
  WriteText("x = ");
  WriteText("1");
  WriteLineEnd();
  CloseOutput();
  // The flush sends the prompt by itself. "x = " and "1" then wait for the line end and leave
  // together, and closing finds nothing more to write.
  EXPECT_EQ(streams_.writes, (std::vector<std::string>{"Zadejte a,b,c:", "x = 1\r\n"}));
}

TEST_F(Output, FlushBeforeTheFirstWriteDoesNothing) {
  FlushOutput();
  CloseOutput();
  EXPECT_TRUE(streams_.writes.empty());
  EXPECT_EQ(PendingInOutCode(), 0);
}

TEST_F(Output, AFullBufferIsWrittenAtOnceAndNeverLeftFull) {
  const std::string exactly(kOutputBufferSize, 'a');
  WriteText(exactly);
  ASSERT_EQ(streams_.writes.size(), 1u);
  EXPECT_EQ(streams_.writes[0], exactly);
  // Two bytes more than the buffer holds: one full buffer leaves at once, and the remaining "bb"
  // waits for the close.
  WriteText(std::string(kOutputBufferSize + 2, 'b'));
  ASSERT_EQ(streams_.writes.size(), 2u);
  EXPECT_EQ(streams_.writes[1], std::string(kOutputBufferSize, 'b'));
  CloseOutput();
  EXPECT_EQ(streams_.writes.back(), "bb");
}

TEST_F(Output, FailedOpeningRecords105DropsTheBytesAndIsRetried) {
  streams_.output_opens = false;
  WriteText("lost");
  EXPECT_EQ(PendingInOutCode(), kInOutOutputNotOpen);
  streams_.output_opens = true;
  // The failed opening is not remembered: this write opens again, and "lost" does not reappear
  // before "kept".
  WriteText("kept");
  CloseOutput();
  EXPECT_EQ(streams_.AllWritten(), "kept");
}

TEST_F(Output, FailedWriteRecordsItsCodeAndDropsTheRestOfTheAppend) {
  streams_.write_failure = 112;
  // The write of the full buffer fails, and the five bytes beyond it are dropped too; otherwise
  // the last write would be "xxxxxafter".
  WriteText(std::string(kOutputBufferSize + 5, 'x'));
  EXPECT_EQ(PendingInOutCode(), 112);
  streams_.write_failure = 0;
  WriteText("after");
  CloseOutput();
  EXPECT_EQ(streams_.writes.back(), "after");
}

TEST_F(Output, APendingCodeStopsNothing) {
  RecordInOutCode(106);
  WriteText("still written");
  CloseOutput();
  EXPECT_EQ(streams_.AllWritten(), "still written");
  // Successful writing and closing leave an earlier code pending.
  EXPECT_EQ(PendingInOutCode(), 106);
}

}  // namespace
}  // namespace kvadrat
