# Thin wrapper over CMake: `make` builds build/kvadrat, `make run` starts the
# dialogue, `make test` builds and runs every test.
BUILD ?= build
CMAKE_FLAGS ?=

.PHONY: all run test clean configure

all: configure
	cmake --build $(BUILD)

configure:
	@test -f $(BUILD)/build.ninja || cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

run: all
	./$(BUILD)/kvadrat

test: all
	ctest --test-dir $(BUILD) --output-on-failure

clean:
	rm -rf $(BUILD)
