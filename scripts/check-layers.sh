#!/usr/bin/env bash
# Fails when an include goes against the one direction of the libraries:
# the toolkit (Classes/ui) below the core (Classes/core) below the areas
# (login, battle, campaign, pets, items, social, activities), and no area
# including another. Headers are matched by file name, so the check does not
# depend on include paths; each violation is listed as "file: header (area)".
set -eu
cd "$(dirname "$0")/.."

areas=(login battle campaign pets items social activities)
declare -A owner rank
rank[ui]=1
rank[core]=2
for a in "${areas[@]}"; do rank[$a]=3; done

# Which folder each header belongs to; a name found in two folders is left
# out (it could be either), so the check never reports a guess.
for d in ui core "${areas[@]}"; do
  while IFS= read -r h; do
    b=${h##*/}
    if [ -n "${owner[$b]:-}" ] && [ "${owner[$b]}" != "$d" ]; then owner[$b]=ambiguous; else owner[$b]=$d; fi
  done < <(git ls-files -- "Classes/$d/*.h")
done

bad=0
for d in ui core "${areas[@]}"; do
  while IFS= read -r f; do
    while IFS= read -r inc; do
      o=${owner[${inc##*/}]:-}
      [ -z "$o" ] || [ "$o" = ambiguous ] || [ "$o" = "$d" ] && continue
      # Down the ladder is the allowed direction.
      [ "${rank[$o]}" -lt "${rank[$d]}" ] && continue
      echo "$f: ${inc} ($o)"
      bad=1
    done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$f")
  done < <(git ls-files -- "Classes/$d/*.h" "Classes/$d/*.cpp")
done
if [ $bad -ne 0 ]; then
  echo "includes against the direction of the libraries (ui -> core -> areas; no area includes another)" >&2
  exit 1
fi
