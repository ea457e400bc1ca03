#pragma once
#include <string>
#include <string_view>

namespace orvane {

// The rules of what players type on the team screens (team names, descriptions, search texts):
// ASCII letters, digits and blanks only. Lengths count characters (code points), not bytes, and
// taking the last character off never splits one.
struct GuildTextRules {
  // Matches "^[a-zA-Z0-9 ]+$": at least one character, each of them allowed.
  static bool IsSupported(std::string_view text);
  static std::size_t Length(std::string_view text);
  // The text less its last character.
  static std::string WithoutLastCharacter(std::string_view text);
  // `text` (a nickname, a team name) to stand as typed inside a text whose style tags are read:
  // every "<" is kept from opening a tag.
  static std::string AsTyped(std::string_view text);
  // A message of the team screens: "{0}" a line break, "{1}" and "{2}" the values.
  static std::string Message(std::string_view text, std::string_view first = {}, std::string_view second = {});
};

}  // namespace orvane
