// aarch64: an instruction reserved to the kernel arrives as SIGILL, like an
// undefined one, and the fault guard tells the two apart by its encoding.
// Each case runs one instruction word, written into a page of its own, under
// the guard, and checks the status code and the instruction's address.
#include <gtest/gtest.h>

#if defined(__aarch64__)
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

#include "platform/faults.h"

namespace kvadrat::platform {
namespace {

constexpr std::uint32_t kReturn = 0xD65F03C0;  // ret

// A page that holds one instruction followed by a return, runnable as a
// function.
class InstructionPage {
 public:
  InstructionPage()
      : size_(static_cast<std::size_t>(sysconf(_SC_PAGESIZE))),
        page_(mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)) {}
  ~InstructionPage() {
    if (page_ != MAP_FAILED) munmap(page_, size_);
  }
  InstructionPage(const InstructionPage&) = delete;
  InstructionPage& operator=(const InstructionPage&) = delete;

  bool Usable() const { return page_ != MAP_FAILED; }
  std::uintptr_t Address() const { return reinterpret_cast<std::uintptr_t>(page_); }

  // Writes word and the return, then makes the page executable instead of
  // writable and drops what the instruction cache may hold of it.
  void Load(std::uint32_t word) {
    mprotect(page_, size_, PROT_READ | PROT_WRITE);
    const std::uint32_t code[] = {word, kReturn};
    std::memcpy(page_, code, sizeof code);
    mprotect(page_, size_, PROT_READ | PROT_EXEC);
    char* const begin = static_cast<char*>(page_);
    __builtin___clear_cache(begin, begin + sizeof code);
  }

 private:
  std::size_t size_;
  void* page_;
};

InstructionPage* page = nullptr;

void RunLoadedInstruction() {
  reinterpret_cast<void (*)()>(page->Address())();
}

class InstructionFault : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallFaultHandlers();
    page = new InstructionPage;
  }
  static void TearDownTestSuite() {
    delete page;
    page = nullptr;
    RemoveFaultHandlers();
  }
};

struct InstructionCase {
  const char* instruction;
  std::uint32_t word;
  std::uint32_t status;
};

const InstructionCase kInstructions[] = {
    {"hvc #0", 0xD4000002, kPrivilegedInstruction},
    {"smc #0", 0xD4000003, kPrivilegedInstruction},
    {"eret", 0xD69F03E0, kPrivilegedInstruction},
    {"drps", 0xD6BF03E0, kPrivilegedInstruction},
    {"mrs x0, sctlr_el1", 0xD5381000, kPrivilegedInstruction},
    {"msr sctlr_el1, x0", 0xD5181000, kPrivilegedInstruction},
    {"tlbi vmalle1", 0xD508871F, kPrivilegedInstruction},
    {"msr spsel, #1", 0xD50041BF, kPrivilegedInstruction},
    {"msr daifset, #2", 0xD50342DF, kPrivilegedInstruction},
    {"udf #0", 0x00000000, kIllegalInstruction},
    {"hlt #0", 0xD4400000, kIllegalInstruction},
};

TEST_F(InstructionFault, KernelOnlyInstructionsArePrivileged) {
  ASSERT_TRUE(page->Usable());
  for (const InstructionCase& c : kInstructions) {
    page->Load(c.word);
    HardwareFault fault;
    ASSERT_TRUE(RunGuarded(RunLoadedInstruction, fault)) << c.instruction;
    EXPECT_EQ(fault.status, c.status) << c.instruction;
    EXPECT_EQ(fault.instruction, page->Address()) << c.instruction;
  }
}

}  // namespace
}  // namespace kvadrat::platform
#endif
