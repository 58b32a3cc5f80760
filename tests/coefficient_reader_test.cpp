#include "dialogue/coefficient_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "arithmetic/extended.h"
#include "failures/in_out_error.h"
#include "fake_streams.h"
#include "platform/standard_streams.h"
#include "streams/in_out.h"
#include "streams/input.h"

namespace kvadrat {
namespace {

using testing::FakeStreams;
using Chunk = FakeStreams::Chunk;

Chunk Bytes(std::string bytes) {
  return {std::move(bytes)};
}
Chunk Error(std::int32_t code) {
  return {"", code};
}

// What one ReadCoefficient yields and the code pending after it.
struct Read {
  double value;
  std::int32_t code = 0;
};

// The dialogue's order: three reads, the line skip, then one more read that
// shows what the skip left; the fourth code includes what the skip recorded.
// After these the input must be at its end, and the chunks after a byte 26
// still unread.
struct ReaderCase {
  const char* name;
  std::vector<Chunk> input;
  std::array<Read, 4> reads;
  // Reads of the stream, the one that found its end included; for long input
  // that number is the reader's own affair (kAnyReadCount).
  int read_calls;
  std::size_t chunks_left_unread = 0;
};

constexpr int kAnyReadCount = -1;

void PrintTo(const ReaderCase& c, std::ostream* os) {
  *os << c.name;
}

// Every byte from 0 to 32 except 26, which ends the input.
std::string AllBlanks() {
  std::string blanks;
  for (int byte = 0; byte <= 32; ++byte) {
    if (byte != 26) blanks += static_cast<char>(byte);
  }
  return blanks;
}

// Every blank but byte 26, over and over, and every byte that neither ends a
// line nor the input, over and over.
std::string BlankRun(std::size_t length) {
  const std::string blanks = AllBlanks();
  std::string run;
  while (run.size() < length) run += blanks;
  run.resize(length);
  return run;
}
std::string LineContents(std::size_t length) {
  std::string contents;
  for (int byte = 0; contents.size() < length; byte = (byte + 1) % 256) {
    if (byte != 10 && byte != 26) contents += static_cast<char>(byte);
  }
  return contents;
}

constexpr std::size_t kMebibyte = std::size_t{1} << 20;

const std::string kSixtyFourBytes = std::string(63, '0') + "7";

const ReaderCase kCases[] = {
    {"OneLine", {Bytes("1 -3 2\r\n")}, {{{1}, {-3}, {2}, {0}}}, 2},
    {"EveryControlByteIsBlank",
     {Bytes(AllBlanks() + "7" + AllBlanks() + "8 9\r\n")},
     {{{7}, {8}, {9}, {0}}},
     2},
    {"NumbersOverSeveralLinesAndReads",
     {Bytes("1\r\n"), Bytes("2\r"), Bytes("\n3\r\n4\r\n")},
     {{{1}, {2}, {3}, {4}}},
     4},
    {"TokenSplitAcrossReads",
     {Bytes("1"), Bytes("2.5 -"), Bytes("0 3")},
     {{{12.5}, {-0.0}, {3}, {0}}},
     4},
    {"LineSkipDiscardsTheRest", {Bytes("1 2 3 4 5\r\n6")}, {{{1}, {2}, {3}, {6}}}, 2},
    {"CrAloneEndsNoLine", {Bytes("1 2 3\r4\n5")}, {{{1}, {2}, {3}, {5}}}, 2},
    {"CrAtEndOfInput", {Bytes("1 2 3\r")}, {{{1}, {2}, {3}, {0}}}, 2},
    {"EndOfInputReadsAsZero", {Bytes("1 2\r\n")}, {{{1}, {2}, {0}, {0}}}, 2},
    {"StreamThatEndedIsNeverReadAgain", {}, {{{0}, {0}, {0}, {0}}}, 1},
    {"ByteTwentySixEndsInputAndStays",
     {Bytes("1 2\0323\r\n"), Bytes("4 5 6\r\n")},
     {{{1}, {2}, {0}, {0}}},
     1,
     1},
    {"ByteTwentySixEndsToken", {Bytes("12\0323")}, {{{12}, {0}, {0}, {0}}}, 1},
    {"LineSkipStopsAtByteTwentySix", {Bytes("1 2 3 x\x1a\n5")}, {{{1}, {2}, {3}, {0}}}, 1},
    {"SeventyDigitsSplitAfterSixtyFour",
     {Bytes(kSixtyFourBytes + "123456 1\r\n")},
     {{{7}, {123456}, {1}, {0}}},
     2},
    // A read after the 64th byte would meet the failure and record its code.
    {"NothingReadAfterSixtyFourthByte",
     {Bytes(kSixtyFourBytes), Error(5), Bytes(" 1 2\r\n")},
     {{{7}, {0, 5}, {1}, {0}}},
     4},
    {"InvalidTokenRecordsAndReadsOn", {Bytes("1,5 2 3\r\n")}, {{{0, 106}, {2}, {3}, {0}}}, 2},
    {"InvalidTokenThenNextLine",
     {Bytes("x\r\n"), Bytes("1 2\r\n")},
     {{{0, 106}, {1}, {2}, {0}}},
     3},
    {"ByteAboveAsciiMakesTokenInvalid", {Bytes("1\xA0 2 3\r\n")}, {{{0, 106}, {2}, {3}, {0}}}, 2},
    {"DeleteIsNoBlank", {Bytes("\1771 2 3\r\n")}, {{{0, 106}, {2}, {3}, {0}}}, 2},
    {"FailedReadRecordsAndNextReadTriesAgain",
     {Error(5), Bytes("1 2\r\n")},
     {{{0, 5}, {1}, {2}, {0}}},
     3},
    {"FailedReadEndsToken",
     {Bytes("1"), Error(1117), Bytes("2 3\r\n")},
     {{{1, 1117}, {2}, {3}, {0}}},
     4},
    {"FailedReadDuringLineSkip",
     {Bytes("1 2 3 "), Error(5), Bytes("4\r\n")},
     {{{1}, {2}, {3}, {4, 5}}},
     4},
    // Runs of blanks and lines far longer than any one read, served in chunks
    // of sizes that share nothing with a buffer's. A byte 26 stands last in
    // its chunk, so that the chunks after it must stay unread whatever a read
    // takes.
    {"BlanksBeforeEachNumber",
     {Bytes(BlankRun(kMebibyte + 3) + "7" + BlankRun(300001) + "8" + BlankRun(65536) + "9\n4")},
     {{{7}, {8}, {9}, {4}}},
     kAnyReadCount},
    {"BlankRunInManyChunks",
     {Bytes(BlankRun(99999)), Bytes(BlankRun(1)), Bytes(BlankRun(250000)), Bytes("7 8"),
      Bytes(BlankRun(131073)), Bytes("9\n"), Bytes(BlankRun(70000) + "4")},
     {{{7}, {8}, {9}, {4}}},
     kAnyReadCount},
    {"ByteTwentySixDeepInBlanks",
     {Bytes("7" + BlankRun(500003) + "\x1a"), Bytes("8 9 1 2 3")},
     {{{7}, {0}, {0}, {0}}},
     kAnyReadCount,
     1},
    {"LongLineSkipped",
     {Bytes("7 8 9" + LineContents(kMebibyte + 5) + "\n4")},
     {{{7}, {8}, {9}, {4}}},
     kAnyReadCount},
    {"LongLineInManyChunks",
     {Bytes("7 8 9 "), Bytes(LineContents(200000)), Bytes(LineContents(131071)),
      Bytes(LineContents(3) + "\n"), Bytes("4")},
     {{{7}, {8}, {9}, {4}}},
     kAnyReadCount},
    {"ByteTwentySixDeepInLine",
     {Bytes("7 8 9" + LineContents(400009) + "\x1a"), Bytes("\n4\n")},
     {{{7}, {8}, {9}, {0}}},
     kAnyReadCount,
     1},
    {"LongLineToTheEnd",
     {Bytes("7 8 9" + LineContents(333333))},
     {{{7}, {8}, {9}, {0}}},
     kAnyReadCount},
};

class CoefficientReader : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetArithmetic();
    platform::UseStreams(&streams_);
    CloseInput();
    RecordInOutCode(0);
  }
  // The reader is closed while the fake is in place, so that what it read is
  // handed back there, never to the test process's own standard input.
  void TearDown() override {
    CloseInput();
    platform::UseStreams(nullptr);
    RecordInOutCode(0);
  }

