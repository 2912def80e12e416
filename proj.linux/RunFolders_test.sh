#!/bin/sh
# The desktop host, the scenario runner and the sweep, run from a scratch
# folder with their folders and logs named there, write only there: the
# checkout (sources and the build tree that runs the test, but for ctest's
# own Testing/ folder) is left as it was.
#   RunFolders_test.sh <game-linux> <flow_scenario> <flow_sweep> <checkout> <build tree>
set -eu
host=$1 scenario=$2 sweep=$3 checkout=$4 build=$5
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cd "$scratch"
touch stamp
fail() { echo "FAILED: $*"; exit 1; }

printf 'start\nstep 30\npicture first\n' >short.flow
printf 'start\nuntil screen 424242 within 1\n' >stuck.flow

# The host with its pictures folder named: its data and log go beside it.
"$host" --scenario short.flow --screens host >host.out 2>&1 || fail "the host's road: $(tail -5 host.out)"
[ -f host/steps.tsv ] || fail "no steps file in host/"
[ -f host/game.log ] || fail "no log beside the host's pictures"
[ -d host/data ] || fail "no data folder beside the host's pictures"
ls host/*-*.png >/dev/null 2>&1 || fail "no picture of a screen in host/"
[ -f host/first.png ] || fail "the picture step's picture is not in host/"

# The runner: a picture step's picture where --screens says, the log where
# --log says; a failure's picture beside its tree when only the tree folder
# is named.
"$scenario" --screens pictures --log logs/run.log short.flow >scenario.out 2>&1 || fail "$(tail -5 scenario.out)"
[ -f pictures/first.png ] || fail "the picture step's picture is not in pictures/"
[ -s logs/run.log ] || fail "the engine's log is not in logs/run.log"
if "$scenario" stuck.flow trees >stuck.out 2>&1; then fail "a stuck scenario passed"; fi
[ -f trees/stuck-failed.png ] || fail "no failure picture in trees/: $(ls trees 2>&1)"

# The sweep paints its row into the folder it is given.
"$sweep" --screens sweep --log sweep/game.log Logo sweep >sweep.out 2>&1 || fail "$(tail -5 sweep.out)"
[ -f sweep/steps.tsv ] || fail "no steps file in sweep/"
ls sweep/*-*.png >/dev/null 2>&1 || fail "no picture in sweep/"

# The checkout's build trees are other builds' (one may be building now):
# only this one's is looked at. Its .git is shared with the checkout's
# worktrees, whose commits land there meanwhile.
touched=$( (find "$checkout" \( -path "$checkout/build" -o -path "$checkout/.git" \) -prune -o -newer stamp -print
  find "$build" -path "$build/Testing" -prune -o -newer stamp -print) 2>/dev/null | head -20)
[ -z "$touched" ] || fail "the runs wrote into the checkout or its build:
$touched"
echo "the runs wrote only below $scratch"
