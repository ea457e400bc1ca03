#!/usr/bin/env bash
# A seeded headless run is reproducible: two runs with --seed 7 on fresh data folders print the same
# lines and write the same files, and another seed gives another player. Without --seed the random
# seed is the clock's milliseconds: start times that share their milliseconds give the same player,
# others another. --start-time moves the clock and refuses what is not a UTC time.
set -euo pipefail
orvane="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }

run() {  # run NAME ARGS...: output in $work/NAME.out, data in $work/NAME/
  local name="$1"; shift
  mkdir "$work/$name"
  "$orvane" --headless --seconds 30 --data-dir "$work/$name" "$@" > "$work/$name.out"
}
nickname() { grep -o '"Nickname":"[^"]*"' "$work/$1/current_user"; }

# The channel's statistics journal is printed too, so the events sent and their stamps are compared.
run first --seed 7 --channel-journal
run second --seed 7 --channel-journal
grep -qx "MenuScene" "$work/first.out" || fail "the seeded run never reached MenuScene" "$work/first.out"
grep -q "^channel journal: " "$work/first.out" || fail "the seeded run printed no channel journal" "$work/first.out"
cmp -s "$work/first.out" "$work/second.out" || { diff "$work/first.out" "$work/second.out" || true; fail "two runs with --seed 7 printed different lines"; }
diff -r "$work/first" "$work/second" > "$work/files.diff" || fail "two runs with --seed 7 wrote different files" "$work/files.diff"
[ -s "$work/first/current_user" ] || fail "the seeded run saved no profile"
grep -q "^01/01/2026 00:00:00 INFO \[StarterSceneController\]" "$work/first.out" || fail "a seeded run's clock starts at 2026-01-01T00:00:00Z" "$work/first.out"
run other --seed 8
[ "$(nickname first)" != "$(nickname other)" ] || fail "--seed 8 gave the player of --seed 7: $(nickname other)"

run clockA --start-time 2030-06-15T08:30:00.437Z
run clockB --start-time 2031-01-02T00:00:05.437Z
run clockC --start-time 2030-06-15T08:30:00.438Z
grep -q "^06/15/2030 08:30:00 INFO \[StarterSceneController\]" "$work/clockA.out" || fail "--start-time did not set the clock" "$work/clockA.out"
[ "$(nickname clockA)" = "$(nickname clockB)" ] || fail "the same clock milliseconds gave two players: $(nickname clockA) $(nickname clockB)"
[ "$(nickname clockA)" != "$(nickname clockC)" ] || fail "other clock milliseconds gave the same player: $(nickname clockC)"

for bad in 2026-02-30T00:00:00Z 2026-01-01T00:00:00 2026-01-01 2038-01-01T00:00:00Z 1969-12-31T23:59:59Z 2026-01-01T24:00:00Z 2026-01-01T00:00:00.5Z; do
  if "$orvane" --headless --seconds 0 --start-time "$bad" --data-dir "$work/bad" 2> "$work/bad.err"; then
    fail "--start-time $bad was accepted"
  fi
  grep -q -- "--start-time wants a UTC time" "$work/bad.err" || fail "--start-time $bad: no reason given" "$work/bad.err"
done
if "$orvane" --seed -1 --headless --seconds 0 --data-dir "$work/bad" 2>/dev/null; then fail "--seed -1 was accepted"; fi
echo "seeded runs repeat exactly; unseeded runs follow the clock's milliseconds"
