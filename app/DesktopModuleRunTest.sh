#!/usr/bin/env bash
# The desktop front end is a module beside the executable, loaded only by the window and the
# screenshot. Needs no display: a headless run loads none of the desktop libraries; the window
# modes find the module beside the real executable (through a symbolic link too) and load it with
# every symbol resolved, so they get as far as asking for a display; a missing or broken module is
# a clear message and exit code 3, and headless runs on without it.
set -euo pipefail
orvane="$(readlink -f "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [ -f "$work/log" ] && tail -n 20 "$work/log"; exit 1; }
nodisplay() { env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$@"; }

# What the dynamic loader really loads for a headless run.
LD_DEBUG=files "$orvane" --headless --seconds 1 --data-dir "$work/headless" >"$work/log" 2>"$work/loaded" ||
  fail "the headless run failed"
grep -qx "MenuScene" "$work/log" || fail "the headless run never reached MenuScene"
grep -q "file=libc.so" "$work/loaded" || fail "LD_DEBUG=files showed nothing"
for library in orvane-desktop.so libSDL2 libepoxy libopenal; do
  if grep "file=" "$work/loaded" | grep -q "$library"; then fail "a headless run loaded $library"; fi
done

# The module found and loaded: each window mode gets as far as the missing display.
mkdir -p "$work/link"
ln -s "$orvane" "$work/link/orvane"
for exe in "$orvane" "$work/link/orvane"; do
  for mode in "" "--screenshot $work/none.png"; do
    status=0
    # shellcheck disable=SC2086
    nodisplay "$exe" $mode --seconds 1 --data-dir "$work/window" >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 3 ] || fail "'$exe $mode' without a display exited $status"
    grep -q "orvane: cannot open the game's window\|orvane: cannot draw off-screen" "$work/log" ||
      fail "'$exe $mode' did not load the desktop module"
  done
done

# A copy of the executable with no module, an unloadable file or a library that is not the module
# beside it.
mkdir -p "$work/alone"
cp "$orvane" "$work/alone/orvane"
other="$(ldd "$orvane" | awk '$1 ~ /^libm\.so/ {print $3}')"
for module in none garbage other; do
  rm -f "$work/alone/orvane-desktop.so"
  case "$module" in
    garbage) echo "not a module" >"$work/alone/orvane-desktop.so" ;;
    other) cp "$other" "$work/alone/orvane-desktop.so" ;;
  esac
  for mode in "" "--screenshot $work/none.png"; do
    status=0
    # shellcheck disable=SC2086
    "$work/alone/orvane" $mode --seconds 1 --data-dir "$work/alone-data" >"$work/log" 2>&1 || status=$?
    [ "$status" -eq 3 ] || fail "with module '$module', '$mode' exited $status"
    grep -q "^orvane: cannot load the desktop front end .*orvane-desktop.so" "$work/log" ||
      fail "with module '$module', '$mode' gave no clear message"
  done
  "$work/alone/orvane" --headless --seconds 1 --data-dir "$work/alone-data" >"$work/log" 2>&1 ||
    fail "with module '$module', the headless run failed"
  grep -qx "MenuScene" "$work/log" || fail "with module '$module', the headless run never reached MenuScene"
done
echo "headless loads no desktop library; the window modes load the module beside the executable; without it they fail clearly"
