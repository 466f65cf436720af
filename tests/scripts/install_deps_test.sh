#!/usr/bin/env bash
# install-deps.sh against a stand-in package manager: which packages count
# as installed (also while their triggers are pending, and per architecture),
# what is asked for, and how: through sudo with the non-interactive front end
# passed on, waiting for a busy package manager instead of failing.
set -euo pipefail
script="$(cd "$(dirname "$0")/../.." && pwd)/scripts/install-deps.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
export STUB_STATUS="$work/status" STUB_LOG="$work/log"

stub() { printf '#!/usr/bin/env bash\n%s\n' "$2" >"$work/bin/$1"; chmod +x "$work/bin/$1"; }
stub id 'echo 1000'
stub sudo 'echo "sudo $*" >>"$STUB_LOG"; exec "$@"'
stub apt-get 'echo "apt-get DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-} $*" >>"$STUB_LOG"'
stub dpkg 'case "$1" in --print-architecture) echo amd64 ;; --print-foreign-architectures) echo arm64 ;; esac'
# The status file holds "package[:arch] status" lines; unlisted: not installed.
stub dpkg-query 'name="${@: -1}"; found=0
while read -r pkg status; do
  if [[ "$pkg" == "$name" || "$pkg" == "$name:"* ]]; then echo "$pkg $status"; found=1; fi
done <"$STUB_STATUS"; ((found)) || exit 1'

fail() { echo "install-deps test: $*" >&2; cat "$STUB_LOG" >&2 2>/dev/null; exit 1; }
run() {  # groups... ; status file from stdin
  cat >"$STUB_STATUS"
  : >"$STUB_LOG"
  PATH="$work/bin:$PATH" "$script" "$@" >"$work/out" 2>&1 || fail "exit status $? for $*: $(cat "$work/out")"
}
all_installed() {
  for p in g++ cmake make pkg-config qt6-base-dev libgl-dev nlohmann-json3-dev fonts-wine libstb-dev; do echo "$p installed"; done
}

# Installed, or installed with triggers pending or awaited: nothing to do.
{ all_installed | grep -v '^fonts-wine '; echo "fonts-wine:amd64 triggers-pending"; } | run desktop
[[ ! -s "$STUB_LOG" ]] || fail "installed packages were installed again"

# Only the arm64 library is there, and one package is half configured.
{ all_installed | grep -vE '^(cmake|qt6-base-dev) '; echo "cmake half-configured"; echo "qt6-base-dev:arm64 installed"; } |
  run desktop
grep -q '^apt-get .* install .*cmake qt6-base-dev$' "$STUB_LOG" || fail "did not install cmake and qt6-base-dev"
grep -q '^sudo env DEBIAN_FRONTEND=noninteractive apt-get' "$STUB_LOG" || fail "sudo drops the front end"
grep -q '^apt-get DEBIAN_FRONTEND=noninteractive .*-o DPkg::Lock::Timeout=' "$STUB_LOG" ||
  fail "does not wait for a busy package manager"

# The desktop asks for no test tool; the tests do.
all_installed | run desktop
[[ ! -s "$STUB_LOG" ]] || fail "the desktop group installed more"
all_installed | run test
grep -q 'install .*libgtest-dev' "$STUB_LOG" || fail "the test group lacks libgtest-dev"
! grep -q 'slurm' "$STUB_LOG" || fail "the test group brings the scheduler"
echo "install-deps test: passed"
