#!/usr/bin/env bash
# Formats our C++ sources with .clang-format; third_party/ and data/ are never touched.
# --check changes nothing: it lists the files whose formatting differs and then fails.
set -euo pipefail
cd "$(dirname "$0")/.."
clang_format="${CLANG_FORMAT:-clang-format}"
mapfile -d '' files < <(find core gui cli apps tests bench tools -type f \
  \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)

if [[ "${1:-}" == "--check" ]]; then
  differ=()
  for file in "${files[@]}"; do
    "$clang_format" --style=file "$file" | cmp -s - "$file" || differ+=("$file")
  done
  if ((${#differ[@]})); then
    printf '%s\n' "${differ[@]}"
    echo "${#differ[@]} files differ from .clang-format; scripts/format.sh formats them" >&2
    exit 1
  fi
  exit 0
fi
printf '%s\0' "${files[@]}" | xargs -0 -n 50 "$clang_format" --style=file -i
