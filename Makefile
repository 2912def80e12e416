# The two everyday commands: `make run` and `make test`; `make bench` for the
# benchmarks. Each installs what is missing, configures and builds first.
# The README lists every target.
JOBS ?= $(shell nproc)
TEST_TIMEOUT ?= 120
# `make test T=<regex>`: only the sanitizer build's tests matching it.
T ?=
# WERROR=1: warnings in the project's own code are errors (CI).
WERROR ?=
CONFIGURE_FLAGS = -DGAME_WERROR=$(if $(WERROR),ON,OFF)
FUZZ_SECONDS ?= 60

.PHONY: all deps build run test tsan bench screens debug asan fuzz fuzz-run fuzzers format format-check clean

all: build

deps:
	@scripts/install-deps.sh

# Tests run in the address+undefined sanitizer build.
# The compile database of that build is linked at the root for editors.
build: deps
	@cmake --preset asan $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ln -sfn build/asan/compile_commands.json compile_commands.json

ifneq ($(T),)
test: build
	cd build/asan && ctest --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS) -R '$(T)'
else
test: build tsan
	cd build/asan && ctest --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS)
	cd build/tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/scripts/tsan-suppressions.txt" \
	  ctest --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS) -R '$(TSAN_TESTS)'
endif

# The tests that run threads of their own or of the code under test (table
# thread, loaders, layout cache, file utilities, asynchronous textures, the
# directory probe, the resource update, funnel reports from other threads),
# again under the thread sanitizer; only the three test programs holding
# them are built. The JNI tests stay out: the JVM's own threads and signals
# do not run under the sanitizer.
TSAN_TARGETS = engine_tests ui_tests core_tests
TSAN_TESTS = ^(TableThread|GlobalTableLoadTest|NetTickTest|MultiThreadLoader|PreloadTest|DirectoryProbe|ResourceManagerTest|LayoutDocumentCache)\.|^GlobalTest\.AFunnelReportFromAnotherThread|^FileUtilsTest\.SafeFromSeveralThreads|^SpriteTest\.AsyncTexture

tsan: deps
	@cmake --preset tsan $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset tsan -j $(JOBS) --target $(TSAN_TARGETS)

run: deps
	@cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset release -j $(JOBS) --target game-linux
	build/release/proj.linux/game-linux

# Every scenario played by the desktop host, and every row of the touch
# sweep, into a folder of its own (with its own user data and log), then one
# picture per screen and per panel class (what the player sees on top)
# gathered into build/screens/ with its index page, grouped by area. The
# scenarios come first: a screen keeps the picture of the first run that
# reached it. A run that fails is reported and listed in the index; the
# others still run.
SCENARIOS := $(sort $(wildcard proj.linux/scenarios/*.flow))
SCREEN_RUNS = build/screens/runs
screens: deps
	@cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset release -j $(JOBS) --target game-linux screen-gallery flow_sweep
	@rm -rf build/screens && mkdir -p $(SCREEN_RUNS)
	@printf '%s\n' $(basename $(notdir $(SCENARIOS))) | xargs -P $(JOBS) -I{} sh -c \
	  'build/release/proj.linux/game-linux --scenario proj.linux/scenarios/{}.flow --screens $(SCREEN_RUNS)/{} \
	    --data $(SCREEN_RUNS)/{}/data --log $(SCREEN_RUNS)/{}/game.log >$(SCREEN_RUNS)/{}.log 2>&1 \
	    || echo "{}: failed ($(SCREEN_RUNS)/{}.log)"'
	@build/release/proj.linux/flow_sweep --list | xargs -P $(JOBS) -I{} sh -c \
	  'build/release/proj.linux/flow_sweep --screens $(SCREEN_RUNS)/sweep-{} --log $(SCREEN_RUNS)/sweep-{}/game.log \
	    {} $(SCREEN_RUNS)/sweep-{} >$(SCREEN_RUNS)/sweep-{}.log 2>&1 \
	    || echo "Sweep/{}: differs from its table row ($(SCREEN_RUNS)/sweep-{}.log)"'
	@build/release/proj.linux/screen-gallery --sources Classes build/screens \
	  $(addprefix $(SCREEN_RUNS)/,$(basename $(notdir $(SCENARIOS)))) \
	  $$(build/release/proj.linux/flow_sweep --list | sed 's|^|$(SCREEN_RUNS)/sweep-|')

# Each program ends with its "RATIO ..." lines (the measurement against the
# baseline it names, and whether its goal is met); they are gathered again
# after the last program, where the programs' own output cannot bury them.
bench: deps
	@cmake --preset release $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@{ cmake --build --preset release --target run_benchmarks; echo $$? > build/release/bench.status; } 2>&1 \
	  | tee build/release/bench.log
	@echo "== benchmark ratios against their goals (build/release/bench.log) =="
	@grep -a '^RATIO ' build/release/bench.log || echo "no ratio lines"
	@exit $$(cat build/release/bench.status)

debug: deps
	@cmake --preset debug $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Fuzzers with clang's libFuzzer; run one by hand with a scratch folder first
# (libFuzzer writes new inputs into the first folder it is given), e.g.
#   mkdir -p /tmp/corpus && build/fuzz/devserver/receive_fuzz -max_total_time=60 /tmp/corpus devserver/fuzz_corpus
fuzz:
	@FUZZ=1 scripts/install-deps.sh
	@cmake --preset fuzz $(CONFIGURE_FLAGS) >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

# Every fuzzer for FUZZ_SECONDS on a scratch corpus of its own, seeded from
# its corpus in the source tree.
fuzz-run: fuzz
	@scripts/fuzz-run.sh build/fuzz $(FUZZ_SECONDS)

# The fuzz targets alone, built and not run: .ci/run does this after the
# tests, so a change that breaks clang's build of the fuzzers shows at once.
fuzzers:
	@FUZZ=1 scripts/install-deps.sh
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzzers

# The C++ files in the one format of .clang-format; format-check only lists
# the files that differ and fails (.ci/run runs it).
format:
	@FORMAT=1 scripts/install-deps.sh
	@scripts/format.sh

format-check:
	@FORMAT=1 scripts/install-deps.sh
	@scripts/format.sh check

clean:
	rm -rf build
