# The front door. CMake does the building: see CMakeLists.txt and CMakePresets.json.

JOBS ?= $(shell getconf _NPROCESSORS_ONLN)
FUZZ_SECONDS ?= 600
FUZZ_SEED ?= 0
MAKEFLAGS += --no-print-directory

BUILD_PACKAGES := g++ cmake libmd-dev libreadline-dev libxxhash-dev robin-map-dev
TEST_PACKAGES := $(BUILD_PACKAGES) libgtest-dev libgmock-dev valgrind
SOURCES = $(shell find src tests fuzz -name '*.cpp' -o -name '*.hpp')

require = @scripts/require-packages $(1)
configure = @cmake --preset $(1) --log-level=WARNING $(CMAKE_FLAGS) >/dev/null
compile = @cmake --build --preset $(1) --parallel $(JOBS)

.PHONY: all run test test-sanitize fuzz bench lint format clean
.NOTPARALLEL:

all:
	$(call require,$(BUILD_PACKAGES))
	$(call configure,release)
	$(call compile,release) --target zelk

run: all
	@build/zelk $(if $(FILE),"$$FILE")

test:
	$(call require,$(TEST_PACKAGES))
	$(call configure,release)
	$(call compile,release)
	ctest --preset release --parallel $(JOBS)

test-sanitize:
	$(call require,$(TEST_PACKAGES))
	$(call configure,sanitize)
	$(call compile,sanitize)
	ctest --preset sanitize --parallel $(JOBS)

fuzz:
	$(call require,$(BUILD_PACKAGES) clang libclang-rt-dev llvm)
	$(call configure,fuzz)
	$(call compile,fuzz)
	@fuzz/run build/fuzzing $(FUZZ_SECONDS) $(FUZZ_SEED)

bench: all
	$(call require,python3 lua5.4 hyperfine time)
	@python3 bench/run.py build/zelk

lint:
	$(call require,$(TEST_PACKAGES) clang-format clang-tidy)
	$(call configure,release)
	@clang-format --dry-run --Werror $(SOURCES)
	@find src -name '*.cpp' | xargs -P $(JOBS) -n 1 clang-tidy -p build --quiet

format:
	$(call require,clang-format)
	@clang-format -i $(SOURCES)

clean:
	rm -rf build
