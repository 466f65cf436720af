#!/usr/bin/env bash
# Builds both programs and installs them for this user only, without root:
# into ~/.local (or the prefix given), with their manual pages, desktop
# entry and icons. Debian puts ~/.local/bin on PATH at login once it exists.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/stages.sh"
prefix="${1:-$HOME/.local}"
"$root/scripts/build.sh" desktop
stage "building both programs" build cmake --build "$root/build" --parallel "$(nproc)"
stage "installing into $prefix" install cmake --install "$root/build" --prefix "$prefix"
case ":$PATH:" in
  *":$prefix/bin:"*) echo "vellamir: vellamir and vellamir-batch are on your PATH" >&2 ;;
  *) echo "vellamir: $prefix/bin is not on your PATH yet: log in again, or run: export PATH=\"$prefix/bin:\$PATH\"" >&2 ;;
esac
