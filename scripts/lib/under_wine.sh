#!/usr/bin/env bash
# Runs a Windows program under Wine, as the Windows build's tests do. A
# program that Wine never started (it failed with nothing of its own on
# standard output or standard error, at most Wine's own "wine..." lines, as
# when a new process meets a wineserver that is shutting down) is tried once
# more, and that is said on standard error. A program that printed anything
# of its own is never repeated: its failure stands.
set -u
out="$(mktemp)"
err="$(mktemp)"
trap 'rm -f "$out" "$err"' EXIT
wine "$@" >"$out" 2>"$err"
status=$?
if ((status != 0)) && [[ ! -s "$out" ]] && ! grep -qv '^wine' "$err"; then
  printf 'vellamir: %s failed under Wine without a word of its own (status %d%s); trying it once more\n' \
    "$1" "$status" "$([[ -s "$err" ]] && printf ', Wine said: %s' "$(tr '\n' ' ' <"$err")")" >&2
  wine "$@" >"$out" 2>"$err"
  status=$?
fi
cat "$out"
cat "$err" >&2
exit "$status"
