#!/usr/bin/env bash
# Runs the scripted player headless twice on one data folder: each run plays five level attempts,
# prints one line for each and exits 0, and the second run starts at the level the first reached.
# Two runs with one seed on fresh folders print the same lines and write the same files, the
# support log among them, on a clock that starts at 2026-01-01T00:00:00Z.
set -euo pipefail
orvane="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
line='^level [0-9]+ (won stars=[0-9]+|lost fail=(TimeOver|MaxTile) stars=[0-9]+) seconds=[0-9]+\.[0-9]$'

first="$("$orvane" --headless --autoplay 5 --data-dir "$data" --seed 3)" || { echo "first run failed"; echo "$first"; exit 1; }
[ "$(grep -cE "$line" <<<"$first")" -eq 5 ] || { echo "first run did not print five level lines"; echo "$first"; exit 1; }
[ "$(wc -l <<<"$first")" -eq 5 ] || { echo "first run printed more than its level lines"; echo "$first"; exit 1; }

# The level the first run reached: one past the last line's level when it was won.
last="$(tail -n 1 <<<"$first")"
reached="$(awk '{print $2}' <<<"$last")"
if grep -q ' won ' <<<"$last"; then reached=$((reached + 1)); fi

second="$("$orvane" --headless --autoplay 5 --data-dir "$data" --seed 4)" || { echo "second run failed"; echo "$second"; exit 1; }
[ "$(grep -cE "$line" <<<"$second")" -eq 5 ] || { echo "second run did not print five level lines"; echo "$second"; exit 1; }
started="$(head -n 1 <<<"$second" | awk '{print $2}')"
[ "$started" -eq "$reached" ] || { echo "second run started at level $started, not $reached"; echo "$first"; echo "$second"; exit 1; }
for name in seededA seededB; do
  mkdir "$data/$name"
  "$orvane" --headless --autoplay 3 --data-dir "$data/$name" --seed 5 > "$data/$name.out" || { echo "$name failed"; cat "$data/$name.out"; exit 1; }
done
cmp -s "$data/seededA.out" "$data/seededB.out" || { echo "two runs with --seed 5 printed different lines"; diff "$data/seededA.out" "$data/seededB.out"; exit 1; }
diff -r "$data/seededA" "$data/seededB" || { echo "two runs with --seed 5 wrote different files"; exit 1; }
grep -q "^01/01/2026 00:00:00 INFO \[StarterSceneController\]" "$data/seededA/support.log" || { echo "a seeded run's support log does not start on 2026-01-01"; head -3 "$data/seededA/support.log"; exit 1; }
echo "both runs played five attempts; the second continued at level $reached; seeded runs repeat exactly"
