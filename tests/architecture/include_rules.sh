#!/usr/bin/env bash
# The libraries' arrows as docs/DESIGN.md draws them, checked on every
# include: a library includes only itself and the libraries below it; only
# src/app includes Qt, and only src/web includes emscripten. A new folder
# under src/ must be given its place here. Usage: include_rules.sh SRC_DIR
set -uo pipefail
src="${1:?usage: include_rules.sh SRC_DIR}"

# Each library and what it may include besides itself.
declare -A below=(
  [numeric]=""
  [platform]=""
  [core]="numeric"
  [chart]="numeric"
  [export]="core chart numeric"
  [experiment]="core chart export numeric"
  [session]="experiment core chart export numeric"
  [batch]="experiment core chart export platform numeric"
  [app]="session experiment core chart export platform numeric"
  [web]="session experiment core chart export numeric"
)

failures=0
fail() {
  echo "architecture: $*" >&2
  failures=$((failures + 1))
}

for folder in "$src"/*/; do
  library="$(basename "$folder")"
  if [[ ! -v below[$library] ]]; then
    fail "src/$library has no place in the libraries' order: add it to tests/architecture/include_rules.sh and docs/DESIGN.md"
    continue
  fi
  allowed=" $library ${below[$library]} "
  while IFS=: read -r file line include; do
    target="$(sed -E 's/^#include "([a-z_]+)\/.*/\1/' <<<"$include")"
    [[ "$allowed" == *" $target "* ]] || fail "${file#"$src"/}:$line includes $target, above $library: $include"
  done < <(grep -rnE '^#include "[a-z_]+/' "$folder" --include='*.h' --include='*.cpp')
  if [[ $library != app ]]; then
    while IFS=: read -r file line include; do
      fail "${file#"$src"/}:$line includes Qt outside src/app: $include"
    done < <(grep -rnE '^#include <(Q[A-Za-z]*|Qt[A-Za-z]*/)' "$folder" --include='*.h' --include='*.cpp')
  fi
  if [[ $library != web ]]; then
    while IFS=: read -r file line include; do
      fail "${file#"$src"/}:$line includes emscripten outside src/web: $include"
    done < <(grep -rnE '^#include <emscripten' "$folder" --include='*.h' --include='*.cpp')
  fi
done

if ((failures > 0)); then
  echo "architecture: $failures include(s) against the libraries' order" >&2
  exit 1
fi
echo "architecture: every include follows the libraries' order"
