#!/usr/bin/env bash
# Lists the C++ files that differ from .clang-format; exits non-zero when there is one.
# Tables laid out by hand sit between "// clang-format off" and "// clang-format on".
set -uo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$ROOT" || exit 2
if ! command -v clang-format >/dev/null; then
  echo "check-format: clang-format is not installed" >&2
  exit 2
fi
differ=()
while IFS= read -r -d '' f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done < <(git ls-files -z -- '*.cpp' '*.h' 2>/dev/null ||
         find . \( -path './build*' -o -path ./.git \) -prune -o \( -name '*.cpp' -o -name '*.h' \) -print0)
if ((${#differ[@]})); then
  echo "check-format: these files differ from .clang-format (clang-format -i FILE mends them):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
