#!/usr/bin/env bash
# Installs what the desktop program needs, builds it and starts it.
# Arguments go to the program (see --help).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh" desktop
exec "$root/build/src/app/vellamir" "$@"
