#!/usr/bin/env bash
# Builds the Debian package from this build tree, unpacks it into a scratch root and uses it as
# a user would: kelm from the unpacked tree (and through a symlink) exports PNG, PDF and ZPL and
# starts the window offscreen; lintian, desktop-file-validate, appstreamcli, update-mime-database
# and man judge what it installs; bash completion offers commands, options, settings and choices.
# Usage: package_test.sh BUILD_DIR VERSION APP_ID hardened|plain
set -euo pipefail
build=$1 version=$2 app_id=$3 hardening=$4
scratch=$(mktemp -d "${TMPDIR:-/tmp}/kelm-package-XXXXXX")
window_pid=""
cleanup() {
  if [ -n "$window_pid" ]; then kill "$window_pid" 2>/dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
check() {  # check DESCRIPTION COMMAND...: the command must succeed
  local what=$1
  shift
  if ! "$@" >"$scratch/check.out" 2>&1; then
    fail "$what"
    cat "$scratch/check.out" >&2
  fi
}

# The package, as `make package` makes it.
(cd "$build" && cpack -B "$scratch/package" >"$scratch/cpack.log" 2>&1) ||
  { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/package/kelm_"$version"-*_*.deb)
root=$scratch/root
dpkg-deb -x "$deb" "$root"
usr=$root/usr
kelm=$usr/bin/kelm

# The package's fields.
fields=$(dpkg-deb -f "$deb" Package Version Section Homepage Depends Description)
for field in "Package: kelm" "Version: $version-" "Section: graphics" "Homepage: https://" \
             "libqt6widgets6" "libcups2" "fonts-dejavu-core" "fonts-droid-fallback" \
             "fonts-symbola"; do
  grep -qF "$field" <<<"$fields" || fail "the package's fields lack '$field': $fields"
done

# lintian: no error and no warning (an override names each one that cannot be fixed).
check "lintian" lintian --fail-on error,warning "$deb"

# A hardened build's programs: position-independent, bound at start, with checked buffer calls
# and stack protection.
if [ "$hardening" = hardened ]; then
  for program in "$usr/bin/kelm" "$usr/libexec/kelm/kelm-gui"; do
    headers=$(readelf -h -d -W "$program")
    symbols=$(readelf --dyn-syms -W "$program")
    grep -q "DYN (Position-Independent Executable" <<<"$headers" || fail "$program is not PIE"
    grep -q "BIND_NOW" <<<"$headers" || fail "$program is not bound at start (BIND_NOW)"
    grep -q "__stack_chk_fail" <<<"$symbols" || fail "$program has no stack protection"
    grep -q "_chk@" <<<"$symbols" || fail "$program calls no checked (fortified) function"
  done
  relro=$(readelf -l -W "$usr/bin/kelm")
  grep -q GNU_RELRO <<<"$relro" || fail "kelm has no read-only relocations"
fi

# The unpacked programs, also through a symlink as /usr/local/bin/kelm might be.
[ "$("$kelm" --version)" = "kelm $version" ] || fail "kelm --version: $("$kelm" --version 2>&1)"
[ "$("$kelm" -V)" = "kelm $version" ] || fail "kelm -V"
mkdir -p "$scratch/links"
ln -s "$kelm" "$scratch/links/kelm"
[ "$("$scratch/links/kelm" --version)" = "kelm $version" ] || fail "kelm --version via a symlink"
[ -x "$usr/libexec/kelm/kelm-gui" ] || fail "no libexec/kelm/kelm-gui"

example=$usr/share/kelm/examples/pharma-pack.kelm
out=$scratch/out
mkdir -p "$out"
check "kelm export PNG" "$kelm" export "$example" -o "$out/pack.png"
check "kelm export PDF" "$kelm" export "$example" -o "$out/pack.pdf"
check "kelm export ZPL" "$kelm" export "$example" --set print.dpi=203.2 -o "$out/pack.zpl"
check "kelm export sheet PDF" "$kelm" export "$usr/share/kelm/examples/serialized-sheet.kelm" \
  -o "$out/sheet.pdf"
[ "$(head -c 8 "$out/pack.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
  fail "the PNG export is not a PNG"
check "pdfinfo reads the PDF" pdfinfo "$out/pack.pdf"
check "pdfinfo reads the sheet" pdfinfo "$out/sheet.pdf"
grep -q '^\^XA' "$out/pack.zpl" && grep -q '\^XZ' "$out/pack.zpl" || fail "the ZPL export has no label"

# Two PDFs under one SOURCE_DATE_EPOCH, a second apart, are the same bytes.
SOURCE_DATE_EPOCH=1700000000 "$kelm" export "$example" -o "$out/first.pdf"
sleep 1.1
SOURCE_DATE_EPOCH=1700000000 "$kelm" export "$example" -o "$out/second.pdf"
cmp -s "$out/first.pdf" "$out/second.pdf" || fail "PDFs under one SOURCE_DATE_EPOCH differ"

# The window starts offscreen from the unpacked tree, through the symlink, on a project: kelm
# hands over to libexec/kelm/kelm-gui, which keeps running until it is closed.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=$scratch HOME=$scratch \
  "$scratch/links/kelm" "$example" >"$scratch/window.log" 2>&1 &
window_pid=$!
started=""
for _ in $(seq 1 100); do
  if [ "$(readlink "/proc/$window_pid/exe" 2>/dev/null)" = "$usr/libexec/kelm/kelm-gui" ]; then
    started=yes
    break
  fi
  kill -0 "$window_pid" 2>/dev/null || break
  sleep 0.1
done
if [ -z "$started" ]; then
  fail "the window did not start from libexec/kelm: $(cat "$scratch/window.log")"
else
  sleep 2
  kill -0 "$window_pid" 2>/dev/null || fail "the window ended at once: $(cat "$scratch/window.log")"
fi
kill "$window_pid" 2>/dev/null || true
wait "$window_pid" 2>/dev/null || true
window_pid=""

# Desktop integration.
check "desktop-file-validate" desktop-file-validate "$usr/share/applications/$app_id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net \
  "$usr/share/metainfo/$app_id.metainfo.xml"
grep -q "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
  fail "the metainfo names no release $version"
[ -f "$usr/share/icons/hicolor/scalable/apps/kelm.svg" ] || fail "no scalable icon"
for size in 16 32 48 64 128 256; do
  [ "$(file -b "$usr/share/icons/hicolor/${size}x${size}/apps/kelm.png" | grep -o "$size x $size")" = \
    "$size x $size" ] || fail "the ${size}px icon is not ${size} × ${size}"
done
cp -r "$usr/share/mime" "$scratch/mime"
check "update-mime-database" update-mime-database "$scratch/mime"
grep -q '^60:application/x-kelm:\*\.kelm$' "$scratch/mime/globs2" ||
  fail "*.kelm is not application/x-kelm: $(grep kelm "$scratch/mime/globs2")"

# Man pages: one for kelm and one a command, clean for man's warnings, listed by man -k.
commands=$("$kelm" --help | awk '/Commands:$/ { on = 1; next } on && /^  [a-z]/ { print $1 } on && /^$/ { exit }')
for page in kelm $(printf 'kelm-%s ' $commands); do
  file=$usr/share/man/man1/$page.1.gz
  if [ ! -f "$file" ]; then
    fail "no man page $page(1)"
    continue
  fi
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "man warns on $page(1): $warnings"
  LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$file" 2>/dev/null | grep -q "Kelm $version" ||
    fail "$page(1) does not show version $version"
done
LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$usr/share/man/man1/kelm-export.1.gz" | grep -q -- "--per-file" ||
  fail "kelm-export(1) lacks the --per-file option its --help lists"
cp -r "$usr/share/man" "$scratch/man"
mandb -q "$scratch/man" >/dev/null 2>&1 || true
listed=$(man -M "$scratch/man" -k kelm 2>/dev/null || true)
for page in kelm $(printf 'kelm-%s ' $commands); do
  grep -q "^$page (1)" <<<"$listed" || fail "man -k kelm does not list $page(1): $listed"
done

# bash completion, as the installed file offers it for the unpacked kelm.
if [ -f /usr/share/bash-completion/bash_completion ]; then
  completion=$(bash -c '
    source /usr/share/bash-completion/bash_completion
    source "$1"
    complete_line() {
      COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
      COMP_LINE="$*"; COMP_POINT=${#COMP_LINE}; COMPREPLY=()
      _kelm 2>/dev/null
      echo "${COMPREPLY[*]}"
    }
    complete_line "$2" ""
    complete_line "$2" export --
    complete_line "$2" export --set workspace.mo
    complete_line "$2" export --set workspace.mode=co
  ' _ "$usr/share/bash-completion/completions/kelm" "$kelm")
  mapfile -t offered <<<"$completion"
  [[ " ${offered[0]} " == *" export "* && " ${offered[0]} " == *" serials "* ]] ||
    fail "bash completion of commands: ${offered[0]}"
  [[ " ${offered[1]} " == *" --output "* && " ${offered[1]} " == *" --per-file "* ]] ||
    fail "bash completion of options: ${offered[1]}"
  [ "${offered[2]}" = "workspace.mode=" ] || fail "bash completion of settings: ${offered[2]}"
  [ "${offered[3]}" = "workspace.mode=combo workspace.mode=comboSerial" ] ||
    fail "bash completion of choices: ${offered[3]}"
else
  fail "bash-completion is not installed"
fi
# zsh completion, with zsh's completion builtins standing in as printers of what they are given.
zsh_offers=$(zsh -f -c '
  compadd() { print -r -- "compadd ${(j: :)@}" }
  _describe() { [[ $1 == -t ]] && shift 2; local n=$2; print -r -- "describe ${(j:|:)${(@P)n}}" }
  _files() { print -r -- "files $*" }
  compset() { [[ $1 == -P ]] && PREFIX=${PREFIX#*=} }
  . "$1" 2>/dev/null
  offer() { words=("$@"); CURRENT=${#words}; PREFIX=${words[-1]}; _kelm }
  offer "$2" ""
  offer "$2" export --
  offer "$2" export --set work
  offer "$2" export --set workspace.mode=co
' _ "$usr/share/zsh/vendor-completions/_kelm" "$kelm" 2>&1)
for offer in "describe size:print the size readout" "|--per-file:" "describe workspace.mode:one of:" \
             "compadd -- oneD oneDSerial twoD twoDSerial combo comboSerial"; do
  grep -qF -- "$offer" <<<"$zsh_offers" || fail "zsh completion does not offer '$offer': $zsh_offers"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures checks failed" >&2
  exit 1
fi
echo "the package $(basename "$deb") installs and works"
