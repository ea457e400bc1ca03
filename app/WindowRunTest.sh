#!/usr/bin/env bash
# The windowed executable as a player starts it: the window opens and runs the game on the real
# clock, and closing it (SIGTERM is a close) quits cleanly with the preferences flushed and the
# profile saved; --screenshot draws off-screen and writes a PNG; with no display both fail with a
# clear message and exit code 3, never a crash.
set -euo pipefail
orvane="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
if [ -z "${DISPLAY:-}" ]; then
  if [ -n "${ORVANE_REQUIRE_DISPLAY:-}" ]; then echo "no display"; exit 1; fi
  echo "no display; scripts/test runs this under xvfb-run"; exit 0
fi

"$orvane" --data-dir "$data/window" >"$data/window.log" 2>&1 &
pid=$!
for _ in $(seq 1 100); do
  grep -qx "MenuScene" "$data/window.log" && break
  sleep 0.1
done
grep -qx "MenuScene" "$data/window.log" || { echo "the window never reached MenuScene"; cat "$data/window.log"; kill "$pid"; exit 1; }
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { echo "closing the window exited $status"; cat "$data/window.log"; exit 1; }
[ -s "$data/window/preferences.json" ] || { echo "preferences were not flushed"; exit 1; }
[ -s "$data/window/current_user" ] || { echo "the profile was not saved"; exit 1; }
grep -q "Session count: 1" "$data/window.log" || { echo "the game did not start its session"; exit 1; }

# A second, timed run continues the saved profile.
"$orvane" --data-dir "$data/window" --seconds 2 >"$data/again.log" 2>&1
grep -q "Session count: 2" "$data/again.log" || { echo "the second window run did not load the profile"; cat "$data/again.log"; exit 1; }

"$orvane" --screenshot "$data/shot.png" --seconds 2 --data-dir "$data/shot" >"$data/shot.log" 2>&1
head -c 8 "$data/shot.png" | od -An -c | grep -q "P   N   G" || { echo "no PNG written"; cat "$data/shot.log"; exit 1; }

# With --autoplay the scripted player plays first; the picture is of the next level's board.
"$orvane" --screenshot "$data/board.png" --autoplay 1 --seed 3 --data-dir "$data/board" >"$data/board.log" 2>&1 ||
  { echo "the autoplay screenshot failed"; cat "$data/board.log"; exit 1; }
grep -q "^level 1 " "$data/board.log" || { echo "no attempt was played"; cat "$data/board.log"; exit 1; }
head -c 8 "$data/board.png" | od -An -c | grep -q "P   N   G" || { echo "no board PNG written"; cat "$data/board.log"; exit 1; }

for mode in "" "--screenshot $data/none.png"; do
  status=0
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11 "$orvane" $mode --seconds 1 --data-dir "$data/nodisplay" \
    >"$data/nodisplay.log" 2>&1 || status=$?
  [ "$status" -eq 3 ] || { echo "without a display '$mode' exited $status"; cat "$data/nodisplay.log"; exit 1; }
  grep -q "orvane: cannot" "$data/nodisplay.log" || { echo "no clear message without a display"; cat "$data/nodisplay.log"; exit 1; }
done
echo "the window opened and closed cleanly; the screenshot was written; no display is a clear failure"
