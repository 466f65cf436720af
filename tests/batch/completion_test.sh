#!/usr/bin/env bash
# The bash completion offers exactly the options that --help lists (which
# the option table writes), for the runner and for merge, --vary offers
# exactly the settings that head the experiment CSV and on/off for the
# boxes, files after the options that take one, and nothing after a value.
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

diff <(complete_words "$batch" --) <("$batch" --help | listed) ||
  fail "the options offered differ from --help (< offered, > listed)"
diff <(complete_words "$batch" merge --) <("$batch" merge --help | listed) ||
  fail "merge's options offered differ from merge --help"
settings="$("$batch" --seed 1 --runs 1 --steps 0 | head -n 1 | sed 's/,run,.*//' | tr ',' '\n' | tr '_' '-' | sed 's/$/=/' |
  sort)"
diff <(complete_words "$batch" --vary '') <(echo "$settings") || fail "--vary offers other names than the settings"
[[ "$(complete_words "$batch" --vary aging = o | tr '\n' ' ')" == "off off,on on on,off " ]] ||
  fail "--vary aging= does not offer on and off"
[[ -z "$(complete_words "$batch" --vary death = '')" ]] || fail "--vary death= offers words"
[[ -z "$(complete_words "$batch" --jobs '')" ]] || fail "--jobs offers words"
[[ "$(complete_words "$batch" --measure li | tr '\n' ' ')" == "like_pairs like_share " ]] ||
  fail "--measure offers other names than the measures"
[[ "$(complete_words "$batch" --measure births,dom | tr '\n' ' ')" == "births,domains1 births,domains2 " ]] ||
  fail "--measure does not complete the last name of a list"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
touch shard.csv
[[ "$(complete_words "$batch" --meta sh)" == shard.csv ]] || fail "--meta offers no file"
[[ "$(complete_words "$batch" merge sh)" == shard.csv ]] || fail "merge offers no shard file"
echo "completion test: passed"
