// The location an escaped failure shows: its eight digits are the offset, in
// the module, of the code right after the call that raised the failure, or,
// in a WebAssembly module, of the start of the code of the function that made
// the call. The symbols of the built program (or the map of its functions'
// names beside it) tell which function holds that offset, and it must be the
// function that made the call. Where locations are offsets in the module, a
// location that the probe shows itself is the one its escape text must show.
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "escape_text_check.h"
#include "run_program.h"

namespace kvadrat::testing {
namespace {

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

template <class Value>
Value ValueAt(const std::string& bytes, std::size_t at) {
  Value value{};
  if (at + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + at, sizeof value);
  return value;
}

// The address the program's image is linked to begin at, where the symbols'
// addresses count from: for ELF the page of its lowest loadable segment, for
// PE the image base of its optional header. Empty for any other file.
std::optional<std::uint64_t> LinkedImageStart(const std::string& path) {
  const std::string bytes = ReadFile(path);
  if (bytes.starts_with(ELFMAG) && bytes.size() > EI_CLASS && bytes[EI_CLASS] == ELFCLASS64) {
    const auto header = ValueAt<Elf64_Ehdr>(bytes, 0);
    std::optional<std::uint64_t> lowest;
    for (int index = 0; index < header.e_phnum; ++index) {
      const auto segment =
          ValueAt<Elf64_Phdr>(bytes, header.e_phoff + std::size_t{header.e_phentsize} * index);
      if (segment.p_type != PT_LOAD) continue;
      const std::uint64_t page = segment.p_vaddr & ~(segment.p_align - 1);
      lowest = std::min(lowest.value_or(page), page);
    }
    return lowest;
  }
  if (bytes.starts_with("MZ")) {
    constexpr std::size_t kSignatureAndFileHeader = 4 + 20;
    const std::size_t optional_header =
        ValueAt<std::uint32_t>(bytes, 0x3C) + kSignatureAndFileHeader;
    constexpr std::uint16_t kPe32Plus = 0x20B;
    if (ValueAt<std::uint16_t>(bytes, optional_header) == kPe32Plus) {
      return ValueAt<std::uint64_t>(bytes, optional_header + 24);
    }
    return ValueAt<std::uint32_t>(bytes, optional_header + 28);
  }
  return std::nullopt;
}

struct Symbol {
  std::uint64_t address;
  std::string name;  // demangled
};

// The program's code symbols in the order of their addresses.
std::vector<Symbol> CodeSymbols(const std::string& path) {
  std::vector<Symbol> symbols;
  const std::string command = std::string(target::kSymbolLister) + " -C '" + path + "' 2>/dev/null";
  FILE* const listing = popen(command.c_str(), "r");
  if (listing == nullptr) return symbols;
  std::string text;
  char chunk[4096];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, listing)) > 0;) {
    text.append(chunk, got);
  }
  pclose(listing);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string address;
    std::string type;
    if (!(fields >> address >> type) || (type != "t" && type != "T")) continue;
    std::string name;
    std::getline(fields >> std::ws, name);
    // A section's own symbol (".text") stands at the start of the first
    // function of each object file.
    if (name.starts_with('.')) continue;
    symbols.push_back({std::stoull(address, nullptr, 16), name});
  }
  std::sort(symbols.begin(), symbols.end(),
            [](const Symbol& x, const Symbol& y) { return x.address < y.address; });
  return symbols;
}

// The unsigned LEB128 number at bytes[at], at moved past it.
std::uint64_t NumberAt(const std::string& bytes, std::size_t& at) {
  std::uint64_t value = 0;
  for (int shift = 0; at < bytes.size() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    value |= std::uint64_t{byte & 0x7Fu} << shift;
    if (byte < 0x80) break;
  }
  return value;
}

// The function names of a map of a WebAssembly program's functions (a line
// INDEX:NAME each), by index; a byte the name cannot hold stands as \XX.
std::vector<std::string> MappedNames(const std::string& path) {
  std::vector<std::string> names;
  std::istringstream lines(ReadFile(path));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    const std::size_t index = std::stoul(line.substr(0, colon));
    std::string name;
    for (std::size_t at = colon + 1; at < line.size(); ++at) {
      if (line[at] == '\\' && at + 2 < line.size()) {
        name += static_cast<char>(std::stoi(line.substr(at + 1, 2), nullptr, 16));
        at += 2;
      } else {
        name += line[at];
      }
    }
    if (names.size() <= index) names.resize(index + 1);
    names[index] = name;
  }
  return names;
}

