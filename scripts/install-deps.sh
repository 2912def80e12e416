#!/usr/bin/env bash
# Installs the Debian packages the build needs, and nothing when they are all
# present: the dpkg check is quick, so every make target runs this first.
set -eu

packages=(
  g++ make cmake ninja-build pkg-config
  libprotobuf-dev protobuf-compiler libprotoc-dev
  libzmq3-dev cppzmq-dev
  libpugixml-dev libcsv-dev libcurl4-openssl-dev zlib1g-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  openjdk-17-jdk-headless
  libcairo2-dev fonts-wqy-microhei
)
# Extra packages for the fuzzing preset, asked for with FUZZ=1 (python3 reads
# the fuzzers out of the build's test list for make fuzz-run).
if [ "${FUZZ:-0}" = 1 ]; then packages+=(clang libclang-rt-14-dev python3); fi
# The formatter, asked for with FORMAT=1 (make format, make format-check).
if [ "${FORMAT:-0}" = 1 ]; then packages+=(clang-format); fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
