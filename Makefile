# Set-up and everyday commands over CMake.
#   make play   install what is missing, build, start the game in a window
#   make test   install what is missing, build, run the whole test suite
BUILD_TYPE ?= RelWithDebInfo
BUILD_DIR  ?= build/release
ASAN_DIR   ?= build/asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

.PHONY: all deps build play test test-asan bench soak fuzz contact-sheet install clean

all: build

deps:
	@scripts/deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

play: build
	$(BUILD_DIR)/skyhop

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

$(ASAN_DIR)/CMakeCache.txt:
	cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=Debug -DSKYHOP_SANITIZE=ON $(CMAKE_FLAGS)

test-asan: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS)

# libFuzzer over the parsers of outside input; new finds go to build/fuzz/new-*,
# the kept corpus is fuzz/corpus.
FUZZ_DIR     ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := record input address
fuzz:
	@scripts/deps.sh --with-fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSKYHOP_FUZZ=ON -DSKYHOP_BUILD_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/new-$$t; \
	  echo "fuzzing $$t for $(FUZZ_SECONDS) s"; \
	  $(FUZZ_DIR)/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -artifact_prefix=$(FUZZ_DIR)/crash-$$t- \
	    $(FUZZ_DIR)/new-$$t fuzz/corpus/$$t || exit 1; \
	done

# The figures against the platform's limits (Google Benchmark); never part
# of the tests. BENCH_ARGS, e.g. --benchmark_filter=Heaviest.
BENCH_ARGS ?=
bench: build
	$(BUILD_DIR)/bench/skyhop_bench $(BENCH_ARGS)

# The long soak under AddressSanitizer and UBSan: SOAK_FLIGHTS random-finger
# flights over SOAK_SHARDS processes, then KILL_RUNS kills of the running game.
SOAK_FLIGHTS ?= 10000
SOAK_SHARDS  ?= $(JOBS)
KILL_RUNS    ?= 200
SOAK_ENV     := ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 SDL_AUDIODRIVER=dummy
soak: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS) --target skyhop_soak_tests skyhop
	seq 1 $(SOAK_SHARDS) | xargs -P $(SOAK_SHARDS) -I{} env $(SOAK_ENV) SKYHOP_SOAK_SEED={} \
	  SKYHOP_SOAK_FLIGHTS=$$(( ($(SOAK_FLIGHTS) + $(SOAK_SHARDS) - 1) / $(SOAK_SHARDS) )) \
	  $(ASAN_DIR)/tests/skyhop/soak/skyhop_soak_tests --gtest_brief=1 --gtest_filter=Soak.Every*
	env $(SOAK_ENV) SKYHOP_KILL_RUNS=$(KILL_RUNS) SKYHOP_SOAK_RESETS=1000 \
	  $(ASAN_DIR)/tests/skyhop/soak/skyhop_soak_tests --gtest_brief=1 --gtest_filter=KilledGame.*:Soak.Memory*

contact-sheet: build
	cmake --build $(BUILD_DIR) --target contact_sheet

install: build
	cmake --install $(BUILD_DIR) --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf build
