#!/usr/bin/env bash
# fuzz-run.sh BUILD SECONDS: runs every fuzzer of a fuzz build for SECONDS
# each. The fuzzers and their seed corpora are read from the build's corpus
# replay tests (`<fuzzer>_corpus`); libFuzzer writes new inputs into the
# first folder it is given, so each gets a scratch folder below
# BUILD/corpus/ and the seeds only to read. Exits non-zero when a fuzzer
# found a crash (its reproducer is in the folder it was run from: BUILD).
set -eu
build=$1
seconds=$2
cd "$build"
status=0
while IFS=$'\t' read -r name exe seeds; do
  scratch="corpus/$name"
  mkdir -p "$scratch"
  echo "== $name for ${seconds}s (corpus $build/$scratch, seeds $seeds)"
  if ! "$exe" -max_total_time="$seconds" -print_final_stats=1 "$scratch" "$seeds"; then
    echo "== $name FAILED"
    status=1
  fi
done < <(ctest --show-only=json-v1 | python3 -c '
import json, sys
for test in json.load(sys.stdin)["tests"]:
    name, command = test["name"], test.get("command", [])
    if name.endswith("_corpus") and len(command) >= 2:
        print("\t".join([name[:-len("_corpus")], command[0], command[-1]]))
')
exit $status
