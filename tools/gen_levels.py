#!/usr/bin/env python3
"""Generates the game's level set, assets/Levels/Levels.json.

The difficulty curve, level by level:
  * Levels 1 and 2 teach the game: fixed items laid out on the board, no countdown, and the
    tutorial hand walks the player through one triple.
  * No level is won before the first tap. The magnet boost lifts MAGNET_SETS sets before play,
    and from the level UFO Rush opens at a winning streak brings the UFO's third tier, which lifts
    UFO_TOP_TIER_SETS more: levels 3 and 4 hold the magnet's sets and MIN_SETS_TO_PLAY more (24
    items), and every board from UFO Rush on holds both lifts and MIN_SETS_TO_PLAY more (at least
    48 items), so even a player arriving with both lifts taps at least three triples. These counts
    are read from the game's sources, so the levels follow a change of the lifts.
  * The spawn grid (rows x columns, one item per cell, a multiple of three items) rises from
    there towards 108 items (10 x 11 cells) along a saturating curve, so early levels grow
    quickly and late ones slowly.
  * The kinds grow with the level, far past the seven tiles of the row: 4 on the first levels,
    about 8 by level 25, 12 by 50, 17 by 100 and 18 late (a late hard level gives every set its
    own kind, 36); pairCount (sets per kind) is what is
    left of the board after the kinds. With more kinds than the row holds, the row fills: a kind
    started is finished only when its other items come into reach, so the row holds more open
    kinds at once the more kinds the pile holds. The kinds are what a casual player loses to.
  * The countdown is measured from a casual player's clean clear (a tap every 1.2 s for each item
    the UFO leaves, plus a few seconds): that clear uses 30 % of it on the first levels and
    towards 85 % late, so the countdown is felt without deciding a level the player reads well;
    never below 60 s.
  * Every 10th level is a "hard" level (about 12 % more cells, 20 % more kinds, a countdown 12 %
    tighter); the level after it gives the player a breather (15 % fewer cells, far fewer kinds).
  * Item scale shrinks from 1.3 to 1.2 as boards fill up.
  * Categories: the newest pack fills the first sets, so a level names a category only where its
    board has sets left after the pack's; then two levels of three name one, cycling through the
    catalogue's categories, and a small category (Hat, Letters, Nature) brings a second along.
  * Level -100 is the testers' small level, picked from the debug options.

Measured by orvane-level-validator (seed 1) through the level course, each level played as the
player arrives there, with the UFO tier of an unbroken winning streak (none on 5, then 2, 4 and
8 sets lifted from level 8 on):
  * the careful player (a tap a second, both boosts, a new profile's hints and shuffles) clears
    every level; per band, the mean kinds left on the board after the lifts, the row's highest
    fill (mean / max of 7) and the share of the countdown used (mean / max):
  levels   kinds  fill mean/max  countdown used mean/max
  1-2       3.5      2.0 / 2       (no countdown)
  3-10      3.4      2.0 / 2        11 % / 16 %
  11-25     2.5      2.0 / 2        11 % / 12 %
  26-50     4.9      2.2 / 4        19 % / 30 %
  51-100   10.6      2.4 / 4        34 % / 47 %
  101-150  13.3      3.2 / 6        44 % / 54 %
  151-200  14.3      2.8 / 6        49 % / 58 %
  201-250  15.3      3.2 / 6        52 % / 58 %
  251-300  16.2      3.3 / 6        54 % / 60 %
  * the casual player (a tap every 1.2 s on what it sees from the camera, a pair or single of the
    row first, else a seeded pick; no power-ups) passes, per band of 25 levels:
  levels   passed  lost: row full / time over
  1-25      100 %           0 / 0
  26-50     100 %           0 / 0
  51-75      92 %           2 / 0
  76-100     88 %           3 / 0
  101-125    68 %           8 / 0
  126-150    52 %          12 / 0
  151-175    76 %           6 / 0
  176-200    68 %           8 / 0
  201-225    64 %           9 / 0
  226-250    64 %           9 / 0
  251-275    68 %           8 / 0
  276-300    40 %          15 / 0
The output is deterministic. Usage: gen_levels.py [--check]   (see tools/generated.py)
"""
import json
import math
import re

import generated

TYPE_LIST = "tools/pair_match_item_types.txt"
CATEGORIES_HEADER = "game/profile/PairMatchCategories.h"
CONFIG_HEADER = "game/core/ConfigController.h"
RUSH_SOURCE = "game/gameplay/rush/CrownRushController.cpp"
BOOSTS_HEADER = "game/gameplay/powerups/PreLevelPowerUpController.h"
OUTPUT = "assets/Levels/Levels.json"


