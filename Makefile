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
