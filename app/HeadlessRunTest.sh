#!/usr/bin/env bash
# Runs the game headless twice on one data folder: both runs reach the menu and exit 0, and the
# second one continues the profile the first one saved.
set -euo pipefail
orvane="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
first="$("$orvane" --headless --seconds 10 --data-dir "$data")"
grep -qx "MenuScene" <<<"$first" || { echo "first run never reached MenuScene"; echo "$first"; exit 1; }
grep -q "Session count: 1" <<<"$first" || { echo "first run did not count session 1"; echo "$first"; exit 1; }
second="$("$orvane" --headless --seconds 10 --data-dir "$data" --seed 7)"
grep -qx "MenuScene" <<<"$second" || { echo "second run never reached MenuScene"; echo "$second"; exit 1; }
grep -q "Session count: 2" <<<"$second" || { echo "second run did not load the saved profile"; echo "$second"; exit 1; }
echo "both runs reached MenuScene; the second continued the saved profile"
