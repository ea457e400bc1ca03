/*
 * Runs the user's country lookup against a fake geolocation service and checks the stored country,
 * the change events and the number of requests. CountryWorld joins the backend world, a flags
 * controller and the user; a test sets the service's answer first, then calls FindCountryCode and
 * steps frames until the exchange is done. Located answers end the lookup even when their code is
 * unusable, while failed ones change nothing and are asked again. The last test uses the flags
 * controller alone, without a network.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/profile/CountryFlagController.h"
#include "testing/BackendTestSupport.h"

namespace {

using namespace orvane;
using engine::Json;
using testing_support::BackendFault;
using testing_support::BackendScript;

constexpr const char* kGeolocation = "/json";

// The profile world with the backend client, a fake geolocation service on loopback and the flags
// given.
class CountryWorld {
 public:
  // The flags controller is in the registry before Start brings up the user, and the subscription
  // precedes any lookup, so codeEvents misses no change. The callback holds `this`, so a world
  // must stay where it was built.
  explicit CountryWorld(std::vector<std::string> flags) {
    engine::GameObject* go = w.profile.registry->GetGameObject();
    w.profile.registry->CountryFlagController = flagsController = go->AddComponent<CountryFlagController>(
        CountryFlagController::SceneReferences{std::move(flags), "UnknownFlag"});
    user = &w.profile.Start();
    user->OnCountryCodeChanged.Subscribe([this](const std::string& code) { codeEvents.push_back(code); });
  }
  // LastExchange is null until a request has been made. The wait gives up after 3000 frames of at
  // most 5 ms of network waiting each, about 15 s, and then returns false.
  bool LookupAnswered() {
    return w.StepUntil([&] { return w.network->LastExchange() && w.network->LastExchange()->IsDone(); });
  }
  bool CountryFlagPending() const {
    const auto& flags = user->GetSyncFlagEnumList();
    return std::find(flags.begin(), flags.end(), SyncFlagEnum::Country) != flags.end();
  }

  testing_support::BackendWorld w;
  CountryFlagController* flagsController = nullptr;
  UserController* user = nullptr;
  std::vector<std::string> codeEvents;
};

// "US" and "United States" are stored in lower case as "us" and "united states". When the code has
// no flag, the country name is dropped along with it. The last case supplies a sprite with an
// empty name, so HasCountry("") would be true, and still expects "unknown".
TEST(CountryLookupTest, ALocatedCountryIsStoredWhenTheGameHasItsFlag) {
  struct Case {
    const char* name;
    std::vector<std::string> flags;
    Json answer;
    const char* country;
    const char* code;
  };
  // clang-format off
  const Case cases[] = {
      {"a known code", {"tr", "us"}, Json{{"status", "success"}, {"country", "United States"}, {"countryCode", "US"}},
       "united states", "us"},
      {"no flag for the code", {"tr"}, Json{{"status", "success"}, {"country", "United States"}, {"countryCode", "US"}},
       "unknown", "unknown"},
      {"no code at all", {"tr", "us"}, Json{{"status", "success"}, {"country", "Nowhere"}}, "unknown", "unknown"},
      {"an empty code", {"tr", ""}, Json{{"status", "success"}, {"country", "Nowhere"}, {"countryCode", ""}},
       "unknown", "unknown"},
  };
  // clang-format on
  for (const Case& c : cases) {
    CountryWorld world(c.flags);
    world.w.backend.SetGeolocationAnswer(c.answer);
    // Emptied so that a Country flag found later can only come from this lookup.
    world.user->SetSyncFlagEnumList({});
    world.user->FindCountryCode();
    ASSERT_TRUE(world.LookupAnswered()) << c.name;
    EXPECT_EQ(world.user->GetCountry(), c.country) << c.name;
    EXPECT_EQ(world.user->GetCountryCode(), c.code) << c.name;
    EXPECT_EQ(world.user->IsCountryCodeSet(), std::string(c.code) != "unknown") << c.name;
    // One event is expected even for "unknown", which is also the value before any answer.
    EXPECT_EQ(world.codeEvents, (std::vector<std::string>{c.code})) << c.name;
    EXPECT_TRUE(world.CountryFlagPending()) << c.name;
    // Two seconds is well past the 1 s retry delay, so a repeated request would show in the count.
    world.w.world().StepScaledSeconds(2);
    EXPECT_EQ(world.w.backend.RequestCount(kGeolocation), 1u) << c.name << ": a located answer is not asked again";
  }
}

// Anything but a located answer changes nothing and asks again 1 s of scaled time later, until an
// answer is located; after that every lookup answers from the kept answer without a request.
TEST(CountryLookupTest, AFailedLookupIsAskedAgainASecondLater) {
  struct Case {
    const char* name;
    BackendScript script;
  };
  BackendScript notLocated;
  notLocated.members = Json{{"status", "fail"}, {"message", "private range"}};
  BackendScript codeNotText;
  // A number stands where the code should be text, so this answer counts as failed and not as one
  // without a code.
  codeNotText.members = Json{{"countryCode", 840}};
  const Case cases[] = {
      {"not located", notLocated},
      {"not JSON", BackendScript{BackendFault::NotJson}},
      {"status 500", BackendScript{BackendFault::Http500}},
      {"a code that is not text", codeNotText},
  };
  for (const Case& c : cases) {
    CountryWorld world({"us"});
    // The good answer is the standing one and the script replaces only the next, so the first
    // request fails and the retry succeeds.
    world.w.backend.SetGeolocationAnswer(Json{{"status", "success"}, {"country", "USA"}, {"countryCode", "US"}});
    world.w.backend.ScriptNext(kGeolocation, c.script);
    world.user->FindCountryCode();
    ASSERT_TRUE(world.LookupAnswered()) << c.name;
    EXPECT_EQ(world.user->GetCountryCode(), "unknown") << c.name;
    EXPECT_TRUE(world.codeEvents.empty()) << c.name;
    // Still short of the 1 s delay, so the count must stay at one.
    world.w.world().StepScaledSeconds(0.9);
    EXPECT_EQ(world.w.backend.RequestCount(kGeolocation), 1u) << c.name;
    ASSERT_TRUE(world.w.StepUntil([&] { return world.user->GetCountryCode() == "us"; }, 120)) << c.name;
    EXPECT_EQ(world.w.backend.RequestCount(kGeolocation), 2u) << c.name;
    EXPECT_EQ(world.user->GetCountry(), "usa") << c.name;

    // "de" has no flag in this world, so "us" coming back shows that the kept answer was applied
    // again. No frame is stepped before the check, which leaves no time for an exchange.
    world.user->SetCountryCode("de");
    world.user->FindCountryCode();
    EXPECT_EQ(world.user->GetCountryCode(), "us") << c.name << ": answered at once from the kept answer";
    // Gives a wrongly sent request some frames to reach the backend before the count is checked.
    world.w.world().Step(5);
    EXPECT_EQ(world.w.backend.RequestCount(kGeolocation), 2u) << c.name;
  }
}

TEST(CountryFlagControllerTest, FlagsAreFoundByTheirExactLowerCaseCode) {
  testing_support::HeadlessWorld world;
  engine::GameObject* go = engine::GameObject::Create("Registry");
  auto* flags = go->AddComponent<CountryFlagController>(
      CountryFlagController::SceneReferences{{"us", "de", "us"}, "UnknownFlag"});
  EXPECT_TRUE(world.HasLog("the flag \"us\" is given twice"));
  EXPECT_TRUE(flags->HasCountry("us"));
  EXPECT_FALSE(flags->HasCountry("US"));
  EXPECT_FALSE(flags->HasCountry(""));
  EXPECT_EQ(flags->GetCountryFlag("de"), "de");
  EXPECT_EQ(flags->GetCountryFlag("US"), "UnknownFlag");
  EXPECT_EQ(flags->GetCountryFlag(""), "UnknownFlag");
  EXPECT_EQ(flags->GetCountryFlag("fr"), "UnknownFlag");

  // The game's own flags: one per two-letter code, each once.
  CountryFlagController* shipped = BuildCountryFlagController(*engine::GameObject::Create("Shipped"));
  const auto& sprites = shipped->CountryFlagSprites();
  // A set drops duplicates, so equal sizes mean that no code is listed twice.
  EXPECT_EQ(std::set<std::string>(sprites.begin(), sprites.end()).size(), sprites.size());
  for (const std::string& code : sprites) {
    // std::islower is undefined for negative values, which a plain char may hold, hence the casts.
    EXPECT_TRUE(code.size() == 2 && std::islower(static_cast<unsigned char>(code[0])) &&
                std::islower(static_cast<unsigned char>(code[1])))
        << code;
  }
  EXPECT_TRUE(shipped->HasCountry("us"));
  EXPECT_TRUE(shipped->HasCountry("tr"));
  EXPECT_EQ(shipped->GetCountryFlag("US"), shipped->UnknownFlag());
}

}  // namespace
