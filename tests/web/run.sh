#!/usr/bin/env bash
# The browser edition's end-to-end tests: node --test over tests/web, with
# the built site and the batch runner to compare with. Exits 77 (skipped)
# and says why when something they need is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
site="${1:?usage: run.sh SITE_FOLDER BATCH_BINARY}"
batch="${2:?usage: run.sh SITE_FOLDER BATCH_BINARY}"
skip() {
  echo "skipped: web_edition $1"
  exit 77
}
[[ -f "$site/index.html" && -f "$site/vellamir.wasm" ]] || skip "needs the browser edition built (./scripts/build.sh web)"
command -v chromium >/dev/null || skip "needs Chromium (./scripts/install-deps.sh web-test)"
[[ -d "$here/node_modules/puppeteer-core" ]] || skip "needs its driver (./scripts/build.sh all installs it)"
export VELLAMIR_SITE="$(realpath "$site")" VELLAMIR_BATCH="$(realpath "$batch")"
cd "$here"
exec node --test --test-concurrency=1 --test-reporter=spec ./*.test.mjs
