#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvane {

// The packs of item kinds that the player earns by winning levels. `Default` is the pack a new
// profile starts with; `Pack`n has the value n + 1 and `Pack82` is the last pack. The values are
// stored in the profile, so they are fixed.
enum class PairMatchPacks : std::int32_t {
  None = 0,
  Default = 1,
  Pack1 = 2,
  Pack2 = 3,
  Pack3 = 4,
  Pack4 = 5,
  Pack5 = 6,
  Pack6 = 7,
  Pack7 = 8,
  Pack8 = 9,
  Pack9 = 10,
  Pack10 = 11,
  Pack11 = 12,
  Pack12 = 13,
  Pack13 = 14,
  Pack14 = 15,
  Pack15 = 16,
  Pack16 = 17,
  Pack17 = 18,
  Pack18 = 19,
  Pack19 = 20,
  Pack20 = 21,
  Pack21 = 22,
  Pack22 = 23,
  Pack23 = 24,
  Pack24 = 25,
  Pack25 = 26,
  Pack26 = 27,
  Pack27 = 28,
  Pack28 = 29,
  Pack29 = 30,
  Pack30 = 31,
  Pack31 = 32,
  Pack32 = 33,
  Pack33 = 34,
  Pack34 = 35,
  Pack35 = 36,
  Pack36 = 37,
  Pack37 = 38,
  Pack38 = 39,
  Pack39 = 40,
  Pack40 = 41,
  Pack41 = 42,
  Pack42 = 43,
  Pack43 = 44,
  Pack44 = 45,
  Pack45 = 46,
  Pack46 = 47,
  Pack47 = 48,
  Pack48 = 49,
  Pack49 = 50,
  Pack50 = 51,
  Pack51 = 52,
  Pack52 = 53,
  Pack53 = 54,
  Pack54 = 55,
  Pack55 = 56,
  Pack56 = 57,
  Pack57 = 58,
  Pack58 = 59,
  Pack59 = 60,
  Pack60 = 61,
  Pack61 = 62,
  Pack62 = 63,
  Pack63 = 64,
  Pack64 = 65,
  Pack65 = 66,
  Pack66 = 67,
  Pack67 = 68,
  Pack68 = 69,
  Pack69 = 70,
  Pack70 = 71,
  Pack71 = 72,
  Pack72 = 73,
  Pack73 = 74,
  Pack74 = 75,
  Pack75 = 76,
  Pack76 = 77,
  Pack77 = 78,
  Pack78 = 79,
  Pack79 = 80,
  Pack80 = 81,
  Pack81 = 82,
  Pack82 = 83,
};

inline constexpr PairMatchPacks kFirstPairMatchPack = PairMatchPacks::Default;
inline constexpr PairMatchPacks kLastPairMatchPack = PairMatchPacks::Pack82;

// True when `value` is a member (`None` included).
bool IsDefined(PairMatchPacks value);
// "None", "Default", "Pack1" ... "Pack82"; the decimal value for a number that is no member.
std::string ToString(PairMatchPacks value);
// The member with exactly this name (case-sensitive); empty for any other text.
std::optional<PairMatchPacks> ParsePairMatchPacks(std::string_view name);
// The member with this integer value; empty for a number that is no member.
std::optional<PairMatchPacks> ToPairMatchPacks(std::int64_t value);

}  // namespace orvane
