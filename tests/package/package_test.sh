#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it as Debian and
# a user would: lintian finds no error; the control data names the library
# dependencies and recommends fonts-wine; the file list holds both programs,
# the desktop entry, the icons, the manual pages, the AppStream metadata and
# the bash completion, and nothing from the build tree; the manual pages
# render without warnings; the metadata and the desktop entry validate; and
# the programs, unpacked into a private root (never installed system-wide),
# print their version and help and give the build tree's output.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }
for tool in help2man lintian rsvg-convert appstreamcli desktop-file-validate fakeroot dpkg-shlibdeps man; do
  command -v "$tool" >/dev/null ||
    { echo "skipped: package_deb needs $tool (./scripts/install-deps.sh package)"; exit 77; }
done

started=$(date +%s%N)
(cd "$build" && cpack -G DEB -B "$work" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb="$(ls "$work"/vellamir_*_*.deb)"
echo "package test: built $(basename "$deb") in $((($(date +%s%N) - started) / 1000000)) ms" >&2

lintian --allow-root "$deb" >"$work/lintian.log" 2>&1 || true
grep -E '^E: ' "$work/lintian.log" && fail "lintian reports errors"
grep -E '^W: ' "$work/lintian.log" >&2 || true

depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6; do
  [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == *fonts-wine* ]] || fail "fonts-wine is not recommended"

dpkg-deb -c "$deb" | awk '{ print $6 }' >"$work/files"
for file in ./usr/bin/vellamir ./usr/bin/vellamir-batch ./usr/share/applications/org.vellamir.Vellamir.desktop \
  ./usr/share/icons/hicolor/scalable/apps/vellamir.svg ./usr/share/icons/hicolor/48x48/apps/vellamir.png \
  ./usr/share/icons/hicolor/256x256/apps/vellamir.png ./usr/share/man/man1/vellamir.1.gz \
  ./usr/share/man/man1/vellamir-batch.1.gz ./usr/share/metainfo/org.vellamir.Vellamir.metainfo.xml \
  ./usr/share/bash-completion/completions/vellamir-batch ./usr/share/doc/vellamir/copyright; do
  grep -qxF "$file" "$work/files" || fail "the package lacks $file"
done
grep -v '^\./usr/' "$work/files" | grep -v '^\./$' && fail "files outside /usr"
grep -E 'CMakeFiles|/build|\.o$|\.a$|test|bench' "$work/files" && fail "files from the build tree"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for page in vellamir vellamir-batch; do
  warnings="$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
  [[ -z "$warnings" ]] || fail "man page $page: $warnings"
done
# The batch runner's SYNOPSIS holds both of its forms, and its DESCRIPTION
# begins with prose, not with a stray part of the usage.
synopsis="$(MANWIDTH=200 man -l "$root/usr/share/man/man1/vellamir-batch.1.gz" 2>/dev/null |
  sed -n '/^SYNOPSIS/,/^DESCRIPTION/p')"
grep -q 'vellamir-batch \[OPTION\]' <<<"$synopsis" && grep -q 'vellamir-batch merge' <<<"$synopsis" ||
  fail "the batch runner's synopsis is incomplete: $synopsis"
MANWIDTH=200 man -l "$root/usr/share/man/man1/vellamir-batch.1.gz" 2>/dev/null | sed -n '/^DESCRIPTION/{n;p;q}' |
  grep -q '^ *Runs the Vellamir' || fail "the batch runner's description does not begin with its text"
appstreamcli validate --no-net "$root/usr/share/metainfo/org.vellamir.Vellamir.metainfo.xml" >"$work/appstream.log" 2>&1 ||
  { cat "$work/appstream.log" >&2; fail "the AppStream metadata does not validate"; }
desktop-file-validate "$root/usr/share/applications/org.vellamir.Vellamir.desktop" ||
  fail "the desktop entry does not validate"

version="$(sed -n 's/^Version: //p' <(dpkg-deb -f "$deb"))"
[[ "$("$root/usr/bin/vellamir-batch" --version)" == "vellamir-batch $version" ]] || fail "vellamir-batch --version"
[[ "$("$root/usr/bin/vellamir" --version)" == "vellamir $version" ]] || fail "vellamir --version"
"$root/usr/bin/vellamir-batch" --help | grep -q '^Usage: vellamir-batch' || fail "vellamir-batch --help"
"$root/usr/bin/vellamir" --help | grep -q '^  --seed S ' || fail "vellamir --help"
cmp -s <("$root/usr/bin/vellamir-batch" --seed 42 --probab 60 --aging) \
  <("$build/src/batch/vellamir-batch" --seed 42 --probab 60 --aging) || fail "the packaged program's output differs"

# The completion, as bash would ask it of the packaged program.
complete_line() {  # words... -> the completions of the last word
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _vellamir_batch; echo "${COMPREPLY[*]}"' \
    _ "$root/usr/share/bash-completion/completions/vellamir-batch" "$@"
}
[[ "$(complete_line "$root/usr/bin/vellamir-batch" --su)" == "--summary" ]] || fail "completion of options: $(complete_line "$root/usr/bin/vellamir-batch" --su)"
[[ "$(complete_line "$root/usr/bin/vellamir-batch" --vary a)" == "aging=" ]] || fail "completion of --vary names"
[[ "$(complete_line "$root/usr/bin/vellamir-batch" --vary aging = o)" == "on off off,on on,off" ]] || fail "completion of on/off"
[[ "$(complete_line "$root/usr/bin/vellamir-batch" me)" == "merge" ]] || fail "completion of merge"
touch "$work/snap.png"
[[ "$(complete_line "$root/usr/bin/vellamir-batch" --snapshot "$work/sn")" == "$work/snap.png" ]] || fail "completion of file names"
echo "package test: passed"
