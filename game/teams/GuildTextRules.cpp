/*
 * Checks, measures and prepares player-typed text, leaving code point work to engine::Utf8 and
 * placeholder filling to engine::Format.
 */
#include "game/teams/GuildTextRules.h"

#include "engine/text/Format.h"
#include "engine/text/Utf8.h"

namespace orvane {

bool GuildTextRules::IsSupported(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    // Plain ASCII ranges do not depend on the locale, and they refuse each byte of a multi-byte
    // UTF-8 character, so "é" fails.
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ';
    if (!allowed) return false;
  }
  return true;
}

std::size_t GuildTextRules::Length(std::string_view text) { return engine::Utf8::CodePointCount(text); }

std::string GuildTextRules::WithoutLastCharacter(std::string_view text) {
  return std::string(engine::Utf8::DropLast(text));
}

std::string GuildTextRules::AsTyped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '<') {
      // "a<b" becomes "a<noparse><</noparse>b"; the output can therefore outgrow the reserved
      // size.
      out += "<noparse><</noparse>";
    } else {
      out += c;
    }
  }
  return out;
}

std::string GuildTextRules::Message(std::string_view text, std::string_view first, std::string_view second) {
  return engine::Format(text, "\n", first, second);
}

}  // namespace orvane
