#!/usr/bin/env bash
# Checks that every C++ source of the tree is laid out as .clang-format says
# (the "formato" test). Prints the files that are not and exits 1; fix them
# with clang-format -i.
set -euo pipefail
cd "$(dirname "$0")/.."
FORMATADOR=${CLANG_FORMAT:-clang-format}
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t fontes < <(git ls-files -- '*.h' '*.cpp')
else
  mapfile -t fontes < <(find src tests bench tools fuzz -name '*.h' -o -name '*.cpp' | sort)
fi
mapfile -t fora < <("$FORMATADOR" --dry-run "${fontes[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
if [ ${#fora[@]} -gt 0 ]; then
  echo "Not laid out as .clang-format says (clang-format -i to fix):"
  printf '  %s\n' "${fora[@]}"
  exit 1
fi
echo "${#fontes[@]} sources laid out as .clang-format says."