// The functions of the web build's program script (NAME.js, its module
// NAME.wasm beside it), in the order of their code: where each one's body
// begins in the module, named by the map NAME.js.symbols. The module's
// imported functions come first in the index and have no code.
std::vector<Symbol> MappedFunctions(const std::string& script) {
  const std::vector<std::string> names = MappedNames(script + ".symbols");
  const std::string module = ReadFile(script.substr(0, script.rfind('.')) + ".wasm");
  constexpr int kImportSection = 2;
  constexpr int kCodeSection = 10;
  std::vector<Symbol> functions;
  std::size_t imported = 0;
  std::size_t at = 8;  // past the magic number and the version
  const auto skip_name = [&] {
    const std::size_t length = NumberAt(module, at);
    at += length;
  };
  const auto skip_limits = [&] {
    const bool has_maximum = (module[at++] & 1) != 0;
    NumberAt(module, at);
    if (has_maximum) NumberAt(module, at);
  };
  while (at < module.size()) {
    const int section = static_cast<unsigned char>(module[at++]);
    const std::size_t size = NumberAt(module, at);
    const std::size_t end = at + size;
    if (section == kImportSection) {
      for (std::uint64_t count = NumberAt(module, at); count > 0; --count) {
        skip_name();  // the module's
        skip_name();  // the import's
        switch (module[at++]) {
          case 0:  // a function: its type
            NumberAt(module, at);
            ++imported;
            break;
          case 1:  // a table: its element type, its limits
            ++at;
            skip_limits();
            break;
          case 2:  // a memory
            skip_limits();
            break;
          case 3:  // a global: its type, its mutability
            at += 2;
            break;
          default:  // a tag: its attribute, its type
            ++at;
            NumberAt(module, at);
        }
      }
    } else if (section == kCodeSection) {
      const std::uint64_t count = NumberAt(module, at);
      for (std::size_t index = imported; index < imported + count; ++index) {
        const std::size_t body_size = NumberAt(module, at);
        functions.push_back({at, index < names.size() ? names[index] : ""});
        at += body_size;
      }
    }
    at = end;
  }
  return functions;
}

// The function whose code holds address: the last symbol at or below it;
// nullptr where there is none.
const Symbol* FunctionAt(const std::vector<Symbol>& symbols, std::uint64_t address) {
  const auto above = std::upper_bound(
      symbols.begin(), symbols.end(), address,
      [](std::uint64_t wanted, const Symbol& symbol) { return wanted < symbol.address; });
  return above == symbols.begin() ? nullptr : &*std::prev(above);
}

// The offset that an escape text shows, or empty when text shows none.
std::optional<std::uint32_t> ShownOffset(const std::string& text) {
  const std::size_t at = text.find(" at ");
  constexpr std::size_t kDigits = 8;
  if (at == std::string::npos || text.size() < at + 4 + kDigits) return std::nullopt;
  const std::string digits = text.substr(at + 4, kDigits);
  if (digits.find_first_not_of("0123456789ABCDEF") != std::string::npos) return std::nullopt;
  return static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
}

enum class Program { kKvadrat, kProbe };

struct RaisedCase {
  const char* name;
  Program program;
  std::string input_or_body;  // kvadrat's input, or the probe's body
  OutputTo output_to;
  long file_size_limit;  // RLIMIT_FSIZE at the start, when 0 or more
  // The function that made the call that raised the failure; a name that ends
  // in '(' stands for every overload and clone of the function.
  std::string raised_in;
  // The probe's body that closes standard output itself, for a launcher that
  // never starts a program without it (WithClosedStreams).
  const char* body_without_standard_output = nullptr;
};

void PrintTo(const RaisedCase& c, std::ostream* os) {
  *os << c.name;
}

bool IsTheFunction(const std::string& found, const std::string& wanted) {
  return wanted.ends_with('(') ? found.starts_with(wanted) : found == wanted;
}

class EscapeLocation : public ::testing::TestWithParam<RaisedCase> {};