def read_int(path, pattern):
    """The integer the regular expression `pattern` captures in the game's source `path`."""
    match = re.search(pattern, (generated.ROOT / path).read_text(encoding="utf-8"))
    if match is None:
        generated.fail(f"{path}: {pattern!r} not found")
    return int(match.group(1))


# From the level UFO Rush opens at, a winning streak brings the third tier, whose UFO lifts whole
# triples before the first tap, and the magnet lifts more: every board from there holds that
# largest lift and MIN_SETS_TO_PLAY sets more, so it is never won before the first tap.
UFO_RUSH_MIN_LEVEL = read_int(CONFIG_HEADER, r"int UfoRushMinLevel = (\d+);")
UFO_TOP_TIER_SETS = read_int(RUSH_SOURCE, r"case CrownRushTiers::Tier3: return (\d+);")
MAGNET_SETS = read_int(BOOSTS_HEADER, r"kMagnetPairCount = (\d+);")
MIN_SETS_TO_PLAY = 3
# The pace of the casual player of orvane-level-validator, which the countdown is measured from.
CASUAL_SECONDS_PER_TAP = 1.2
MIN_SETS_WITH_UFO = UFO_TOP_TIER_SETS + MAGNET_SETS + MIN_SETS_TO_PLAY
# Before it, the magnet alone may be chosen.
MIN_SETS_WITH_MAGNET = MAGNET_SETS + MIN_SETS_TO_PLAY

LEVEL_COUNT = 300
MAX_CELLS = 108
MAX_KINDS = 22
# A pack holds at most 8 kinds, and the newest pack is drawn first: a board names a category only
# when at least this many sets are left for it after the pack's.
PACK_KINDS = 8
MIN_CATEGORY_SETS = 3
CATEGORY = generated.cpp_enum(CATEGORIES_HEADER, "PairMatchCategories")
CATEGORIES = [CATEGORY[name] for name in "Animals School Home Food Toys Music RPG Nature Hat Car Letters".split()]
SMALL_CATEGORIES = {CATEGORY[name] for name in ("Hat", "Letters", "Nature")}

# Item kinds used by the tutorials.
TYPES = {name: int(value) for _, (name, value) in generated.read_list(TYPE_LIST, 2)}
APPLE, BALL, BANANA, BALLOON = (TYPES[name] for name in ("Apple", "Ball", "Banana", "Balloon"))


def vec(x, y, z):
    return {"x": round(x, 3), "y": round(y, 3), "z": round(z, 3)}


def tutorial_level(level_id, kinds):
    items, steps = [], []
    item_id = 1
    count = len(kinds) * 3
    cols = 3
    for i in range(count):
        kind = kinds[i % len(kinds)]
        row, col = divmod(i, cols)
        items.append({
            "pairMatchItemId": item_id,
            "pairMatchItemType": kind,
            "itemPosition": vec(-1.6 + 1.6 * col, 1.5, 15.5 + 1.7 * row),
            "itemRotation": vec(0, 180, 0),
            "itemScale": vec(1.3, 1.3, 1.3),
        })
        item_id += 1
    # The hand shows the three items of the first kind, one step each.
    first = [it["pairMatchItemId"] for it in items if it["pairMatchItemType"] == kinds[0]]
    for n, target in enumerate(first, start=1):
        steps.append({"tutorialStepNumber": n, "pairMatchItemId": target, "showHand": True})
    return {
        "levelId": level_id,
        "pairMatchCategoryPrimary": 0,
        "pairMatchCategorySecondary": 0,
        "rowCount": 3,
        "columnCount": cols,
        "pairCount": 1,
        "levelTime": 600,
        "itemScale": vec(1.3, 1.3, 1.3),
        "isTutorialLevel": True,
        "tutorialItems": items,
        "tutorialSteps": steps,
    }


def grid_for(cells, min_cells=0):
    """Rows <= columns, rows x columns close to `cells` and at least `min_cells`, a multiple of 3
    items fits."""
    best = None
    for rows in range(2, 11):
        for cols in range(rows, rows + 3):
            n = rows * cols
            if n < min_cells:
                continue
            score = abs(n - cells) + (0.5 if n % 3 else 0)
            if best is None or score < best[0]:
                best = (score, rows, cols)
    return best[1], best[2]


