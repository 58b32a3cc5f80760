# Thin wrapper over CMake: `make` builds build/kvadrat, `make run` starts the
# dialogue, `make test` builds and runs every test, `make test-sanitize` runs
# them again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# `make fuzz` runs each fuzz target for FUZZ_SECONDS. `make aarch64` cross
# builds for 64-bit Arm Linux and `make test-aarch64` runs every test of that
# build under qemu-user. SOFT=1 before any goal uses the software extended
# arithmetic in build-soft (`make SOFT=1 test`); `make bench-soft` times it
# against the x87 unit.
BUILD ?= build
CMAKE_FLAGS ?=
# SOFT=1: the software extended-precision backend, in build-soft.
ifeq ($(SOFT),1)
  BUILD = build-soft
  CMAKE_FLAGS += -DKVADRAT_SOFT_EXTENDED=ON
endif
SANITIZE_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS = parse_number_fuzz write_fixed_fuzz dialogue_fuzz
CLANG = -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang
AARCH64_BUILD ?= build-aarch64

.PHONY: all run test bench bench-soft clean configure test-sanitize fuzz aarch64 test-aarch64

all: configure
	cmake --build $(BUILD)

configure:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

run: all
	./$(BUILD)/kvadrat

test: all
	ctest --test-dir $(BUILD) --output-on-failure

# Benchmarks: the number routines against the C library, the whole run
# against a plain C program, then long input against wc -l. Each goal ends in
# one line: figure, target, verdict. The routines' repetitions run
# interleaved, and each ratio compares the fastest repetition of either side;
# the long-input runs take turns with wc -l, the fastest of each side counting.
bench: all
	./$(BUILD)/bench/number_bench --benchmark_min_time=0.1 --benchmark_repetitions=15 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	bench/whole_run.sh $(BUILD)
	bench/long_input.sh $(BUILD)

# The software extended arithmetic against the x87 unit: ParseNumber and
# RenderFixed timed in build and build-soft, one line each with the ratio.
bench-soft:
	$(MAKE) SOFT=0 all
	$(MAKE) SOFT=1 all
	bench/soft_vs_hardware.sh build build-soft

test-sanitize:
	@test -f $(SANITIZE_BUILD)/build.ninja || \
	  cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(CLANG) -DKVADRAT_SANITIZE=ON
	cmake --build $(SANITIZE_BUILD)
	ctest --test-dir $(SANITIZE_BUILD) --output-on-failure

fuzz:
	@test -f $(FUZZ_BUILD)/build.ninja || \
	  cmake -S . -B $(FUZZ_BUILD) -G Ninja $(CLANG) -DKVADRAT_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build $(FUZZ_BUILD) --target $(FUZZ_TARGETS)
	fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS)

aarch64:
	@test -f $(AARCH64_BUILD)/build.ninja || \
	  cmake -S . -B $(AARCH64_BUILD) -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
	cmake --build $(AARCH64_BUILD)

test-aarch64: aarch64
	ctest --test-dir $(AARCH64_BUILD) --output-on-failure

clean:
	rm -rf $(BUILD)
