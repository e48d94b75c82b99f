#!/usr/bin/env bash
# The README's layout follows the CMake files: its folders are the top CMakeLists.txt's
# layers (and dist, tests, bench), and its library list names every library the product's
# folders build, and no other.
# Usage: readme_layout_test.sh SOURCE_DIR
set -euo pipefail
SRC="$(realpath "$1")"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The layout block: from "## Layout" to the end of its first fenced block.
folders_readme=$(awk '/^## Layout/ {on = 1} on && /^```/ {n++; next} on && n == 1 {print $1}' \
                   "$SRC/README.md" | grep '/$' | tr -d '/' | sort)
folders_cmake=$( { sed -n 's/^add_subdirectory(\([a-z]*\))$/\1/p;
                         s/^  add_subdirectory(\([a-z]*\))$/\1/p' "$SRC/CMakeLists.txt"; } | sort)
[[ "$folders_readme" == "$folders_cmake" ]] ||
  fail "the README's folders ($(echo $folders_readme)) are not the CMake folders ($(echo $folders_cmake))"

# The library list: each line "- `orvel_...`" after "What each library may link".
libs_readme=$(awk '/^What each library may link/ {on = 1} on && /^(- |  )/ {print} on && /^$/ && seen++ > 0 {exit}' \
                "$SRC/README.md" | grep -o '`orvel_[a-z0-9_]*`' | tr -d '`' | sort -u)
product=()
while read -r f; do
  [[ $f == */tests/* || $f == */bench/* || $f == */dist/* || $f == */build* ]] && continue
  product+=("$f")
done < <(find "$SRC" -path "$SRC/build*" -prune -o \( -name CMakeLists.txt -o -name '*.cmake' \) -print)
libs_cmake=$(grep -ho 'add_library(orvel_[a-z0-9_]* STATIC' "${product[@]}" |
               sed 's/add_library(\(.*\) STATIC/\1/' | sort -u)
[[ "$libs_readme" == "$libs_cmake" ]] ||
  fail "the README's libraries differ from the CMake files':
$(diff <(echo "$libs_readme") <(echo "$libs_cmake") | grep '^[<>]' || true)"
echo "README layout OK"
