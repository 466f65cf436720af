#!/usr/bin/env bash
# Installs the Debian packages Vellamir needs to build, run and test, and
# nothing that is already there. Safe to run any number of times.
set -euo pipefail

packages=(
  # build
  g++ cmake make pkg-config
  libpng-dev qt6-base-dev libgl-dev nlohmann-json3-dev
  # a metric-compatible Tahoma for the window's fixed layout
  fonts-wine
  # tests and benchmarks (python3 runs the independent reference model)
  libgtest-dev libbenchmark-dev python3
  # reliability checks: fuzzing with clang's libFuzzer, and valgrind
  clang libclang-rt-14-dev valgrind
  # the end-to-end test of the desktop program: a virtual display, input and screenshots
  xvfb xdotool x11-apps imagemagick
  # experiments over processes and clusters: GNU parallel, and a test cluster of Slurm
  parallel slurm-wlm munge
  # the Debian package: manual pages, icons, library dependencies, and its checks
  help2man librsvg2-bin dpkg-dev fakeroot lintian appstream desktop-file-utils man-db
)

# With "aarch64": what the arm64 build and its tests under emulation need,
# the arm64 libraries coming from Debian's multiarch packages.
if [[ "${1:-}" == aarch64 ]]; then
  packages+=(g++-aarch64-linux-gnu qemu-user libpng-dev:arm64 libgtest-dev:arm64)
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}" >&2
sudo=()
if [[ $(id -u) -ne 0 ]]; then
  sudo=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
if [[ " ${missing[*]}" == *":arm64"* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  "${sudo[@]}" dpkg --add-architecture arm64
fi
"${sudo[@]}" apt-get update -qq
# No recommended packages: they would bring a session bus launcher that makes
# every Qt program under X start buses that outlive it.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
