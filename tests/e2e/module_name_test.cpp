// The module name in the escape text, through copies of the real executable
// placed and started in each of the ways doc/design.md (The module) says the
// name is found, under names with control characters, with the file or its
// links changed during the run, and without /proc. Each run is compared with a run of a plain copy
// named kvadrat: the same failure at the same offset, and the name as expected.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialogue_case.h"
#include "escape_text_check.h"
#include "run_program.h"
#include "scratch_directory.h"
#include "without_proc.h"

namespace kvadrat::testing {
namespace {

namespace fs = std::filesystem;

// The escape text of an I/O failure when standard output is closed at the
// start: shown before anything is read.
const std::string kClosedOutputMessage = "I/O error 105.";

// A name with the bytes that cleared the screen of a terminal in ISO 8859-2,
// no UTF-8, and how the escape text shows it.
const std::string kLoneC1Name =
    "kv\x9b"
    "2J\x9b"
    "5;1H\xE8tverec";
const std::string kLoneC1Shown = "kv?2J?5;1H\xE8tverec";

RunOptions Started(const fs::path& executable, OutputTo output_to) {
  RunOptions options;
  options.output_to = output_to;
  options.executable = executable;
  return options;
}

// How the program is started: by its path, or by start_program in one of its
// ways (start_program.cpp): from its directory, by a descriptor closed on the
// exec (start path "/dev/fd/N") of the file, of the file removed once open or
// of a memory file holding a copy, or by its directory's descriptor and its
// name (start path "/dev/fd/N/NAME").
enum class Start {
  kByPath,
  kFromItsDirectory,
  kByDescriptor,
  kByDeletedFile,
  kByMemoryFile,
  kAtDirectoryDescriptor,
};

const char* WayOf(Start start) {
  switch (start) {
    case Start::kFromItsDirectory:
      return "directory";
    case Start::kByDescriptor:
      return "descriptor";
    case Start::kByDeletedFile:
      return "deleted";
    case Start::kByMemoryFile:
      return "memory";
    case Start::kAtDirectoryDescriptor:
      return "at";
    default:
      return "";
  }
}

// Started by start_program in the way start gives, with started_as as its
// first argument when given, and RLIMIT_NOFILE at open_files_limit when that
// is 0 or more.
RunOptions StartedBy(Start start, const std::string& executable, const char* started_as,
                     int open_files_limit) {
  RunOptions options = Started(START_PROGRAM, OutputTo::kPipe);
  if (open_files_limit >= 0) {
    options.arguments = {"--open-files", std::to_string(open_files_limit)};
  }
  options.arguments.insert(options.arguments.end(), {WayOf(start), executable});
  if (started_as != nullptr) options.arguments.push_back(started_as);
  options.host_program = true;
  return options;
}

// Where a standard stream closed at the start does not stay closed
// (kClosedStreamsStayClosed), the escape is the pending invalid number's
// after an overflow instead, with standard output a pipe.
Outcome RunWithOutputClosed(const fs::path& executable) {
  if (!kClosedStreamsStayClosed) {
    return RunKvadrat(kInvalidThenOverflow, Started(executable, OutputTo::kPipe));
  }
  return RunKvadrat("x\n", Started(executable, OutputTo::kClosed));
}

std::string ClosedOutputMessage() {
  return kClosedStreamsStayClosed ? kClosedOutputMessage : "Invalid numeric input.";
}

// text, an escape text of the module kvadrat, naming module instead.
std::string WithModuleName(std::string text, std::string_view module) {
  const std::string from = " in module kvadrat at ";
  const std::size_t at = text.find(from);
  if (at == std::string::npos) return text;
  return text.replace(at, from.size(), " in module " + std::string(module) + " at ");
}

// A directory path of at least length bytes, in components of 100.
std::string DeepDirectory(std::size_t length) {
  std::string path;
  while (path.size() < length) path += std::string(100, 'd') + "/";
  return path;
}

// A directory under parent whose path is at least length bytes long, in
// components of 100: made and removed one component at a time through
// descriptors, since no single call takes a path of PATH_MAX bytes or more.
// Files are moved into it from elsewhere, links made in it.
class LongPathDirectory {
 public:
  LongPathDirectory(const fs::path& parent, std::size_t length) : path_(parent) {
    directories_.push_back(open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    while (path_.size() < parent.string().size() + length) {
      mkdirat(directories_.back(), kComponent.c_str(), 0700);
      directories_.push_back(
          openat(directories_.back(), kComponent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
      path_ += "/" + kComponent;
    }
  }
  ~LongPathDirectory() {
    for (const std::string& entry : entries_) unlinkat(directories_.back(), entry.c_str(), 0);
    for (std::size_t level = directories_.size() - 1; level > 0; --level) {
      close(directories_[level]);
      unlinkat(directories_[level - 1], kComponent.c_str(), AT_REMOVEDIR);
    }
    close(directories_.front());
  }
  LongPathDirectory(const LongPathDirectory&) = delete;
  LongPathDirectory& operator=(const LongPathDirectory&) = delete;

  const std::string& Path() const { return path_; }

  void MoveIn(const fs::path& file, const std::string& name) {
    ASSERT_EQ(renameat(AT_FDCWD, file.c_str(), directories_.back(), name.c_str()), 0) << name;
    entries_.push_back(name);
  }

  void Link(const std::string& name, const std::string& target) {
    ASSERT_EQ(symlinkat(target.c_str(), directories_.back(), name.c_str()), 0) << name;
    entries_.push_back(name);
  }

 private:
  inline static const std::string kComponent = std::string(100, 'd');
  std::string path_;
  std::vector<int> directories_;  // parent first
  std::vector<std::string> entries_;
};

// Where the copy lies, the links made to it, what is started and how, and
// what the escape text then names.
struct Placement {
  const char* name;
  std::string file;                                             // under the scratch directory
  std::vector<std::pair<std::string, std::string>> links = {};  // a link and its target
  std::string started;                                          // under the scratch directory
  std::string shown;
  // What it needs beyond a start by its path (a start of another kind needs
  // kStartedItself too).
  Capability need = {};
  Start start = Start::kByPath;
  int open_files_limit = -1;  // RLIMIT_NOFILE at the start, when 0 or more
  // The program's first argument, when not the path it is started by.
  const char* started_as = nullptr;
  // When not 0: the file, the links and what is started lie in a directory
  // whose path is at least this long, not under the scratch directory.
  std::size_t directory_length = 0;
};

void PrintTo(const Placement& placement, std::ostream* os) {
  *os << placement.name;
}

class ModuleName : public ::testing::TestWithParam<Placement> {
 protected:
  // Places the copy and its links as placement says; returns the path of
  // what is started.
  std::string Place(const Placement& placement) {
    if (placement.directory_length == 0) {
      scratch_.CopyExecutable(KvadratPath(), placement.file);
      for (const auto& [link, target] : placement.links) {
        fs::create_directories((scratch_.Path() / link).parent_path());
        fs::create_symlink(target, scratch_.Path() / link);
      }
      return scratch_.Path() / placement.started;
    }
    long_path_.emplace(scratch_.Path(), placement.directory_length);
    long_path_->MoveIn(scratch_.CopyExecutable(KvadratPath(), "short/" + placement.file),
                       placement.file);
    for (const auto& [link, target] : placement.links) long_path_->Link(link, target);
    return long_path_->Path() + "/" + placement.started;
  }

  ScratchDirectory scratch_;
  std::optional<LongPathDirectory> long_path_;
};

TEST_P(ModuleName, IsTheFileNameAtTheSameOffset) {
  const Placement& placement = GetParam();
  SKIP_WITHOUT(placement.need);
  const bool native_start = placement.start != Start::kByPath || placement.open_files_limit >= 0;
  if (native_start) SKIP_WITHOUT(kStartedItself);
  if (placement.open_files_limit >= 0) SKIP_WITHOUT(kDescriptorLimitIsTheProgramsOwn);
  if (placement.directory_length > 0) SKIP_WITHOUT(kQuietWhereProcSelfExeFails);
  // A start of the test's own keeps all three standard streams open, so that
  // under a limit no descriptor is free that a closed one would leave.
  const auto run = [&](const std::string& executable, Start start) {
    if (!native_start) return RunWithOutputClosed(executable);
    if (start != Start::kByPath) {
      return RunKvadrat(kInvalidThenOverflow, StartedBy(start, executable, placement.started_as,
                                                        placement.open_files_limit));
    }
    RunOptions options = Started(executable, OutputTo::kPipe);
    options.open_files_limit = placement.open_files_limit;
    return RunKvadrat(kInvalidThenOverflow, options);
  };
  const Outcome reference =
      run(scratch_.CopyExecutable(KvadratPath(), "reference/kvadrat"), Start::kByPath);
  ASSERT_TRUE(IsEscapeText(reference.err, "EInOutError", "kvadrat",
                           native_start ? "Invalid numeric input." : ClosedOutputMessage()));
  const std::string started = Place(placement);
  if (HasFatalFailure()) return;
  const Outcome outcome = run(started, placement.start);
  EXPECT_EQ(outcome.err, WithModuleName(reference.err, placement.shown));
  EXPECT_EQ(outcome.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Placements, ModuleName,
    ::testing::Values(
        Placement{"PathLongerThan511Bytes",
                  DeepDirectory(600) + "kvadrat",
                  {},
                  DeepDirectory(600) + "kvadrat",
                  "kvadrat"},
        // The system starts no program by a whole path of 4096 bytes or
        // more; such a path is reached a directory at a time (below).
        Placement{"PathNearTheSystemsLimit",
                  DeepDirectory(3900) + "kvadrat",
                  {},
                  DeepDirectory(3900) + "kvadrat",
                  "kvadrat"},
        Placement{"OtherName", "quadratic", {}, "quadratic", "quadratic"},
        // A name cannot move the terminal's cursor or start a sequence;
        // bytes above 127 pass unchanged.
        Placement{
            "NewlineInTheName", "kv\nadrat", {}, "kv\nadrat", "kv?adrat", kControlBytesInFileNames},
        Placement{"TerminalSequenceInTheName",
                  "\x1b]2;x\x07\x7f\x1f kvadr\xC3\xA1t",
                  {},
                  "\x1b]2;x\x07\x7f\x1f kvadr\xC3\xA1t",
                  "?]2;x??? kvadr\xC3\xA1t",
                  kControlBytesInFileNames},
        // The C1 controls in UTF-8, CSI (C2 9B) among them, one '?' each.
        Placement{"C1ControlsInTheName",
                  "kv\xC2\x9B\x32Jadrat\xC2\x85",
                  {},
                  "kv\xC2\x9B\x32Jadrat\xC2\x85",
                  "kv?2Jadrat?"},
        // Outside UTF-8 characters, a byte from 80 to 9F is a C1 control to
        // a terminal in ISO 8859 (9B its CSI), one '?' each; the letters
        // above (Latin-2 E8, c with caron) pass unchanged.
        Placement{"C1BytesOutsideUtf8InTheName",
                  kLoneC1Name,
                  {},
                  kLoneC1Name,
                  kLoneC1Shown,
                  kNonUtf8FileNames},
        // A link names the file it leads to, as the file system does.
        Placement{"LinkToTheFile",
                  "kvadrat",
                  {{"other", "kvadrat"}},
                  "other",
                  "kvadrat",
                  kModuleNamedThroughLinks},
        Placement{"ChainOfRelativeLinks",
                  "three/kvadrat",
                  {{"one/link", "../two/link"}, {"two/link", "../three/kvadrat"}},
                  "one/link",
                  "kvadrat",
                  kModuleNamedThroughLinks},
        // No descriptor is left to open a directory with while
        // the links are followed.
        Placement{"LinkWithThreeDescriptors",
                  "kvadrat",
                  {{"lk", "kvadrat"}},
                  "lk",
                  "kvadrat",
                  {},
                  Start::kByPath,
                  3},
        Placement{"LinkWithNoDescriptor",
                  "kvadrat",
                  {{"lk", "kvadrat"}},
                  "lk",
                  "kvadrat",
                  {},
                  Start::kByPath,
                  0},
        // The start path is "/dev/fd/N", N closed by then: never N.
        Placement{"ByADescriptorClosedOnExec",
                  "kvadrat",
                  {},
                  "kvadrat",
                  "kvadrat",
                  {},
                  Start::kByDescriptor},
        Placement{"ByADescriptorThroughALink",
                  "kvadrat",
                  {{"lk", "kvadrat"}},
                  "lk",
                  "kvadrat",
                  {},
                  Start::kByDescriptor},
        // A file in no folder any more: the name without the system's mark,
        // not the name it was started under. A file named with the mark
        // keeps it.
        Placement{.name = "ByDescriptorOfDeletedFile",
                  .file = "kvcopy",
                  .started = "kvcopy",
                  .shown = "kvcopy",
                  .start = Start::kByDeletedFile,
                  .started_as = "sshd"},
        Placement{.name = "ByADescriptorOfAMemoryFile",
                  .file = "kvadrat",
                  .started = "kvadrat",
                  .shown = "memfd:kvadrat",
                  .start = Start::kByMemoryFile,
                  .started_as = ""},
        Placement{.name = "NamedWithTheMarkOfADeletedFile",
                  .file = "kvadrat (deleted)",
                  .started = "kvadrat (deleted)",
                  .shown = "kvadrat (deleted)"},
        Placement{.name = "AtDirectoryDescriptorViaLink",
                  .file = "kvadrat",
                  .links = {{"lk", "kvadrat"}},
                  .started = "lk",
                  .shown = "kvadrat",
                  .start = Start::kAtDirectoryDescriptor},
        // At a path of 4096 bytes or more, which /proc/self/exe cannot give.
        Placement{.name = "PathOf4096BytesOrMore",
                  .file = "kvadrat",
                  .started = "kvadrat",
                  .shown = "kvadrat",
                  .start = Start::kFromItsDirectory,
                  .directory_length = 4200},
        Placement{.name = "Path4096BytesNewlineInName",
                  .file = "kv\nadrat",
                  .started = "kv\nadrat",
                  .shown = "kv?adrat",
                  .start = Start::kByDescriptor,
                  .started_as = "sshd",
                  .directory_length = 4200},
        Placement{.name = "Path4096BytesDeletedOnceOpen",
                  .file = "kvcopy",
                  .started = "kvcopy",
                  .shown = "kvcopy",
                  .start = Start::kByDeletedFile,
                  .started_as = "sshd",
                  .directory_length = 4200},
        Placement{.name = "Path4096BytesThreeDescriptors",
                  .file = "kvadrat",
                  .links = {{"lk", "kvadrat"}},
                  .started = "lk",
                  .shown = "kvadrat",
                  .start = Start::kFromItsDirectory,
                  .open_files_limit = 3,
                  .directory_length = 4200}),
    [](const auto& info) { return std::string(info.param.name); });

// What happens to the executable's file, or to the path it was started by,
// while the program waits for input. Whatever it is, the name stays the one
// the program was started with.
struct Change {
  const char* name;
  std::vector<std::pair<std::string, std::string>> links;  // a link and its target
  std::string started;                                     // under the scratch directory
  void (*apply)(const fs::path& scratch);
};

void PrintTo(const Change& change, std::ostream* os) {
  *os << change.name;
}

class ModuleNameDuringTheRun : public ::testing::TestWithParam<Change> {
 protected:
  ScratchDirectory scratch_;
};

TEST_P(ModuleNameDuringTheRun, StaysTheSame) {
  SKIP_WITHOUT(kRawTerminal);
  const Change& change = GetParam();
  const fs::path reference_copy = scratch_.CopyExecutable(KvadratPath(), "reference/kvadrat");
  const Outcome reference =
      RunKvadrat(kInvalidThenOverflow, Started(reference_copy, OutputTo::kTerminal));
  ASSERT_TRUE(IsEscapeText(reference.err, "EInOutError", "kvadrat", "Invalid numeric input."));
  scratch_.CopyExecutable(KvadratPath(), "kvadrat");
  scratch_.CopyExecutable(KvadratPath(), "other");  // another program
  for (const auto& [link, target] : change.links) {
    fs::create_directories((scratch_.Path() / link).parent_path());
    fs::create_symlink(target, scratch_.Path() / link);
  }
  TerminalSession session(scratch_.Path() / change.started);
  ASSERT_TRUE(session.WaitsForInput());
  change.apply(scratch_.Path());
  session.Send(kInvalidThenOverflow);
  const Outcome outcome = session.Finish();
  EXPECT_EQ(outcome.out, kPrompt + kOverflowLine);
  EXPECT_EQ(outcome.err, reference.err);
  EXPECT_EQ(outcome.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ModuleNameDuringTheRun,
    ::testing::Values(Change{"FileDeleted",
                             {},
                             "kvadrat",
                             [](const fs::path& scratch) { fs::remove(scratch / "kvadrat"); }},
                      Change{"FileReplaced",
                             {},
                             "kvadrat",
                             [](const fs::path& scratch) {
                               fs::remove(scratch / "kvadrat");
                               std::ofstream(scratch / "kvadrat")
                                   << "#!/bin/sh\n";  // a rebuild, say
                             }},
                      Change{"LinkPointedElsewhere",
                             {{"lk", "kvadrat"}},
                             "lk",
                             [](const fs::path& scratch) {
                               fs::remove(scratch / "lk");
                               fs::create_symlink("other", scratch / "lk");
                             }},
                      Change{"LinkRemoved",
                             {{"lk", "kvadrat"}},
                             "lk",
                             [](const fs::path& scratch) { fs::remove(scratch / "lk"); }},
                      Change{"DirectoryOfTheLinkRenamed",
                             {{"sub/lk2", "../kvadrat"}},
                             "sub/lk2",
                             [](const fs::path& scratch) {
                               fs::rename(scratch / "sub", scratch / "moved");
                             }}),
    [](const auto& info) { return std::string(info.param.name); });

// A name outside ASCII (U+00E1, a with acute, in UTF-8 on the Unix side)
// comes out in the encoding of the stream it is written to. On Linux a file
// name is bytes, written as they are. A Windows program writes standard error
// in the OEM code page and standard output in the ANSI code page: 437 and
// 1252 in wine's C locale, where U+00E1 is A0 and E1.
struct NonAsciiCase {
  const char* name;
  std::string file;  // before the executable's own suffix (".exe" on Windows)
  bool probe;        // the failure probe's access violation, or kvadrat's escape
  std::string shown_as_bytes;
  std::string shown_in_code_pages;  // where kNamesInCodePages
};

void PrintTo(const NonAsciiCase& c, std::ostream* os) {
  *os << c.name;
}

class NonAsciiName : public ::testing::TestWithParam<NonAsciiCase> {};

// The suffix of the file name of path after its last '.', with the dot.
std::string SuffixOf(const std::string& path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? "" : name.substr(dot);
}

TEST_P(NonAsciiName, IsInTheCodePageOfItsStream) {
  const NonAsciiCase& c = GetParam();
  const ScratchDirectory scratch;
  const std::string original = c.probe ? FailureProbePath() : KvadratPath();
  const std::string suffix = SuffixOf(original);
  RunOptions options;
  options.executable = scratch.CopyExecutable(original, c.file + suffix);
  const std::string shown = (kNamesInCodePages ? c.shown_in_code_pages : c.shown_as_bytes) + suffix;
  if (c.probe) {
    // The probe's write to a page closed to writing.
    SKIP_WITHOUT(kReadOnlyPages);
    options.arguments = {"read-only-write"};
    const Outcome outcome = RunKvadrat("", options);
    EXPECT_NE(outcome.out.find(" in module '" + shown + "'. Write of address "), std::string::npos)
        << outcome.out;
    EXPECT_EQ(outcome.exit_status, 0);
  } else {
    const Outcome outcome = RunKvadrat(kInvalidThenOverflow, options);
    EXPECT_TRUE(IsEscapeText(outcome.err, "EInOutError", shown, "Invalid numeric input."));
    EXPECT_EQ(outcome.exit_status, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Names, NonAsciiName,
                         ::testing::Values(NonAsciiCase{"EscapeTextOnStandardError",
                                                        "kv\xC3\xA1"
                                                        "drat",
                                                        false,
                                                        "kv\xC3\xA1"
                                                        "drat",
                                                        "kv\xA0"
                                                        "drat"},
                                           NonAsciiCase{"AccessViolationOnStandardOutput",
                                                        "sond\xC3\xA1", true, "sond\xC3\xA1",
                                                        "sond\xE1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A script that starts the program its arguments name with an empty /proc,
// through starter: the emulator's command if any, or start_program.
fs::path WriteScriptWithoutProc(const fs::path& directory, const std::string& unshare,
                                const std::string& starter) {
  const fs::path script = directory / "without-proc";
  std::ofstream(script) << "#!/bin/sh\n"
                        << "exec " << unshare << " sh -c 'mount -t tmpfs none /proc && exec "
                        << starter << " \"$@\"' sh \"$@\"\n";
  fs::permissions(script, fs::perms::owner_all);
  return script;
}

// A start without /proc, and what is started: the copy kvadrat, the link lk
// to it beside it, or one of the links made for the start (each a link under
// the scratch directory and its target), with RLIMIT_NOFILE at
// open_files_limit when that is 0 or more.
struct StartWithoutProc {
  const char* name;
  Start start;
  std::string started;
  std::vector<std::pair<std::string, std::string>> links = {};
  int open_files_limit = -1;
  // The copy's name, what the escape text shows of it, and what a name of
  // the kind needs.
  std::string file = "kvadrat";
  std::string shown = "kvadrat";
  Capability need = {};
};

// A name of NAME_MAX bytes or near it, for a folder whose path is long.
const std::string kLongName(250, 'l');

// The relative path out of directory (a path ending in '/') to where it
// begins: "../" for each of its components.
std::string BackOut(const std::string& directory) {
  std::string path;
  for (const char byte : directory) {
    if (byte == '/') path += "../";
  }
  return path;
}

void PrintTo(const StartWithoutProc& c, std::ostream* os) {
  *os << c.name;
}

class ModuleNameWithoutProc : public ::testing::TestWithParam<StartWithoutProc> {};

// Without /proc the name comes from the start path, its links followed, from
// the directory's descriptor where the start names one; started by a file's
// descriptor, whose number means nothing once the program runs, from the
// name the program was started under.
TEST_P(ModuleNameWithoutProc, IsTheSameAsWithIt) {
  SKIP_WITHOUT(kStartsWithoutProc);
  const StartWithoutProc& c = GetParam();
  SKIP_WITHOUT(c.need);
  if (c.start != Start::kByPath) SKIP_WITHOUT(kStartedItself);
  const std::string unshare = UnshareWithEmptyProc();
  if (unshare.empty()) GTEST_SKIP() << kNoEmptyProc;
  const ScratchDirectory scratch;
  const fs::path copy = scratch.CopyExecutable(KvadratPath(), c.file);
  fs::create_symlink(c.file, scratch.Path() / "lk");
  for (const auto& [link, target] : c.links) {
    fs::create_directories((scratch.Path() / link).parent_path());
    fs::create_symlink(target, scratch.Path() / link);
  }
  const Outcome reference = RunKvadrat(kInvalidThenOverflow, Started(copy, OutputTo::kPipe));
  ASSERT_TRUE(IsEscapeText(reference.err, "EInOutError", c.shown, "Invalid numeric input."));
  // Standard output stays a pipe: closed, it could become whatever file the
  // commands before the program open first.
  const std::string limit =
      c.open_files_limit >= 0 ? " --open-files " + std::to_string(c.open_files_limit) : "";
  const std::string starter = c.start == Start::kByPath ? std::string("$KVADRAT_TEST_LAUNCHER")
                                                        : std::string("'") + START_PROGRAM + "'" +
                                                              limit + " " + WayOf(c.start);
  RunOptions options =
      Started(WriteScriptWithoutProc(scratch.Path(), unshare, starter), OutputTo::kPipe);
  options.arguments = {scratch.Path() / c.started};
  options.host_program = true;
  const Outcome outcome = RunKvadrat(kInvalidThenOverflow, options);
  EXPECT_EQ(outcome.out, kPrompt + kOverflowLine);
  EXPECT_EQ(outcome.err, reference.err);
  EXPECT_EQ(outcome.exit_status, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Starts, ModuleNameWithoutProc,
    ::testing::Values(
        StartWithoutProc{"ByPath", Start::kByPath, "kvadrat"},
        StartWithoutProc{"ByDescriptor", Start::kByDescriptor, "kvadrat"},
        StartWithoutProc{"AtDirectoryDescriptorViaLink", Start::kAtDirectoryDescriptor, "lk"},
        // The C1 bytes of a name that is no UTF-8 come through the start
        // path, or through the first argument where the start was by a
        // descriptor, and are shown as they are with /proc.
        StartWithoutProc{.name = "C1BytesOutsideUtf8ByPath",
                         .start = Start::kByPath,
                         .started = kLoneC1Name,
                         .file = kLoneC1Name,
                         .shown = kLoneC1Shown,
                         .need = kNonUtf8FileNames},
        StartWithoutProc{.name = "C1BytesOutsideUtf8ByDescriptor",
                         .start = Start::kByDescriptor,
                         .started = kLoneC1Name,
                         .file = kLoneC1Name,
                         .shown = kLoneC1Shown,
                         .need = kNonUtf8FileNames},
        // Each link of a chain is read from the path the one before led to.
        StartWithoutProc{"ChainOfLinks",
                         Start::kByPath,
                         "one/lk",
                         {{"one/lk", "../two/lk"}, {"two/lk", "../kvadrat"}}},
        // Short paths are put together without a descriptor, and none is free.
        StartWithoutProc{"ChainWithNoFreeDescriptor",
                         Start::kFromItsDirectory,
                         "one/lk",
                         {{"one/lk", "../two/lk"}, {"two/lk", "../kvadrat"}},
                         3},
        // The link's folder and its target together pass PATH_MAX; the target
        // is a link again.
        StartWithoutProc{"LinkPastPathMax",
                         Start::kByPath,
                         kLongName + "/lk",
                         {{kLongName + "/lk", "../" + DeepDirectory(3800) + "lk"},
                          {DeepDirectory(3800) + "lk", BackOut(DeepDirectory(3800)) + "kvadrat"}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kvadrat::testing
