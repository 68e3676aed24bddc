# Set-up and everyday commands over CMake. What each build is (its type,
# sanitizers, compilers) is said once, in the presets of CMakePresets.json;
# this file picks a preset and drives it.
#   make play      install what is missing, build the game and its data, start it in a window
#   make test      install what is missing, build everything, run the whole test suite
#   make install   the game stripped of its debug information, its data and desktop entry, under PREFIX
# BUILD_DIR (or ASAN_DIR, FUZZ_DIR) puts a build elsewhere, e.g. a second configuration:
#   make play CMAKE_FLAGS=-DSKYHOP_EDITION=full BUILD_DIR=build/full
BUILD_DIR  ?= build/release
ASAN_DIR   ?= build/asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=

# The program and the data it reads.
GAME_TARGETS := skyhop skyhop_art skyhop_sounds

.PHONY: all deps build game play test test-asan check-format format web serve-web test-web bench bench-web soak fuzz \
  contact-sheet install clean

all: build

# Fast when everything is there; installs what is missing (as root on Debian).
deps:
	@scripts/deps.sh

$(BUILD_DIR)/CMakeCache.txt:
	cmake --preset release -B $(BUILD_DIR) $(CMAKE_FLAGS)

build: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

game: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(GAME_TARGETS)

play: game
	$(BUILD_DIR)/skyhop

# A test that hangs fails after TEST_TIMEOUT seconds (the slowest, under the
# sanitizers, takes well under a minute) instead of holding up the run.
TEST_TIMEOUT ?= 300
test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

$(ASAN_DIR)/CMakeCache.txt:
	cmake --preset debug-asan -B $(ASAN_DIR) $(CMAKE_FLAGS)

test-asan: deps $(ASAN_DIR)/CMakeCache.txt
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir $(ASAN_DIR) --output-on-failure -j $(JOBS) --timeout $(TEST_TIMEOUT)

# The web edition: the game as wasm with its page in $(WEB_DIR)/site, for
# any static web server. The SDL libraries are built once for wasm from
# Debian's sources into $(WEB_LIBS); the art and sounds come from the native
# build. serve-web serves the folder on WEB_HOST:WEB_PORT (WEB_HOST=0.0.0.0
# opens it to the local network).
WEB_DIR  ?= build/web
WEB_LIBS ?= build/web-libs
WEB_HOST ?= 127.0.0.1
WEB_PORT ?= 8000
web: deps $(BUILD_DIR)/CMakeCache.txt
	@scripts/web-deps.sh
	cmake --build $(BUILD_DIR) -j $(JOBS) --target skyhop_art skyhop_sounds
	JOBS=$(JOBS) scripts/build-web-libs.sh $(WEB_LIBS)
	@test -f $(WEB_DIR)/CMakeCache.txt || NODE_PATH=/usr/share/nodejs cmake --preset web -B $(WEB_DIR) \
	  -DSKYHOP_WEB_PREFIX=$(abspath $(WEB_LIBS))/prefix -DSKYHOP_HOST_DATA=$(abspath $(BUILD_DIR))/data $(CMAKE_FLAGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS) --target skyhop_web
	@echo "web edition in $(WEB_DIR)/site"

serve-web: web
	@echo "Skyhop is served at http://$(WEB_HOST):$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server --bind $(WEB_HOST) --directory $(WEB_DIR)/site $(WEB_PORT)

# Headless Chromium plays the page (tests/web).
test-web: web
	/usr/bin/python3 tests/web/test_web.py $(WEB_DIR)/site

# The web edition's figures: download, first frame, frame times, heap.
bench-web: web
	/usr/bin/python3 bench/web_figures.py $(WEB_DIR)/site

# The C++ sources against .clang-format (CI checks it); `make format` mends them.
check-format:
	@scripts/check-format.sh

format:
	@scripts/check-format.sh --fix

# libFuzzer over the parsers of outside input; new finds go to build/fuzz/new-*,
# the kept corpus is fuzz/corpus.
FUZZ_DIR     ?= build/fuzz
FUZZ_SECONDS ?= 60
FUZZ_TARGETS := record input address atlas desktop recording png
fuzz:
	@scripts/deps.sh --with-fuzz
	cmake --preset fuzz -B $(FUZZ_DIR) $(CMAKE_FLAGS)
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
bench: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target skyhop_bench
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

contact-sheet: deps $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS) --target contact_sheet

install: game
	cmake --install $(BUILD_DIR) --strip --prefix $(or $(PREFIX),/usr/local)

clean:
	rm -rf build