  FakeStreams streams_;
};

void ExpectRead(const Read& expected, int index) {
  const Extended value = ReadCoefficient();
  const Extended wanted = Widen(expected.value);
  EXPECT_EQ(value.Bits().sign_exponent, wanted.Bits().sign_exponent) << "read " << index;
  EXPECT_EQ(value.Bits().significand, wanted.Bits().significand) << "read " << index;
  EXPECT_EQ(PendingInOutCode(), expected.code) << "read " << index;
  RecordInOutCode(0);
}

// Input that cannot be opened is tried again by every read, and each read
// records 104.
TEST_F(CoefficientReader, InputNotAvailableRecordsEachTime) {
  streams_.input = {Bytes("1 2\r\n")};
  streams_.input_available = false;
  ExpectRead({0, kInOutInputNotOpen}, 0);
  ExpectRead({0, kInOutInputNotOpen}, 1);
  SkipLine();
  EXPECT_EQ(PendingInOutCode(), kInOutInputNotOpen);
  EXPECT_EQ(streams_.reads, 0);
  streams_.input_available = true;
  RecordInOutCode(0);
  ExpectRead({1}, 2);
  ExpectRead({2}, 3);
}

class CoefficientReaderCases : public CoefficientReader,
                               public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(CoefficientReaderCases, ReadsInDialogueOrder) {
  const ReaderCase& c = GetParam();
  streams_.input.assign(c.input.begin(), c.input.end());
  ExpectRead(c.reads[0], 0);
  ExpectRead(c.reads[1], 1);
  ExpectRead(c.reads[2], 2);
  SkipLine();
  ExpectRead(c.reads[3], 3);
  // Then the input has ended, and nothing reads the stream again.
  ExpectRead({0}, 4);
  SkipLine();
  EXPECT_TRUE(SkipBlanks());
  if (c.read_calls != kAnyReadCount) {
    EXPECT_EQ(streams_.reads, c.read_calls);
  }
  ASSERT_EQ(streams_.input.size(), c.chunks_left_unread);
  if (c.chunks_left_unread != 0) {
    EXPECT_EQ(streams_.input.front().bytes, c.input.back().bytes);
  }
}

