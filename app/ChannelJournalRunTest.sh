#!/usr/bin/env bash
# Runs the game headless with --channel-journal on a data folder whose simulated channel keeps one
# lost payment: the first run delivers it at the menu and prints the "shop_finish" it sent; the
# second run finds nothing left to deliver.
set -euo pipefail
orvane="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
printf '{"lostPayCodes":[10]}' > "$data/channel_lost_orders.json"
first="$("$orvane" --headless --seconds 5 --data-dir "$data" --channel-journal)"
grep -qx "channel journal: 1 events" <<<"$first" || { echo "first run: no one-event journal"; echo "$first"; exit 1; }
grep -qx "channel custom shop shop_finish=150 Gold" <<<"$first" || { echo "first run did not deliver the lost payment"; echo "$first"; exit 1; }
second="$("$orvane" --headless --seconds 5 --data-dir "$data" --channel-journal)"
grep -qx "channel journal: 0 events" <<<"$second" || { echo "second run delivered again"; echo "$second"; exit 1; }
quiet="$("$orvane" --headless --seconds 1 --data-dir "$data")"
if grep -q "^channel journal" <<<"$quiet"; then echo "the journal is printed only when asked"; exit 1; fi
echo "the lost payment was delivered once and its event printed"
