#!/usr/bin/env bash
# Installs the Debian packages that a job needs, and nothing that is already
# there. Safe to run any number of times. Each argument names a group:
#   desktop      build and run the desktop program (the default)
#   test         build everything and run the test suite
#   cluster      the Slurm test's scheduler (its daemons stay off until the test starts them)
#   package      build and check the Debian package
#   reliability  fuzzing with clang's libFuzzer, and valgrind
#   aarch64      the arm64 cross build and its tests under emulation
#   s390x        the big-endian s390x cross build and its tests under emulation
#   windows      the Windows build with MinGW-w64 and its tests under Wine
#   web          build the browser edition with emscripten
#   web-test     the browser edition's tests in Chromium, and their driver
#                from npm
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
source "$root/scripts/lib/stages.sh"

packages_of() {
  case "$1" in
    # the compiler, the libraries, a metric-compatible Tahoma for the
    # window's fixed layout and the plot's text, and the TrueType rasteriser
    # that draws that text (libstb-dev)
    desktop) echo g++ cmake make pkg-config qt6-base-dev libgl-dev nlohmann-json3-dev fonts-wine libstb-dev ;;
    # unit tests and benchmarks, the PNG encoder and decoder that the PNG
    # tests hold ours against (libstb-dev), the independent reference model
    # (python3), the check of the measures of form (numpy, scipy, Pillow),
    # the end-to-end test's virtual display, input and screenshots, GNU
    # parallel for the experiment example, and strace, which watches the
    # outputs reach the disk before they are renamed
    test) echo "$(packages_of desktop)" libgtest-dev libbenchmark-dev libstb-dev python3 python3-numpy \
      python3-scipy python3-pil xvfb xdotool x11-apps imagemagick parallel strace ;;
    cluster) echo slurm-wlm munge ;;
    package) echo "$(packages_of desktop)" help2man librsvg2-bin dpkg-dev fakeroot lintian appstream \
      desktop-file-utils man-db ;;
    reliability) echo "$(packages_of test)" clang libclang-rt-14-dev valgrind ;;
    aarch64) echo "$(packages_of test)" g++-aarch64-linux-gnu qemu-user libgtest-dev:arm64 ;;
    # a big-endian processor, where bitmaps and wide loads of bytes would show
    s390x) echo "$(packages_of test)" g++-s390x-linux-gnu qemu-user libgtest-dev:s390x ;;
    windows) echo "$(packages_of test)" g++-mingw-w64-x86-64-posix wine wine64 googletest ;;
    # emscripten brings node and acorn for its linker; fonts-wine the form's
    # font; libstb-dev the plot's TrueType rasteriser; nlohmann-json3-dev the metadata
    web) echo emscripten fonts-wine libstb-dev nlohmann-json3-dev ;;
    # npm installs the tests' browser driver (a node from elsewhere brings
    # its own npm, and Debian's npm would conflict with it)
    web-test) echo "$(packages_of web)" chromium "$(command -v npm >/dev/null || echo npm)" ;;
    *)
      echo "install-deps.sh: unknown group '$1' (desktop, test, cluster, package, reliability, aarch64, s390x, windows, web, web-test)" >&2
      exit 2
      ;;
  esac
}

# Installed, also while its triggers wait to run. A name without an
# architecture means the machine's own (a library may be there for arm64 too).
native="$(dpkg --print-architecture)"
is_installed() {
  local name="$1"
  [[ "$name" == *:* ]] || name="$name $name:$native"
  dpkg-query -W -f='${binary:Package} ${db:Status-Status}\n' "$1" 2>/dev/null |
    awk -v names=" $name " '{ if (index(names, " " $1 " ") && $2 ~ /^(installed|triggers-pending|triggers-awaited)$/) found = 1 }
      END { exit !found }'
}

groups=("$@")
((${#groups[@]} > 0)) || groups=(desktop)
missing=()
for group in "${groups[@]}"; do
  for package in $(packages_of "$group"); do
    if ! is_installed "$package" && [[ " ${missing[*]} " != *" $package "* ]]; then missing+=("$package"); fi
  done
done

# The browser tests' driver from npm, as the lock file pins it (it downloads
# no browser: the tests use Debian's Chromium). Run after the Debian
# packages, which may bring npm.
install_web_test_driver() {
  local tests="$root/tests/web" installed="$root/tests/web/node_modules/.package-lock.json"
  [[ -f "$installed" && "$installed" -nt "$tests/package-lock.json" ]] && return
  stage "installing the browser tests' driver from npm" npm-ci npm ci --prefix "$tests" --no-audit --no-fund
}
finish() {
  [[ " ${groups[*]} " != *" web-test "* ]] || install_web_test_driver
  exit 0
}

((${#missing[@]} > 0)) || finish

as_root=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "install-deps.sh: needs root or sudo to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo)
fi
# sudo does not pass the environment on: the variable goes through env, so
# that no package asks a question. A busy package manager is waited for.
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q)
echo "vellamir: ${#missing[@]} Debian packages for ${groups[*]}: ${missing[*]}" >&2
for foreign in arm64 s390x; do
  if [[ " ${missing[*]}" == *":$foreign"* ]] && ! dpkg --print-foreign-architectures | grep -qx "$foreign"; then
    "${as_root[@]}" dpkg --add-architecture "$foreign"
  fi
done
stage "updating the package lists" apt-update "${apt[@]}" update
# No recommended packages: they would bring a session bus launcher that makes
# every Qt program under X start buses that outlive it.
stage "installing ${#missing[@]} packages" apt-install "${apt[@]}" install --no-install-recommends "${missing[@]}"
finish
