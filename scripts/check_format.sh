#!/usr/bin/env bash
# Exit status 77 (a skip to ctest) when clang-format is not installed.
# Fails, naming each file, when a C++ source under src/, tests/, tools/, fuzz/ or bench/ is not
# as clang-format (with the root .clang-format) would write it. Fix with:
#   clang-format -i FILE...
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "clang-format is missing: bash scripts/deps.sh test installs it" >&2
  exit 77
fi
bad=()
while IFS= read -r -d '' f; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || bad+=("$f")
done < <(find src tests tools fuzz bench \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted (run clang-format -i on them):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "format: every C++ source is formatted"
