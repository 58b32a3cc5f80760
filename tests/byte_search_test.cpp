// The searches that skip blanks and line contents many bytes at a time: every
// byte value on either side of the rule, at every place of a step of the
// search and of its last partial step, from starts at every alignment.
#include "streams/byte_search.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace kvadrat {
namespace {

using Search = const char* (*)(const char* begin, const char* end);

std::string BytesFromTo(int first, int last) {
  std::string bytes;
  for (int byte = first; byte <= last; ++byte) bytes += static_cast<char>(byte);
  return bytes;
}

// A search and every byte value split into the bytes it stops at and the
// bytes it passes over.
struct SearchCase {
  const char* name;
  Search search;
  std::string stops;
  std::string passes;
};

void PrintTo(const SearchCase& c, std::ostream* os) {
  *os << c.name;
}

// Blanks are bytes 0 to 32; byte 26 among them ends the input. A line ends at
// LF, and byte 26 ends it too.
const SearchCase kCases[] = {
    {"BlankEnd", FindBlankEnd, "\x1a" + BytesFromTo(33, 255),
     BytesFromTo(0, 25) + BytesFromTo(27, 32)},
    {"LineEnd", FindLineEnd, "\n\x1a",
     BytesFromTo(0, 9) + BytesFromTo(11, 25) + BytesFromTo(27, 255)},
};

// Longer than three steps of the search, so that a stop can stand in a whole
// step or in the bytes after the last one.
constexpr std::size_t kLength = 200;
// Starts at every offset from an aligned address up to the widest load.
constexpr std::size_t kAlignments = 16;

class ByteSearch : public ::testing::TestWithParam<SearchCase> {
 protected:
  // kLength bytes that the search passes over, each passed byte in turn,
  // starting alignment bytes into the storage.
  char* PassedBytes(std::size_t alignment) {
    const std::string& passes = GetParam().passes;
    storage_.assign(kLength + kAlignments, '\0');
    char* begin = storage_.data() + alignment;
    for (std::size_t i = 0; i < kLength; ++i) begin[i] = passes[i % passes.size()];
    return begin;
  }

 private:
  std::vector<char> storage_;
};

TEST_P(ByteSearch, PassesOverEveryOtherByteToTheEnd) {
  const SearchCase& c = GetParam();
  ASSERT_EQ(c.stops.size() + c.passes.size(), 256u);
  for (std::size_t alignment = 0; alignment < kAlignments; ++alignment) {
    const char* begin = PassedBytes(alignment);
    for (std::size_t length = 0; length <= kLength; ++length) {
      EXPECT_EQ(c.search(begin, begin + length), begin + length)
          << "alignment " << alignment << ", length " << length;
    }
  }
}

TEST_P(ByteSearch, StopsAtEachStopByteWhereverItStands) {
  const SearchCase& c = GetParam();
  for (std::size_t alignment = 0; alignment < kAlignments; ++alignment) {
    char* begin = PassedBytes(alignment);
    for (std::size_t place = 0; place < kLength; ++place) {
      const char passed = begin[place];
      for (char stop : c.stops) {
        begin[place] = stop;
        ASSERT_EQ(c.search(begin, begin + kLength) - begin, static_cast<std::ptrdiff_t>(place))
            << "byte " << static_cast<int>(static_cast<unsigned char>(stop)) << ", alignment "
            << alignment;
      }
      begin[place] = passed;
    }
  }
}

TEST_P(ByteSearch, StopsAtTheFirstOfSeveralStops) {
  const SearchCase& c = GetParam();
  char* begin = PassedBytes(0);
  for (std::size_t place = kLength; place-- > 0;) {
    begin[place] = c.stops[place % c.stops.size()];
    EXPECT_EQ(c.search(begin, begin + kLength), begin + place) << "place " << place;
  }
}

TEST_P(ByteSearch, LooksNoFurtherThanTheEnd) {
  const SearchCase& c = GetParam();
  char* begin = PassedBytes(0);
  for (std::size_t length = 0; length < kLength; ++length) {
    begin[length] = c.stops.front();
    EXPECT_EQ(c.search(begin, begin + length), begin + length) << "length " << length;
    begin[length] = c.passes.front();
  }
}

INSTANTIATE_TEST_SUITE_P(Searches, ByteSearch, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvadrat
