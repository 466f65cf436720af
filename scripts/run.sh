#!/usr/bin/env bash
# Builds Vellamir and starts the desktop program. Arguments go to the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
exec "$root/build/src/app/vellamir" "$@"
