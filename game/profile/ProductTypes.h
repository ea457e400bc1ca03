#pragma once
#include <cstdint>
#include <string>

namespace orvane {

// The products of the store.
enum class ProductTypes : std::int32_t {
  Goldfree = 1,
  Gold150 = 10,
  Gold500 = 15,
  Gold1000 = 20,
  Gold2000 = 25,
  Gold4000 = 30,
  Gold8000 = 35,
  BeginnerBundle = 100,
  MasterBundle = 105,
  SuperBundle = 110,
  MegaBundle = 115,
  GiantBundle = 120,
  LegendaryBundle = 125,
  SubscriptionPackWeekly1 = 150,
  SubscriptionPackMonthly1 = 155,
  SubscriptionPackYearly1 = 160,
  SubscriptionPackWeekly2 = 165,
  SubscriptionPackMonthly2 = 170,
  SubscriptionPackYearly2 = 175,
  RemoveAds = 200,
  RemoveAdsOffer = 205,
  PiggyBank = 220,
  SpecialDayOffer = 230,
  IncrementalOffer1 = 231,
  IncrementalOffer2 = 232,
  IncrementalOffer3 = 233,
  IncrementalOffer4 = 234,
  IncrementalOffer8 = 238,
  IncrementalOffer9 = 239,
  IncrementalOffer10 = 240,
  IncrementalOffer11 = 241,
  IncrementalOffer12 = 242,
  IncrementalOffer13 = 243,
  IncrementalOffer14 = 244,
  IncrementalOffer15 = 245,
  IncrementalOffer16 = 246,
  IncrementalOffer17 = 247,
  IncrementalOffer18 = 248,
};

// The member's name ("MasterBundle"); the decimal value for a number that is no member.
inline std::string ToString(ProductTypes type) {
  switch (type) {
    case ProductTypes::Goldfree: return "Goldfree";
    case ProductTypes::Gold150: return "Gold150";
    case ProductTypes::Gold500: return "Gold500";
    case ProductTypes::Gold1000: return "Gold1000";
    case ProductTypes::Gold2000: return "Gold2000";
    case ProductTypes::Gold4000: return "Gold4000";
    case ProductTypes::Gold8000: return "Gold8000";
    case ProductTypes::BeginnerBundle: return "BeginnerBundle";
    case ProductTypes::MasterBundle: return "MasterBundle";
    case ProductTypes::SuperBundle: return "SuperBundle";
    case ProductTypes::MegaBundle: return "MegaBundle";
    case ProductTypes::GiantBundle: return "GiantBundle";
    case ProductTypes::LegendaryBundle: return "LegendaryBundle";
    case ProductTypes::SubscriptionPackWeekly1: return "SubscriptionPackWeekly1";
    case ProductTypes::SubscriptionPackMonthly1: return "SubscriptionPackMonthly1";
    case ProductTypes::SubscriptionPackYearly1: return "SubscriptionPackYearly1";
    case ProductTypes::SubscriptionPackWeekly2: return "SubscriptionPackWeekly2";
    case ProductTypes::SubscriptionPackMonthly2: return "SubscriptionPackMonthly2";
    case ProductTypes::SubscriptionPackYearly2: return "SubscriptionPackYearly2";
    case ProductTypes::RemoveAds: return "RemoveAds";
    case ProductTypes::RemoveAdsOffer: return "RemoveAdsOffer";
    case ProductTypes::PiggyBank: return "PiggyBank";
    case ProductTypes::SpecialDayOffer: return "SpecialDayOffer";
    case ProductTypes::IncrementalOffer1: return "IncrementalOffer1";
    case ProductTypes::IncrementalOffer2: return "IncrementalOffer2";
    case ProductTypes::IncrementalOffer3: return "IncrementalOffer3";
    case ProductTypes::IncrementalOffer4: return "IncrementalOffer4";
    case ProductTypes::IncrementalOffer8: return "IncrementalOffer8";
    case ProductTypes::IncrementalOffer9: return "IncrementalOffer9";
    case ProductTypes::IncrementalOffer10: return "IncrementalOffer10";
    case ProductTypes::IncrementalOffer11: return "IncrementalOffer11";
    case ProductTypes::IncrementalOffer12: return "IncrementalOffer12";
    case ProductTypes::IncrementalOffer13: return "IncrementalOffer13";
    case ProductTypes::IncrementalOffer14: return "IncrementalOffer14";
    case ProductTypes::IncrementalOffer15: return "IncrementalOffer15";
    case ProductTypes::IncrementalOffer16: return "IncrementalOffer16";
    case ProductTypes::IncrementalOffer17: return "IncrementalOffer17";
    case ProductTypes::IncrementalOffer18: return "IncrementalOffer18";
  }
  return std::to_string(static_cast<std::int32_t>(type));
}

}  // namespace orvane
