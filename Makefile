# The two commands a newcomer needs: `make run` and `make test`.
BUILD_DIR ?= build
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
JOBS ?= $(shell nproc)

.PHONY: all deps configure build run test bench clean

all: build

deps:
	@./scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS) >/dev/null

configure: deps $(BUILD_DIR)/build.ninja

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@./scripts/run-app $(BUILD_DIR)/src/host/morvanta

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@./scripts/run-bench $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR)

# Installing: a Debian package of the program, $(BUILD_DIR)/package/morvanta_<version>_<arch>.deb.
.PHONY: package fuzz
package: build
	@cd $(BUILD_DIR) && cpack --config CPackConfig.cmake
	@ls -1 $(BUILD_DIR)/package/*.deb

# Fuzzing the store with libFuzzer (clang), FUZZ_SECONDS per target, in its own build folder.
FUZZ_SECONDS ?= 60
FUZZ_BUILD_DIR ?= build-fuzz
fuzz: deps
	@./fuzz/run-fuzzers --build-dir $(FUZZ_BUILD_DIR) --seconds $(FUZZ_SECONDS)

# The folders' dependencies (scripts/check-layers) and qmllint over every
# QML file of the Morvanta module, with the module's own type information.
.PHONY: lint
lint: configure
	@./scripts/check-layers
	@cmake --build $(BUILD_DIR) --target morvanta_ui_qmllint

# Pictures of every screen in both looks and themes: $(BUILD_DIR)/screenshots.
.PHONY: screenshots
screenshots: build
	@./scripts/screenshots $(BUILD_DIR)

# Builds the Debian package, installs it on this system for a short run
# under Xvfb and removes it again (root only).
.PHONY: package-check
package-check: package
	@./packaging/check-package --install $$(ls -1t $(BUILD_DIR)/package/*.deb | head -1)

# The tests built with AddressSanitizer and UndefinedBehaviorSanitizer (g++),
# in their own build folder (CMake option MORVANTA_SANITIZE). A memory
# error, undefined behaviour or a leak ends the test that ran into it; the
# end-to-end runs and the fuzz smoke test are left out (see their
# CMakeLists.txt). Leaks that libraries outside the project keep until exit
# are named in tests/lsan.supp; the suppressions match frames deep in those
# libraries, so the allocations' stacks are taken in full
# (fast_unwind_on_malloc=0: Debian's Qt has no frame pointers). The options
# also hold for the programs the build runs; ones set in the environment win.
.PHONY: sanitize
SANITIZE_BUILD_DIR ?= build-sanitize
SANITIZE_CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMORVANTA_SANITIZE=ON
ASAN_OPTIONS ?= detect_leaks=1:fast_unwind_on_malloc=0:detect_stack_use_after_return=1:check_initialization_order=1
UBSAN_OPTIONS ?= print_stacktrace=1:halt_on_error=1
LSAN_OPTIONS ?= suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
sanitize: export ASAN_OPTIONS := $(ASAN_OPTIONS)
sanitize: export UBSAN_OPTIONS := $(UBSAN_OPTIONS)
sanitize: export LSAN_OPTIONS := $(LSAN_OPTIONS)
$(SANITIZE_BUILD_DIR)/build.ninja: | deps
	@cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja $(SANITIZE_CMAKE_FLAGS) >/dev/null
sanitize: deps $(SANITIZE_BUILD_DIR)/build.ninja
	@cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	@cd $(SANITIZE_BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
