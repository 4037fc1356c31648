#!/usr/bin/env bash
# check-format.sh: every C++ file under src/, tests/, bench/ and fuzz/ is formatted as
# .clang-format says; the files that are not are listed with what would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' | sort)
clang-format --dry-run -Werror "${files[@]}"
