#include "streams/byte_search.h"

#include <cstdint>
#include <cstring>

namespace kvadrat {

namespace {

// Sixteen bytes tested at once: one SSE2 register on x86, one NEON
// register on aarch64, plain integer code where neither exists. GCC and clang
// both compile a comparison of such vectors into one that yields, in each
// byte, all ones where the comparison holds and zero where it does not.
using Lanes = unsigned char __attribute__((vector_size(16)));
constexpr std::size_t kLaneCount = sizeof(Lanes);

// Four vectors make a step: one branch for every 64 bytes.
constexpr std::size_t kStepBytes = 4 * kLaneCount;

Lanes LoadLanes(const char* bytes) {
  Lanes lanes;
  std::memcpy(&lanes, bytes, kLaneCount);
  return lanes;
}

// Whether any byte of a vector of masks is set.
template <typename Masks>
bool AnyMaskSet(Masks masks) {
  static_assert(sizeof masks == 2 * sizeof(std::uint64_t));
  std::uint64_t halves[2];
  std::memcpy(halves, &masks, sizeof masks);
  return (halves[0] | halves[1]) != 0;
}

// The first byte in [begin, end) for which stops holds. stops is a generic
// test, applied both to sixteen bytes at once (giving a vector of masks) and
// to a single byte (giving a truth value), so that both forms are one rule.
template <typename Stops>
const char* FindFirst(const char* begin, const char* end, Stops stops) {
  while (static_cast<std::size_t>(end - begin) >= kStepBytes) {
    const auto found = stops(LoadLanes(begin)) | stops(LoadLanes(begin + kLaneCount)) |
                       stops(LoadLanes(begin + 2 * kLaneCount)) |
                       stops(LoadLanes(begin + 3 * kLaneCount));
    if (AnyMaskSet(found)) break;
    begin += kStepBytes;
  }
  // The step that holds the byte, or the last bytes that make no whole step.
  while (begin != end && !stops(static_cast<unsigned char>(*begin))) ++begin;
  return begin;
}

}  // namespace

const char* FindBlankEnd(const char* begin, const char* end) {
  return FindFirst(begin, end,
                   [](auto bytes) { return (bytes > kLastBlank) | (bytes == kEndOfFileMark); });
}

const char* FindLineEnd(const char* begin, const char* end) {
  return FindFirst(begin, end,
                   [](auto bytes) { return (bytes == kLineFeed) | (bytes == kEndOfFileMark); });
}

}  // namespace kvadrat
