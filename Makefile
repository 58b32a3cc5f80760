# Thin wrapper over the CMake presets in CMakePresets.json: `make` builds
# build/kvadrat alone, `make run` starts the dialogue, `make test` builds
# everything and runs every test (it fails, naming the Debian packages, where
# GoogleTest or a tool of the tests is missing), `make test-sanitize` runs them again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and `make fuzz` runs each
# fuzz target for FUZZ_SECONDS. `make aarch64` cross builds for 64-bit Arm Linux
# and `make test-aarch64` runs every test of that build under qemu-user;
# `make windows` cross builds build-windows/kvadrat.exe for 64-bit Windows and
# `make test-windows` runs every test of that build under wine64;
# `make windows32` cross builds build-windows32/kvadrat.exe for 32-bit Windows
# and `make test-windows32` runs every test of that build under wine32 in an
# emulated x86-64 machine (tests/windows32/machine.sh, made in build-machine/
# at the first run). SOFT=1
# before any goal uses the software extended arithmetic in build-soft
# (`make SOFT=1 test`); `make bench-soft` times it against the x87 unit.
# `make web` builds build-web/ with emscripten: kvadrat.js and kvadrat.wasm,
# which run under Node.js (`node build-web/kvadrat.js`), and the page that
# runs them in a terminal; `make serve-web` serves it on 127.0.0.1 and
# `make test-web` runs the web build's tests (under Node.js and in headless
# Chromium).
# `make install` installs kvadrat, its manual pages and its texts under PREFIX
# (staged under DESTDIR when given); `make package` makes the packages in dist/,
# `make lintian` checks the .deb, and `make dist` makes the source release.
#
# The compilers, flags and folders are the presets'. A preset's folder is
# configured when it has no build yet and again after CMakePresets.json
# changes; CMAKE_FLAGS adds options to that configure. The folders are named
# here too, the presets' names for them, wherever a goal reaches into a
# build: to see whether it is configured, to start its programs, to pack it
# and to clean it.
PRESET = default
BUILD = build
ifeq ($(SOFT),1)
  PRESET = soft
  BUILD = build-soft
