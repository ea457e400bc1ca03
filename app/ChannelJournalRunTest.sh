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
# The analytics services follow: only GameAnalytics starts in this edition.
grep -qx "gameanalytics journal: 1 entries" <<<"$second" || { echo "no analytics journal"; echo "$second"; exit 1; }
grep -qx "appsflyer journal: 0 entries" <<<"$second" || { echo "AppsFlyer sent something"; echo "$second"; exit 1; }
quiet="$("$orvane" --headless --seconds 1 --data-dir "$data")"
if grep -q "^channel journal" <<<"$quiet"; then echo "the journal is printed only when asked"; exit 1; fi

# With --autoplay the journal follows the attempt's line: the lost payment delivered at the menu and
# the level entered, one "channel" line for each event counted.
played="$(mktemp -d)"
trap 'rm -rf "$data" "$played"' EXIT
printf '{"lostPayCodes":[10]}' > "$played/channel_lost_orders.json"
auto="$("$orvane" --headless --autoplay 1 --data-dir "$played" --seed 3 --channel-journal)" || { echo "the autoplay run failed"; echo "$auto"; exit 1; }
head -n 1 <<<"$auto" | grep -qE '^level 1 (won|lost) ' || { echo "the autoplay run does not start with its level line"; echo "$auto"; exit 1; }
count="$(sed -n 's/^channel journal: \([0-9]*\) events$/\1/p' <<<"$auto")"
[ -n "$count" ] || { echo "the autoplay run printed no journal"; echo "$auto"; exit 1; }
[ "$(grep -c '^channel ' <<<"$auto")" -eq "$((count + 1))" ] || { echo "the journal's count and its lines differ"; echo "$auto"; exit 1; }
[ "$(grep -c '^channel journal' <<<"$auto")" -eq 1 ] || { echo "the journal is printed once"; echo "$auto"; exit 1; }
grep -qx "channel custom shop shop_finish=150 Gold" <<<"$auto" || { echo "the autoplay journal lacks the delivered payment"; echo "$auto"; exit 1; }
grep -qx "channel custom level enter=1" <<<"$auto" || { echo "the autoplay journal lacks the level entered"; echo "$auto"; exit 1; }
echo "the lost payment was delivered once and its event printed, with and without autoplay"
