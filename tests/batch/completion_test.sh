#!/usr/bin/env bash
# The bash completion offers exactly the options that --help lists (which
# the option table writes), for the runner and for merge, and --vary offers
# exactly the settings that head the experiment CSV.
set -euo pipefail
batch="$1"
completion="$(dirname "$0")/../../packaging/completion/vellamir-batch"
fail() { echo "completion test: $*" >&2; exit 1; }
compopt() { :; }  # only defined while bash completes
source "$completion"

complete_words() {  # the words of a command line, the last one being completed
  COMP_WORDS=("$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  _vellamir_batch
  printf '%s\n' "${COMPREPLY[@]}" | sort
}
listed() { grep -oE '^  --[a-z-]+' | tr -d ' ' | sort -u; }

diff <(complete_words vellamir-batch --) <("$batch" --help | listed) ||
  fail "the options offered differ from --help (< offered, > listed)"
diff <(complete_words vellamir-batch merge --) <("$batch" merge --help | listed) ||
  fail "merge's options offered differ from merge --help"
settings="$("$batch" --seed 1 --runs 1 --steps 0 | head -n 1 | sed 's/,run,.*//' | tr ',' '\n' | tr '_' '-' | sed 's/$/=/' |
  sort)"
diff <(complete_words vellamir-batch --vary '') <(echo "$settings") || fail "--vary offers other names than the settings"
echo "completion test: passed"