def is_hard(level_id):
    return level_id % 10 == 0


def is_breather(level_id):
    return level_id % 10 == 1 and level_id > 10


def board_cells(level_id):
    t = level_id - 3
    cells = 12 + (MAX_CELLS - 12) * (1 - math.exp(-t / 55.0))
    if is_hard(level_id):
        cells *= 1.12
    if is_breather(level_id):
        cells *= 0.85
    return min(cells, MAX_CELLS)


def kinds_target(level_id):
    t = level_id - 3
    kinds = 4 + (MAX_KINDS - 4) * (1 - math.exp(-t / 110.0))
    if is_hard(level_id):
        kinds *= 1.2
    if is_breather(level_id):
        kinds *= 0.6
    return kinds


def lifted_sets(level_id):
    """The sets the UFO lifts when the player arrives on a winning streak: the tier rises with
    each win from the level UFO Rush opens at, 2, 4 and then 8 sets."""
    tier = min(3, max(0, level_id - UFO_RUSH_MIN_LEVEL))
    return (0, 2, 4, UFO_TOP_TIER_SETS)[tier]


def countdown(level_id, items):
    """The countdown, from what a casual player needs: a tap every CASUAL_SECONDS_PER_TAP for
    every item the UFO leaves, and a few seconds to look. That clean clear uses CLEAR_SHARE of the
    countdown, a share that grows from a relaxed 30 % towards 85 % (95 % on a hard level), so the
    countdown is felt late without deciding a level the player reads well."""
    t = level_id - 3
    need = (items - 3 * lifted_sets(level_id)) * CASUAL_SECONDS_PER_TAP + 5
    share = 0.85 - (0.85 - 0.30) * math.exp(-t / 90.0)
    if is_hard(level_id):
        share *= 1.12
    return max(60, int(math.ceil(need / share / 5.0)) * 5)


def categories_for(level_id, sets, pair_count):
    """(primary, secondary): the newest pack fills the first sets (pair_count sets of each of its
    kinds), so only a board with sets left over after it names a category; two levels of three
    then name one, cycling through the catalogue's categories, and a small category brings a
    second one along."""
    if sets - PACK_KINDS * pair_count < MIN_CATEGORY_SETS or level_id % 3 == 1:
        return 0, 0
    index = level_id // 3
    primary = CATEGORIES[index % len(CATEGORIES)]
    secondary = 0
    if primary in SMALL_CATEGORIES or level_id % 6 == 0:
        secondary = CATEGORIES[(index + 5) % len(CATEGORIES)]
        if secondary == primary:
            secondary = 0
    return primary, secondary


def normal_level(level_id):
    t = level_id - 3
    min_cells = 3 * (MIN_SETS_WITH_UFO if level_id >= UFO_RUSH_MIN_LEVEL else MIN_SETS_WITH_MAGNET)
    rows, cols = grid_for(board_cells(level_id), min_cells)
    sets = rows * cols // 3
    pair_count = max(1, round(sets / kinds_target(level_id)))
    items = sets * 3
    level_time = countdown(level_id, items)
    scale = 1.3 - 0.1 * min(1.0, (rows * cols - 12) / 78.0)
    primary, secondary = categories_for(level_id, sets, pair_count)
    return {
        "levelId": level_id,
        "pairMatchCategoryPrimary": primary,
        "pairMatchCategorySecondary": secondary,
        "rowCount": rows,
        "columnCount": cols,
        "pairCount": pair_count,
        "levelTime": level_time,
        "itemScale": vec(scale, scale, scale),
        "isTutorialLevel": False,
        "tutorialItems": [],
        "tutorialSteps": [],
    }


def main():
    levels = [tutorial_level(1, [APPLE, BALL, BANANA]), tutorial_level(2, [BALLOON, APPLE, BALL, BANANA])]
    levels += [normal_level(i) for i in range(3, LEVEL_COUNT + 1)]
    test_level = normal_level(3)
    test_level.update({"levelId": -100, "rowCount": 3, "columnCount": 3, "pairCount": 1, "levelTime": 300})
    levels.append(test_level)
    text = json.dumps({"version": 1, "levels": levels}, separators=(",", ":")) + "\n"
    generated.run(__file__, [TYPE_LIST, CATEGORIES_HEADER, CONFIG_HEADER, RUSH_SOURCE, BOOSTS_HEADER], {OUTPUT: text})


if __name__ == "__main__":
    main()
