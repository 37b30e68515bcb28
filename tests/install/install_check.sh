#!/bin/sh
# Installs the built QUARN into a fresh prefix below the build tree and runs
# what was installed: quarn --version, the man page through man -l, and the
# demo from the installed share directory. Exit status 77 (skipped) when
# man is missing.
set -eu
build=$1
scratch=$build/install_check
rm -rf "$scratch"
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install check: $*" >&2; exit 1; }
for f in bin/quarn share/quarn/QUARN.CFG share/quarn/TEXT.DRV share/quarn/DOTMATRX.DRV \
         share/quarn/DEMO.TSK share/man/man1/quarn.1; do
    [ -f "$prefix/$f" ] || fail "$f was not installed"
done

version=$("$prefix/bin/quarn" --version) || fail "--version failed"
case $version in "quarn "[0-9]*) ;; *) fail "--version said: $version" ;; esac
"$prefix/bin/quarn" --help | grep -q -- '--export=csv|json|ical' || fail "--help lacks the options"

# The demo, from a work directory holding the installed files.
work=$scratch/work
mkdir -p "$work"
cp "$prefix/share/quarn/QUARN.CFG" "$prefix/share/quarn/TEXT.DRV" \
   "$prefix/share/quarn/DOTMATRX.DRV" "$prefix/share/quarn/DEMO.TSK" "$work/"
cd "$work"
status=0
"$prefix/bin/quarn" --check DEMO >/dev/null || status=$?
[ "$status" -le 2 ] && [ "$status" -ne 1 ] || fail "--check DEMO ended with $status"
"$prefix/bin/quarn" --report=outline DEMO | grep -q 'Task outline by' || fail "no demo report"
"$prefix/bin/quarn" --calc DEMO || fail "--calc DEMO failed"
# The installed program names the installed configuration when it is missing.
mkdir -p "$scratch/empty" && cd "$scratch/empty"
message=$("$prefix/bin/quarn" --check DEMO 2>&1 || true)
echo "$message" | grep -q 'Configuration file QUARN.CFG not found' || fail "no missing-configuration message"

if ! command -v man >/dev/null 2>&1; then
    echo "man is not installed: the man page was not formatted" >&2
    rm -rf "$scratch"
    exit 77
fi
page=$(MANWIDTH=80 MANPAGER=cat man --warnings -l "$prefix/share/man/man1/quarn.1" 2>"$scratch/man.err") ||
    fail "man -l failed: $(cat "$scratch/man.err")"
[ ! -s "$scratch/man.err" ] || fail "man warns: $(cat "$scratch/man.err")"
for section in NAME SYNOPSIS OPTIONS KEYS FILES ENVIRONMENT "EXIT STATUS"; do
    echo "$page" | grep -q "^$section" || fail "the man page has no $section section"
done
for word in QUARN_LPT1 QUARN_COM2 --calc --check --report --export --config; do
    echo "$page" | grep -q -- "$word" || fail "the man page does not mention $word"
done
rm -rf "$scratch"
