#!/usr/bin/env python3
"""Generates the item kinds of the game from two lists:
  tools/pair_match_item_types.txt           -> game/profile/PairMatchItemTypes.h
  tools/excluded_pair_match_item_types.txt  -> game/gameplay/board/ExcludedPairMatchItemTypes.h

The first list holds one item kind a line, "Name Value". The values are stored in player profiles,
level data and in-level snapshots, so they never change: the list must stay consecutive from 0
(the name table of the header is indexed by value). The second holds the names of the kinds that
board generation always leaves out, in the game's order; tools/gen_items_catalog.py reads it too.

Usage: gen_pair_match_item_types.py [--check]   (see tools/generated.py)
"""
import re

import generated

LIST = "tools/pair_match_item_types.txt"
EXCLUDED_LIST = "tools/excluded_pair_match_item_types.txt"
HEADER = "game/profile/PairMatchItemTypes.h"
EXCLUDED_HEADER = "game/gameplay/board/ExcludedPairMatchItemTypes.h"
IDENTIFIER = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*$")


def read_types():
    entries = []
    names = set()
    for expected, (number, (name, value)) in enumerate(generated.read_list(LIST, 2)):
        if not IDENTIFIER.match(name) or not value.isdigit():
            generated.fail(f"{LIST}:{number}: expected 'Name Value', got {name} {value}")
        if name in names:
            generated.fail(f"{LIST}:{number}: {name} appears twice")
        if int(value) != expected:
            generated.fail(f"{LIST}:{number}: {name} has value {value}, expected {expected}")
        names.add(name)
        entries.append((name, int(value)))
    return entries


def read_excluded(entries):
    known = {name for name, _ in entries}
    excluded = []
    for number, (name,) in generated.read_list(EXCLUDED_LIST, 1):
        if name not in known:
            generated.fail(f"{EXCLUDED_LIST}:{number}: {name} is no item kind")
        if name in excluded:
            generated.fail(f"{EXCLUDED_LIST}:{number}: {name} appears twice")
        excluded.append(name)
    return excluded


def render(entries):
    out = []
    out.append("#pragma once")
    out.append("#include <array>")
    out.append("#include <cstddef>")
    out.append("#include <cstdint>")
    out.append("")
    out.append('#include "engine/core/EnumTable.h"')
    out.append("")
    out.append("namespace orvane {")
    out.append("")
    out.append("// Every kind of item a level can hold. The values are stored in the profile, the level data")
    out.append("// and the in-level snapshot, so they are fixed. Which pack and category a kind belongs to is")
    out.append("// given by its configuration in the item catalogue, not by this enumeration.")
    out.append("enum class PairMatchItemTypes : std::int32_t {")
    for name, value in entries:
        out.append(f"  {name} = {value},")
    out.append("};")
    out.append("")
    out.append(f"inline constexpr std::size_t kPairMatchItemTypesCount = {len(entries)};")
    out.append("")
    out.append("// The members' names in value order: the table ORVANE_ENUM would write, too long for the macro.")
    out.append("constexpr auto EnumMembersOf(PairMatchItemTypes) {")
    out.append("  using enum PairMatchItemTypes;")
    out.append("  return std::array<engine::EnumMember<PairMatchItemTypes>, kPairMatchItemTypesCount>{{")
    for name, _ in entries:
        out.append(f'      {{{name}, "{name}"}},')
    out.append("  }};")
    out.append("}")
    out.append("ORVANE_ENUM_FUNCTIONS(PairMatchItemTypes)")
    out.append("")
    out.append("}  // namespace orvane")
    out.append("")
    return "\n".join(out)


def render_excluded(excluded):
    out = []
    out.append("#pragma once")
    out.append("#include <array>")
    out.append("")
    out.append('#include "game/profile/PairMatchItemTypes.h"')
    out.append("")
    out.append("namespace orvane {")
    out.append("")
    out.append("// The item kinds that board generation always leaves out of a level's pools, one a line.")
    out.append("// clang-format off")
    out.append(f"inline constexpr std::array<PairMatchItemTypes, {len(excluded)}> kExcludedPairMatchItemTypes = {{")
    for name in excluded:
        out.append(f"    PairMatchItemTypes::{name},")
    out.append("};")
    out.append("// clang-format on")
    out.append("")
    out.append("}  // namespace orvane")
    out.append("")
    return "\n".join(out)


def main():
    entries = read_types()
    generated.run(__file__, [LIST, EXCLUDED_LIST], {
        HEADER: render(entries),
        EXCLUDED_HEADER: render_excluded(read_excluded(entries)),
    })


if __name__ == "__main__":
    main()
