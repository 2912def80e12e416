#!/usr/bin/env bash
# Formats the project's C++ files with .clang-format (`format.sh`), or only
# checks them and lists the ones that differ (`format.sh check`). Only files
# git tracks are touched: build folders and generated code are left alone.
set -eu
cd "$(dirname "$0")/.."
mode=${1:-format}
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(git ls-files -z -- '*.h' '*.hpp' '*.cpp' '*.cc')
[ ${#files[@]} -eq 0 ] && exit 0
if [ "$mode" = check ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format --style=file "$f" | cmp -s - "$f" || bad+=("$f")
  done
  if [ ${#bad[@]} -ne 0 ]; then
    echo "not formatted (run make format):" >&2
    printf '  %s\n' "${bad[@]}" >&2
    exit 1
  fi
else
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format --style=file -i
fi
