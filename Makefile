# Kelm — top-level entry points. `make run` and `make test` work on a fresh Debian 12 machine.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)

# The sanitizer build: clang with AddressSanitizer and UndefinedBehaviorSanitizer, its own build
# directory, the whole test suite. Leaks inside fontconfig (loaded by Qt) are its only
# suppression. The same build carries the fuzz targets.
ASAN_DIR ?= build-asan
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/tests/sanitizer/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Inputs each fuzz target runs, from its seed corpus on.
FUZZ_RUNS ?= 200000

# The programs `make run` builds and `make package` ships.
PROGRAMS = kelm kelm-gui

.PHONY: all deps deps-run deps-package configure configure-run build programs run package test \
	bench screenshots sanitize fuzz clean

all: build

# Three sets of packages: what building and running need, what making the .deb adds, and what
# the tests add (the install script's "run", "package" and "test").
deps-run:
	@./scripts/install-deps.sh run

deps-package:
	@./scripts/install-deps.sh package

deps:
	@./scripts/install-deps.sh test

# A build folder made by `make run` has no tests; `make test` turns them on in the same folder.
configure-run: deps-run
	@test -f $(BUILD_DIR)/CMakeCache.txt || cmake -S . -B $(BUILD_DIR) -G Ninja \
		-DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKELM_TESTS=OFF >/dev/null
	@cmake -S . -B $(BUILD_DIR) -DKELM_HARDEN=ON >/dev/null

configure: deps
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DKELM_TESTS=ON \
		-DKELM_HARDEN=ON >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

programs: configure-run
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS)

run: programs
	@$(BUILD_DIR)/cli/kelm

# The .deb of the optimised, hardened build (Debian's own -O2 -g, stripped), in build/package.
package: deps-package configure-run
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target $(PROGRAMS) kelm_docs
	@cd $(BUILD_DIR) && cpack -B package

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/bench/kelm_bench

screenshots: configure-run
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target kelm_screenshots
	@$(BUILD_DIR)/cli/kelm_screenshots $(BUILD_DIR)/screenshots

configure-asan: deps
	@cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
		-DKELM_SANITIZE=ON -DKELM_FUZZ=ON >/dev/null

sanitize: configure-asan
	@$(SANITIZER_ENV) cmake --build $(ASAN_DIR) -j $(JOBS)
	@$(SANITIZER_ENV) ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

fuzz: configure-asan
	@$(SANITIZER_ENV) cmake --build $(ASAN_DIR) -j $(JOBS) --target fuzz_project_file fuzz_data_source fuzz_serial_list fuzz_zpl_text
	@$(SANITIZER_ENV) ./scripts/run-fuzz.sh $(ASAN_DIR) $(FUZZ_RUNS)

clean:
	@rm -rf $(BUILD_DIR) $(ASAN_DIR)