INSTANTIATE_TEST_SUITE_P(, CoefficientReaderCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What the reader hands back when it is closed after the dialogue's reads:
// the bytes of the last read that were not consumed, and only those.
struct HandBackCase {
  const char* name;
  std::vector<Chunk> input;
  int lines_skipped;  // after the three coefficients
  std::size_t given_back;
};

const HandBackCase kHandBackCases[] = {
    {"RestAfterThePause", {Bytes("1 -3 2\r\n\r\n0 2 -3\r\n")}, 2, 8},
    {"BlankAfterATokenIsPutBack", {Bytes("1 -3 2 4\r\n")}, 0, 4},
    {"ByteTwentySixAndAllAfterIt", {Bytes(std::string("1 2\x1a") + "3\r\n")}, 0, 4},
    {"OnlyTheLastReadCounts", {Bytes("1 -3 2\r\n"), Bytes("\r\nnext")}, 2, 4},
    {"NothingAfterTheEnd", {Bytes("1 -3 2\r\n")}, 2, 0},
    {"NothingAfterAFailedRead", {Bytes("1 -3 2\r\n"), Error(5)}, 2, 0},
};

void PrintTo(const HandBackCase& c, std::ostream* os) {
  *os << c.name;
}

class HandBack : public CoefficientReader, public ::testing::WithParamInterface<HandBackCase> {};

TEST_P(HandBack, ClosingHandsBackWhatWasReadAndNotConsumed) {
  const HandBackCase& c = GetParam();
  streams_.input.assign(c.input.begin(), c.input.end());
  for (int i = 0; i < 3; ++i) ReadCoefficient();
  for (int i = 0; i < c.lines_skipped; ++i) SkipLine();
  streams_.given_back = 99;
  CloseInput();
  EXPECT_EQ(streams_.given_back, c.given_back);
}

INSTANTIATE_TEST_SUITE_P(, HandBack, ::testing::ValuesIn(kHandBackCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether the reader stands within a line after the dialogue's reads and
// line skips: bytes of a line consumed, its LF not yet. A read can end at a
// line's end; the next one, nothing of it consumed yet, still stands where
// the one before ended.
struct WithinLineCase {
  const char* name;
  std::vector<Chunk> input;
  int coefficients_read;
  int lines_skipped;  // after them
  bool within_line;
};

const WithinLineCase kWithinLineCases[] = {
    {"NothingReadYet", {Bytes("1 2 3\r\n")}, 0, 0, false},
    {"BeforeTheRestOfTheLine", {Bytes("1e5 2 3\r\n")}, 1, 0, true},
    {"LineEndAfterTheLastNumber", {Bytes("1\r\n")}, 1, 0, true},
    {"AfterTheLineSkip", {Bytes("1 2 3\r\n")}, 3, 1, false},
    {"AfterLinesOfOneNumberEach", {Bytes("1\r\n"), Bytes("2\r\n")}, 2, 1, false},
    {"EndMarkReadAfterANumber", {Bytes("1 2"), Bytes("\x1a")}, 3, 0, true},
    {"EndMarkReadAfterALineEnd", {Bytes("1 2 3\r\n"), Bytes("\x1a")}, 4, 0, false},
    {"EndOfTheStreamAfterANumber", {Bytes("1 2")}, 3, 0, true},
};

void PrintTo(const WithinLineCase& c, std::ostream* os) {
  *os << c.name;
}

class WithinALine : public CoefficientReader,
                    public ::testing::WithParamInterface<WithinLineCase> {};

TEST_P(WithinALine, ByTheLastByteConsumed) {
  const WithinLineCase& c = GetParam();
  streams_.input.assign(c.input.begin(), c.input.end());
  for (int i = 0; i < c.coefficients_read; ++i) ReadCoefficient();
  for (int i = 0; i < c.lines_skipped; ++i) SkipLine();
  EXPECT_EQ(WithinLine(), c.within_line);
}

INSTANTIATE_TEST_SUITE_P(, WithinALine, ::testing::ValuesIn(kWithinLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvadrat
