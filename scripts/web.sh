#!/usr/bin/env bash
# Builds the browser edition (installing what it needs) and serves it on
# http://127.0.0.1:PORT/ until Ctrl+C. --port N picks the port (default
# 8080; 0 takes any free one). The folder it serves, build-web/site, holds
# static files only: any web server can publish it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
port=8080
while (($# > 0)); do
  case "$1" in
    --port)
      port="${2:?web.sh: --port needs a number}"
      shift 2
      ;;
    --port=*)
      port="${1#--port=}"
      shift
      ;;
    -h | --help)
      echo "usage: scripts/web.sh [--port N]"
      exit 0
      ;;
    *)
      echo "web.sh: unknown option '$1' (usage: scripts/web.sh [--port N])" >&2
      exit 2
      ;;
  esac
done
[[ "$port" =~ ^[0-9]+$ ]] && ((port <= 65535)) || {
  echo "web.sh: --port takes a number from 0 to 65535, not '$port'" >&2
  exit 2
}
"$root/scripts/build.sh" web
exec node "$root/scripts/lib/serve_static.mjs" "$root/build-web/site" "$port"
