#!/usr/bin/env bash
# Runs the arcade games headless after the real start-up: the brick breaker's scripted player wins
# the first level by touches alone, the side-scroller's run ends with its line, the crowd runner's
# player finishes the first course by drags alone and prints one line per run, and an unknown
# game's name is refused with exit code 2 and the list of names. After a finished crowd run the
# player smashes three chests of the bonus room and the profile holds what they paid; the endless
# crowd run ends in its result popup with the run's diamonds as the score.
set -euo pipefail
orvane="$1"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

bricks="$("$orvane" --headless --arcade bricks --autoplay 2 --seed 7 --data-dir "$data/bricks")" ||
  { echo "the brick run failed"; echo "$bricks"; exit 1; }
grep -qE '^bricks level 1 won turns=[0-9]+ balls=5 seconds=[0-9]+\.[0-9]$' <<<"$bricks" ||
  { echo "the first brick level was not won"; echo "$bricks"; exit 1; }
[ "$(grep -cE '^bricks level [0-9]+ (won|lost) turns=[0-9]+ balls=[0-9]+ seconds=[0-9]+\.[0-9]$' <<<"$bricks")" -eq 2 ] ||
  { echo "the brick run did not print two round lines"; echo "$bricks"; exit 1; }

runner="$("$orvane" --headless --arcade sidescroller --autoplay 1 --seed 7 --data-dir "$data/side")" ||
  { echo "the side-scroller run failed"; echo "$runner"; exit 1; }
grep -qE '^sidescroller run 1 (died|finished) seconds=[0-9]+\.[0-9]$' <<<"$runner" ||
  { echo "the side-scroller run printed no run line"; echo "$runner"; exit 1; }

crowd="$("$orvane" --headless --arcade crowd --autoplay 3 --seed 7 --data-dir "$data/crowd")" ||
  { echo "the crowd run failed"; echo "$crowd"; exit 1; }
grep -qE '^crowd run 1 finished members=[0-9]+ diamonds=[0-9]+ bonuses=[0-9]+ seconds=[0-9]+\.[0-9] bonus gold=[0-9]+ skin=[A-Za-z0-9]+$' <<<"$crowd" ||
  { echo "the first crowd course was not finished"; echo "$crowd"; exit 1; }
[ "$(grep -cE '^crowd run [1-3] (finished members=[0-9]+ diamonds=[0-9]+ bonuses=[0-9]+ seconds=[0-9]+\.[0-9] bonus gold=[0-9]+ skin=[A-Za-z0-9]+|lost checkpoint=[0-9]+ seconds=[0-9]+\.[0-9])$' <<<"$crowd")" -eq 3 ] ||
  { echo "the crowd run did not print three run lines"; echo "$crowd"; exit 1; }

endless="$("$orvane" --headless --arcade crowd-endless --autoplay 1 --seed 7 --data-dir "$data/endless")" ||
  { echo "the endless crowd run failed"; echo "$endless"; exit 1; }
# The traffic outgrows the crowd at last: the run ends in its popup, which shows the run's diamonds.
line="$(grep -E '^crowd endless run ended diamonds=[0-9]+ seconds=[0-9]+\.[0-9] popup score=[0-9]+$' <<<"$endless")" ||
  { echo "the endless crowd run did not end in its popup"; echo "$endless"; exit 1; }
diamonds="$(sed -E 's/.*diamonds=([0-9]+) .*/\1/' <<<"$line")"
score="$(sed -E 's/.*popup score=([0-9]+)$/\1/' <<<"$line")"
[ "$diamonds" = "$score" ] || { echo "the endless popup's score is not the run's diamonds"; echo "$line"; exit 1; }

crowdData="$data/crowd1"
crowd1="$("$orvane" --headless --arcade crowd --autoplay 1 --seed 7 --data-dir "$crowdData")" ||
  { echo "the single crowd run failed"; echo "$crowd1"; exit 1; }
gold="$(sed -nE 's/^crowd run 1 finished .* bonus gold=([0-9]+) skin=.*/\1/p' <<<"$crowd1")"
skin="$(sed -nE 's/^crowd run 1 finished .* skin=([A-Za-z0-9]+)$/\1/p' <<<"$crowd1")"
[ -n "$gold" ] || { echo "the single crowd run printed no room"; echo "$crowd1"; exit 1; }
grep -q "\"Gold\":$gold[,}]" "$crowdData/current_user" ||
  { echo "the profile does not hold the room's $gold gold"; exit 1; }
if [ "$skin" != "None" ]; then
  grep -q "\"EquippedSkinType\":${skin#Skin}[,}]" "$crowdData/current_user" ||
    { echo "the profile does not wear the room's $skin"; exit 1; }
fi

set +e
err="$("$orvane" --headless --arcade pong 2>&1 >/dev/null)"
code=$?
set -e
[ "$code" -eq 2 ] || { echo "an unknown game gave exit code $code"; exit 1; }
grep -q 'bricks sidescroller crowd' <<<"$err" || { echo "an unknown game did not list the names"; echo "$err"; exit 1; }
echo "arcade runs ok"
