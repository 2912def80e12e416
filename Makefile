# The two everyday commands: `make run` and `make test`; `make bench` for the
# benchmarks. Each installs what is missing, configures and builds first.
JOBS ?= $(shell nproc)
TEST_TIMEOUT ?= 120

.PHONY: all deps build run test bench debug asan fuzz clean

all: build

deps:
	@scripts/install-deps.sh

# Tests run in the address+undefined sanitizer build.
build: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

test: build
	cd build/asan && ctest --output-on-failure --no-tests=error --timeout $(TEST_TIMEOUT) -j $(JOBS)

run: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target game-linux
	build/release/proj.linux/game-linux

bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)
	@cmake --build --preset release --target run_benchmarks

debug: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

# Fuzzers with clang's libFuzzer; run one by hand with a scratch folder first
# (libFuzzer writes new inputs into the first folder it is given), e.g.
#   mkdir -p /tmp/corpus && build/fuzz/devserver/receive_fuzz -max_total_time=60 /tmp/corpus devserver/fuzz_corpus
fuzz:
	@FUZZ=1 scripts/install-deps.sh
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)

clean:
	rm -rf build
