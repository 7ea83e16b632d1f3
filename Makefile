# Floorguard: `make run` plays the game, `make test` builds and runs every test.
# Both install any missing Debian packages first (tools/install-deps.sh).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD ?= build
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")
ARGS ?=
FUZZ_TARGETS ?= fuzz_refdata fuzz_prefab fuzz_scene fuzz_atlas fuzz_balance fuzz_sdk_settings fuzz_stored_texts fuzz_script

.PHONY: all deps build run test reliability bench pacing debug asan asan-test fuzz clean

all: build

deps:
	@./tools/install-deps.sh

$(BUILD)/CMakeCache.txt: | deps
	cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# The game: a window where a display exists, the headless demo otherwise.
run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	  ./$(BUILD)/app/floorguard $(ARGS); \
	else \
	  echo "No display found: running the headless demo (floorguard --headless --seconds 300)"; \
	  ./$(BUILD)/app/floorguard --headless --seconds 300 $(ARGS); \
	fi

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 600

# The reliability suite: KILLS SIGKILLs at random moments of play (default 200), the store's cases
# (damaged, foreign, full disk, read-only, a second game) and every broken-content case.
KILLS ?= 200
reliability: build
	python3 tools/reliability.py --game $(BUILD)/app/floorguard --kills $(KILLS) --content all \
	  --work $(BUILD)/reliability-tmp --jobs 4

bench: build
	@mkdir -p $(BUILD)/bench
	@for b in $$(ls $(BUILD)/bench | grep -E '^bench_[A-Za-z0-9_]+$$'); do \
	  echo "== $$b"; \
	  ./$(BUILD)/bench/$$b --benchmark_out=$(BUILD)/bench/$$b.json --benchmark_out_format=json || exit 1; \
	done

# The pacing of every archetype: tables, JSON and charts in $(BUILD)/pacing (PACING_HOURS of play).
PACING_HOURS ?= 24
PACING_BOTS := steady prestige idle
pacing: build
	@mkdir -p $(BUILD)/pacing
	@pids=""; for b in $(PACING_BOTS); do \
	  ./$(BUILD)/app/floorguard-sim --bot $$b --hours $(PACING_HOURS) --details --quiet \
	    --json $(BUILD)/pacing/$$b.json --plot $(BUILD)/pacing/$$b.png > $(BUILD)/pacing/$$b.txt & pids="$$pids $$!"; \
	done; fail=0; for p in $$pids; do wait $$p || fail=1; done; exit $$fail
	@./$(BUILD)/app/floorguard-sim $(foreach b,$(PACING_BOTS),--from $(BUILD)/pacing/$(b).json) --plot $(BUILD)/pacing/pacing.png
	@./$(BUILD)/app/floorguard-sim $(foreach b,$(PACING_BOTS),--from $(BUILD)/pacing/$(b).json) --plot-hours 1 \
	  --plot $(BUILD)/pacing/pacing-first-hour.png
	@for b in $(PACING_BOTS); do echo "== $$b"; cat $(BUILD)/pacing/$$b.txt; echo; done
	@echo "Tables, JSON and charts in $(BUILD)/pacing/"

debug: deps
	cmake -S . -B build-debug $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-debug -j $(JOBS)

# ASan + UBSan build and test run.
asan: deps
	cmake -S . -B build-asan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Asan
	cmake --build build-asan -j $(JOBS)

asan-test: asan
	ctest --test-dir build-asan --output-on-failure -j $(JOBS) --timeout 900

# The libFuzzer targets (needs clang; installed on demand), each for FUZZ_SECONDS (default 60),
# FUZZ_PARALLEL at a time (default 1); FUZZ_TARGETS picks some.
fuzz: deps
	@command -v clang++ >/dev/null 2>&1 || (apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq clang)
	CXX=clang++ cmake -S . -B build-fuzz $(CMAKE_GEN) -DFG_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	./tools/run-fuzz.sh $(FUZZ_TARGETS)

clean:
	rm -rf $(BUILD) build-debug build-asan build-fuzz