TEST_P(EscapeLocation, IsInTheFunctionThatRaised) {
  const RaisedCase& c = GetParam();
  if (target::kSymbolLister.empty() && !target::kSymbolMap) {
    GTEST_SKIP() << "the build names no functions of its programs";
  }
  if (c.file_size_limit >= 0) SKIP_WITHOUT(kFileSizeLimitIsTheProgramsOwn);
  if (c.program == Program::kProbe && target::kSanitizers) {
    GTEST_SKIP() << "the sanitizers' runtime replaces the allocator and the ends of a run";
  }
  const std::string path = c.program == Program::kKvadrat ? KvadratPath() : FailureProbePath();
  // A WebAssembly module's offsets count from its start, 0.
  const std::optional<std::uint64_t> image_start =
      target::kSymbolMap ? std::optional<std::uint64_t>(0) : LinkedImageStart(path);
  ASSERT_TRUE(image_start.has_value()) << "no ELF or PE image: " << path;
  const std::vector<Symbol> symbols =
      target::kSymbolMap ? MappedFunctions(path) : CodeSymbols(path);
  ASSERT_FALSE(symbols.empty()) << "no functions named for " << path;

  RunOptions options;
  options.output_to = c.output_to;
  options.file_size_limit = c.file_size_limit;
  if (c.program == Program::kProbe) {
    options.executable = path;
    options.arguments = {c.input_or_body};
  }
  if (c.body_without_standard_output != nullptr) {
    options = WithClosedStreams(options, c.body_without_standard_output);
  }
  const Outcome outcome =
      RunKvadrat(c.program == Program::kKvadrat ? c.input_or_body : "", options);
  ASSERT_EQ(outcome.exit_status, 1) << "standard error: \"" << outcome.err << "\"";
  const std::optional<std::uint32_t> offset = ShownOffset(outcome.err);
  ASSERT_TRUE(offset.has_value()) << "standard error: \"" << outcome.err << "\"";
  const Symbol* const function = FunctionAt(symbols, *image_start + *offset);
  ASSERT_NE(function, nullptr) << "offset " << std::hex << *offset << " lies before every function";
  EXPECT_TRUE(IsTheFunction(function->name, c.raised_in))
      << "offset " << std::hex << *offset << " lies in \"" << function->name << "\", not in \""
      << c.raised_in << "\"";
  if (target::kLocationsAreFunctionStarts) {
    EXPECT_EQ(*image_start + *offset, function->address)
        << "not where the code of \"" << function->name << "\" begins";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, EscapeLocation,
    ::testing::Values(
        // The pending invalid number is raised by the check after the
        // overflow's report line.
        RaisedCase{"CheckAfterTheReportLine", Program::kKvadrat, kInvalidThenOverflow,
                   OutputTo::kPipe, -1, "kvadrat::(anonymous namespace)::ReportFailure()"},
        // The final write-out fails: the failure has no location of its own
        // and is shown where the end found it.
        RaisedCase{"FailedFinalWrite", Program::kKvadrat, "1 -3 2\r\n\r\n", OutputTo::kFile, 0,
                   "kvadrat::EndProgram(int)"},
        // The report line of a failed allocation cannot be written.
        RaisedCase{"CheckAfterALostReportLine", Program::kProbe, "allocate-enormous",
                   OutputTo::kClosed, -1, "kvadrat::(anonymous namespace)::ReportFailure()",
                   "allocate-enormous-without-standard-output"},
        // Raised by the new-handler inside a function that must not raise:
        // the failure keeps the location it was raised at.
        RaisedCase{"OutOfMemoryWhereNothingMayRaise", Program::kProbe,
                   "allocate-where-nothing-may-raise", OutputTo::kPipe, -1,
                   "kvadrat::(anonymous namespace)::RaiseOutOfMemory()"},
        // An object of a foreign class has no location: shown where the
        // outermost handler took it.
        RaisedCase{"ForeignFailure", Program::kProbe, "raise-foreign-failure", OutputTo::kPipe, -1,
                   "kvadrat::RunProgram("},
        // Raised at a location of the body's own, where nothing may raise.
        RaisedCase{"OwnLocationWhereNothingMayRaise", Program::kProbe, "raise-at-a-shown-location",
                   OutputTo::kPipe, -1,
                   "kvadrat::probe::(anonymous namespace)::RaiseAtAShownLocation()"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapeLocation, IsTheOffsetThatTheProbeShows) {
  if (!target::kLocationsAreFunctionStarts) {
    GTEST_SKIP() << "code addresses count from where the module was loaded (see the symbols above)";
  }
  RunOptions options;
  options.executable = FailureProbePath();
  options.arguments = {"raise-at-a-shown-location"};
  const Outcome outcome = RunKvadrat("", options);
  ASSERT_EQ(outcome.exit_status, 1);
  ASSERT_TRUE(outcome.out.ends_with("\r\n")) << "standard output: \"" << outcome.out << "\"";
  const std::string shown = outcome.out.substr(0, outcome.out.size() - 2);
  EXPECT_TRUE(
      IsEscapeText(outcome.err, "Exception", FileNameOf(FailureProbePath()), "raised here."));
  const std::optional<std::uint32_t> offset = ShownOffset(outcome.err);
  ASSERT_TRUE(offset.has_value()) << "standard error: \"" << outcome.err << "\"";
  EXPECT_EQ(*offset, std::stoul(shown, nullptr, 16)) << "shown by the probe: " << shown;
}

}  // namespace
}  // namespace kvadrat::testing
