#!/usr/bin/env bash
# Runs the scripted player headless twice on one data folder: each run plays five level attempts,
# prints one line for each and exits 0, and the second run starts at the level the first reached.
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
echo "both runs played five attempts; the second continued at level $reached"
