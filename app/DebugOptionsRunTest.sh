#!/usr/bin/env bash
# The testers' debug options from the command line: two options stored in the profile after a short
# headless run, a file of options, the list of every option in panel order, and exit code 2 (with a
# message, no run) for an unknown option or a bad value.
set -euo pipefail
orvane="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }

mkdir "$work/run"
"$orvane" --headless --seconds 3 --seed 3 --data-dir "$work/run" \
  --debug-option "User/Add 1000 Gold" --debug-option "User/User Level=12" > "$work/run.out"
grep -qx "debug: User/Add 1000 Gold done" "$work/run.out" || fail "the gold option was not reported done" "$work/run.out"
grep -qx "debug: User/User Level = 12 done" "$work/run.out" || fail "the level option was not reported done" "$work/run.out"
grep -q '"Gold":1000[,}]' "$work/run/current_user" || fail "1000 gold were not stored" "$work/run/current_user"
grep -q '"Level":12[,}]' "$work/run/current_user" || fail "level 12 was not stored" "$work/run/current_user"

# A file of options, one a line; a level option outside a level says why it did nothing.
mkdir "$work/file"
printf '# the testers list\nUser/Reset Gold\n\nPack/Target Pack=Pack5\nGame/Finish Level\nPack/Target Pack\n' > "$work/options.txt"
"$orvane" --headless --seconds 3 --data-dir "$work/file" --debug-options "$work/options.txt" > "$work/file.out"
grep -A3 -x "debug: User/Reset Gold done" "$work/file.out" > "$work/file.debug" || fail "the file's options did not run" "$work/file.out"
printf '%s\n' "debug: User/Reset Gold done" "debug: Pack/Target Pack = Pack5 done" \
  "debug: Game/Finish Level did nothing: no level is being played" "debug: Pack/Target Pack = Pack5 done" > "$work/file.want"
diff "$work/file.want" "$work/file.debug" || fail "the file's options ran otherwise" "$work/file.out"

# The list: every entry in panel order, fields with their values, and the run ends by itself.
mkdir "$work/list"
"$orvane" --headless --seconds 60 --data-dir "$work/list" --debug-list > "$work/list.out"
grep -E '^[A-Za-z]+/' "$work/list.out" > "$work/list.entries"
[ "$(wc -l < "$work/list.entries")" -eq 40 ] || fail "the list has not 40 entries" "$work/list.entries"
[ "$(head -1 "$work/list.entries")" = "Game/Restart Level" ] || fail "the list does not start with Game" "$work/list.entries"
grep -qx "User/User Level = 1" "$work/list.entries" || fail "the level field shows no value" "$work/list.entries"
grep -qx "Pack/Target Pack = None" "$work/list.entries" || fail "the pack field shows no value" "$work/list.entries"
[ "$(tail -1 "$work/list.entries")" = "Misc/Crash Game" ] || fail "the list does not end with Crash Game" "$work/list.entries"
if "$orvane" --debug-list --seconds 1 --data-dir "$work/list" 2> "$work/list.err"; then fail "--debug-list ran without --headless"; fi

for bad in "User/Nothing" "User/User Level=twelve" "User/Add 1000 Gold=3" "Pack/Target Pack=Pack99"; do
  set +e
  "$orvane" --headless --seconds 3 --data-dir "$work/bad" --debug-option "$bad" > "$work/bad.out" 2> "$work/bad.err"
  code=$?
  set -e
  [ "$code" -eq 2 ] || fail "--debug-option \"$bad\" exited with $code, not 2" "$work/bad.err"
  grep -q "^orvane: --debug-option: " "$work/bad.err" || fail "--debug-option \"$bad\" gave no clear message" "$work/bad.err"
  [ ! -s "$work/bad.out" ] || fail "--debug-option \"$bad\" ran the game" "$work/bad.out"
done
printf 'User/Add 1000 Gold\nUser/Bogus\n' > "$work/bad.txt"
set +e
"$orvane" --headless --data-dir "$work/bad" --debug-options "$work/bad.txt" 2> "$work/badfile.err" > /dev/null
code=$?
set -e
[ "$code" -eq 2 ] || fail "a bad options file exited with $code, not 2" "$work/badfile.err"
grep -q "bad.txt:2: " "$work/badfile.err" || fail "a bad options file did not name its line" "$work/badfile.err"
# The panel's library is the desktop module's alone: the executable a headless run loads has none of it.
if command -v nm > /dev/null && nm -C "$orvane" | grep -q "ImGui::"; then fail "the executable carries Dear ImGui"; fi
echo "debug options: ok"