endif
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local
DESTDIR ?=
DIST = dist
# Tests wait on conditions, not on time, and most of a test's time goes on
# starting and waiting for the programs it runs, so ctest runs twice as many
# at once as the machine has processors; a test that cannot share the machine
# says so in its properties.
TEST_JOBS ?= $(shell echo $$((2 * $$(nproc))))
VERSION := $(shell sed -n 's/^project.kvadrat VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)

# The time every file of a package or of the source release carries: that of
# the last commit, so that two builds of one commit give the same bytes. An
# unpacked source release has no history, but its files carry that time.
SOURCE_DATE_EPOCH ?= $(if $(wildcard .git),$(shell git log -1 --format=%ct),$(shell stat -c %Y CMakeLists.txt))
# Files archived by root are root's: fakeroot (Debian: fakeroot) for others.
AS_ROOT = $(if $(filter 0,$(shell id -u)),,fakeroot)

# $(call configure_preset,PRESET,FOLDER)
configure_preset = @test -f $(2)/build.ninja && test $(2)/CMakeCache.txt -nt CMakePresets.json || \
  cmake --preset $(1) $(CMAKE_FLAGS)
# $(call configure_tests,PRESET,FOLDER): the same, and again while the folder
# was configured without GoogleTest (its tests then fail, naming the packages
# to install), so that the tests are built once it is there.
configure_tests = @test -f $(2)/build.ninja && test $(2)/CMakeCache.txt -nt CMakePresets.json && \
  ! grep -qs '^KVADRAT_GOOGLETEST_MISSING:INTERNAL=ON' $(2)/CMakeCache.txt || \
  cmake --preset $(1) $(CMAKE_FLAGS)

.PHONY: all configure run test bench bench-tools bench-soft test-sanitize fuzz aarch64 test-aarch64 \
  windows test-windows bench-windows windows32 test-windows32 machine web serve-web test-web bench-web \
  screenshot-web package-web \
  install package package-deb package-windows package-windows32 lintian dist clean

# The program alone: its objects and libraries, none of the tests.
all: configure
	cmake --build --preset $(PRESET) --target kvadrat

configure:
	$(call configure_preset,$(PRESET),$(BUILD))

run: all
	./$(BUILD)/kvadrat

test:
	$(call configure_tests,$(PRESET),$(BUILD))
	cmake --build --preset $(PRESET)
	ctest --preset $(PRESET) -j $(TEST_JOBS)

# Benchmarks: the number routines against the C library, the whole run
# against a plain C program, then long input against wc -l. Each goal ends in
# one line: figure, target, verdict. The routines' repetitions run
# interleaved, and each ratio compares the fastest repetition of either side;
# the long-input runs take turns with wc -l, the fastest of each side counting.
# Then the web build's goals (bench-web), where emscripten is.
bench: bench-tools
	./$(BUILD)/bench/number_bench --benchmark_min_time=0.1 --benchmark_repetitions=15 \
	  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
	bench/whole_run.sh $(BUILD)
	bench/long_input.sh $(BUILD)
	@if command -v em++ >/dev/null; then \
	  $(MAKE) bench-web; \
	else \
	  echo "The web build's goals are not measured: they need emscripten (em++)."; \
	fi

bench-tools: configure
	cmake --build --preset $(PRESET) --target bench_tools

# The software extended arithmetic against the x87 unit: ParseNumber and
# RenderFixed timed in build and build-soft, one line each with the ratio.
bench-soft:
	$(MAKE) SOFT=0 bench-tools
	$(MAKE) SOFT=1 bench-tools
	bench/soft_vs_hardware.sh build build-soft

test-sanitize:
	$(call configure_tests,asan,build-asan)
	cmake --build --preset asan
	ctest --preset asan -j $(TEST_JOBS)

fuzz:
	$(call configure_preset,fuzz,build-fuzz)
	cmake --build --preset fuzz
	fuzz/run.sh build-fuzz $(FUZZ_SECONDS)

aarch64:
	$(call configure_preset,aarch64,build-aarch64)
	cmake --build --preset aarch64

test-aarch64: aarch64
	ctest --preset aarch64 -j $(TEST_JOBS)

windows:
	$(call configure_preset,windows,build-windows)
	cmake --build --preset windows --target kvadrat

# A whole run of kvadrat.exe against the C baseline, both under wine64, then
# the 32-bit ones under wine32 in the emulated machine (made first if it is
# not there; see the 32-bit build below). Each ends the wine server it
# started (cmake/wine.sh).
bench-windows: windows windows32 machine
	x86_64-w64-mingw32-gcc-posix -O2 -static -o build-windows/baseline.exe bench/baseline/baseline.c -lm
	bench/windows_whole_run.sh build-windows
	i686-w64-mingw32-gcc-posix -O2 -static -o build-windows32/baseline.exe bench/baseline/baseline.c -lm
	@. bench/cpu.sh && echo "The emulated machine runs on: $$(cpu_name)"
	tests/windows32/machine.sh run $(MACHINE) . bench/windows_whole_run.sh build-windows32 --32

# The wine server of the build's prefix is a fixture of the test run
# (tests/CMakeLists.txt): started before the first test that runs a Windows
# program and ended after the last, pass or fail. The tests that wait run
# side by side.
test-windows:
	$(call configure_preset,windows,build-windows)
	cmake --build --preset windows
	ctest --preset windows -j $(TEST_JOBS) $(CTEST_ARGS)

# The 32-bit Windows build. Its programs run in the emulated machine alone:
# `make machine` makes it in build-machine/ (the first time, and again when
# what it is made from changes; it takes long, see doc/platforms.md), and
# test-windows32 boots it once for the whole test run, which ctest runs
# inside, with the same wine fixture as test-windows. The machine has two
# processors, so its tests run two at a time. The output of ctest comes
# through as it is written.
MACHINE = build-machine

windows32:
	$(call configure_preset,windows32,build-windows32)
	cmake --build --preset windows32 --target kvadrat

machine:
	tests/windows32/machine.sh build $(MACHINE)

test-windows32: machine
	$(call configure_preset,windows32,build-windows32)
	cmake --build --preset windows32
	tests/windows32/machine.sh run $(MACHINE) . ctest --preset windows32 -j2 $(CTEST_ARGS)

# The web build. npm ci installs the page's terminal (@xterm/xterm) and the
# browser tests' driver (puppeteer-core) into node_modules/, as
# package-lock.json pins them, whenever that file is newer.
NODE_MODULES = node_modules/.package-lock.json
WEB_PORT ?= 8019

$(NODE_MODULES): package.json package-lock.json
	npm ci --ignore-scripts --no-audit --no-fund

web: $(NODE_MODULES)
	$(call configure_preset,web,build-web)
	cmake --build --preset web --target page

serve-web: web
	node web/serve.js build-web/site $(WEB_PORT)

# The unit tests and the end-to-end tables against the Node.js runner, and the
# page's line discipline and server under Node.js (ctest), then the page in
# headless Chromium, whose screens are compared with the Linux build's
# (build/kvadrat) in tmux.
PAGE_TESTS = tests/web/page.test.js tests/web/page_access.test.js tests/web/page_words.test.js

test-web: $(NODE_MODULES)
	$(MAKE) SOFT=0 all
	$(call configure_preset,web,build-web)
	cmake --build --preset web
	ctest --preset web -j $(TEST_JOBS)
	KVADRAT_SCREENSHOT=build-web/screenshot.png node --test $(PAGE_TESTS)

# The picture of the page in doc/, made by the browser tests.
screenshot-web: $(NODE_MODULES) web
	$(MAKE) SOFT=0 all
	KVADRAT_SCREENSHOT=doc/kvadrat-web.png node --test tests/web/page.test.js

# The page from its start to the prompt in headless Chromium, and a whole run
# under Node.js, each against the C baseline on the same page; the gzip sizes;
# then Lighthouse's four scores for the page, desktop and mobile.
bench-web: web
	cmake --build --preset web --target web_baseline baseline_page
	node bench/web_start.js build-web
	node bench/web_lighthouse.mjs build-web/site

# The program to PREFIX/bin, the manual page to PREFIX/share/man/man1, README
# and LICENSE to PREFIX/share/doc/kvadrat, stripped of its debugging
# information. Neither GoogleTest nor any other test tool is needed.
install: all
	DESTDIR='$(DESTDIR)' cmake --install $(BUILD) --prefix '$(PREFIX)' --strip

# The packages, built by CPack in a folder of the build and copied to dist/:
# the .deb from the default build, the Windows zips from the presets windows
# and windows32 (build-windows/kvadrat.exe and build-windows32/kvadrat.exe)
# where their mingw-w64 compilers are, and the web zip from build-web/ where
# emscripten is; each zip holds one folder named as it is. Each builds kvadrat and
# the texts it packs, no test. CPack gives every file the time
# SOURCE_DATE_EPOCH and a sorted order; the .deb's files belong to root, and
# the zip's files to whoever runs CPack, which is root too, under fakeroot
# where make runs as another user.
package: package-deb
	@if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then \
	  $(MAKE) package-windows; \
	else \
	  echo "The Windows zip is not built: it needs mingw-w64 (x86_64-w64-mingw32-g++-posix)."; \
	fi
	@if command -v i686-w64-mingw32-g++-posix >/dev/null; then \
	  $(MAKE) package-windows32; \
	else \
	  echo "The 32-bit Windows zip is not built: it needs mingw-w64 (i686-w64-mingw32-g++-posix)."; \
	fi
	@if command -v em++ >/dev/null; then \
	  $(MAKE) package-web; \
	else \
	  echo "The web zip is not built: it needs emscripten (em++)."; \
	fi

# The page and its files, as build-web/ holds them, in
# dist/kvadrat-<version>-web.zip.
package-web: web
	rm -rf build-web/packages
	cd build-web && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) $(AS_ROOT) cpack -G ZIP -B packages
	mkdir -p $(DIST)
	cp build-web/packages/*.zip $(DIST)/

package-deb:
	$(call configure_preset,default,build)
	cmake --build --preset default --target kvadrat debian_texts
	rm -rf build/packages
	cd build && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) cpack -G DEB -B packages
	mkdir -p $(DIST)
	cp build/packages/*.deb $(DIST)/

# $(call windows_zip,PRESET,FOLDER): the zip of a Windows build.
define windows_zip
	$(call configure_preset,$(1),$(2))
	cmake --build --preset $(1) --target kvadrat
	rm -rf $(2)/packages
	cd $(2) && SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH) $(AS_ROOT) cpack -G ZIP -B packages
	mkdir -p $(DIST)
	cp $(2)/packages/*.zip $(DIST)/
endef

package-windows:
	$(call windows_zip,windows,build-windows)

package-windows32:
	$(call windows_zip,windows32,build-windows32)

# Debian's checks of the .deb, the pedantic ones included: an error or a
# warning fails, and informational tags are shown too. The one override, with
# its reason, is doc/lintian-overrides.
lintian: package-deb
	lintian --pedantic --display-info --fail-on error,warning \
	  $(DIST)/kvadrat_$(VERSION)_$$(dpkg --print-architecture).deb

# The source release: the files of the last commit under kvadrat-VERSION/, as
# git archive writes them (the commit's time, owner root, git's order),
# compressed without a name or time. Changes not committed are not in it.
dist:
	@test -e .git || { echo "make dist needs the git repository"; exit 1; }
	@git diff --quiet HEAD || echo "note: changes not committed are not in the source release"
	mkdir -p $(DIST)
	git archive --format=tar --prefix=kvadrat-$(VERSION)/ HEAD | gzip -9n > $(DIST)/kvadrat-$(VERSION).tar.gz

# Every folder of the presets (build-matrix: tests/compiler_matrix.sh), and
# the packages.
clean:
	rm -rf build build-soft build-asan build-fuzz build-matrix build-aarch64 build-windows \
	  build-windows32 $(MACHINE) $(MACHINE).lock build-web $(DIST)
