# Thin wrapper over CMake: `make` builds build/kvadrat, `make run` starts the
# dialogue, `make test` builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all run test bench clean configure

all: configure
	cmake --build $(BUILD)

configure:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

run: all
	./$(BUILD)/kvadrat

test: all
	ctest --test-dir $(BUILD) --output-on-failure

# Benchmarks: the number routines against the C library, then the whole run
# against a plain C program. Each goal ends in one line: figure, target, verdict.
bench: all
	./$(BUILD)/bench/number_bench --benchmark_min_time=0.5
	bench/whole_run.sh $(BUILD)

clean:
	rm -rf $(BUILD)
