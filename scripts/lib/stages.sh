# Sourced by the scripts: each stage of a long job prints one line, keeps its
# whole output in a log under build/logs/, and shows the end of that log
# when it fails.
vellamir_logs="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/build/logs"

# stage "what is done" LOG_NAME COMMAND... : runs COMMAND with its output in
# build/logs/LOG_NAME.log. A compiler's progress ("[ 42%]") is shown in place
# on a terminal.
stage() {
  local what="$1" log="$vellamir_logs/$2.log"
  shift 2
  mkdir -p "$vellamir_logs"
  local start=$SECONDS status=0 line_start=''
  if [[ -t 2 ]]; then
    line_start=$'\r'
    printf 'vellamir: %s ...' "$what" >&2
    "$@" 2>&1 | tee "$log" | while IFS= read -r line; do
      [[ "$line" =~ ^\[\ *([0-9]+)%\] ]] && printf '\rvellamir: %s ... %s%%' "$what" "${BASH_REMATCH[1]}" >&2
    done
    status=${PIPESTATUS[0]}
  else
    "$@" >"$log" 2>&1 || status=$?
  fi
  if ((status != 0)); then
    printf '%svellamir: %s failed (exit status %d); the end of %s:\n' "$line_start" "$what" "$status" "$log" >&2
    tail -n 60 "$log" >&2
    return "$status"
  fi
  printf '%svellamir: %s ... done in %d s\n' "$line_start" "$what" $((SECONDS - start)) >&2
}
