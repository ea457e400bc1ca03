/*
 * Checks the registry of item kinds in three settings: a small hand-made list, the shipped
 * catalogue, and a world with a player profile. The shared fixture list is built so that list
 * order, enum order and pack order all differ, which makes a wrongly sorted answer fail. The
 * expected values therefore follow the position in that list. Warnings are counted in the world's
 * log after clearing it, so only the call under test is measured.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/profile/ProfileTestSupport.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using engine::LogType;
using testing_support::HeadlessWorld;

namespace {

// Fills the fields the registry filters on and derives both names from the kind unless a display
// name is passed. The single default part keeps the shape from being empty.
PairMatchItemConfig Config(PairMatchItemTypes type, PairMatchPacks pack, PairMatchCategories category,
                           const std::string& name = "") {
  PairMatchItemConfig config;
  config.PairMatchItemType = type;
  config.PairMatchPack = pack;
  config.PairMatchCategory = category;
  config.PairMatchItemPrefabName = ToString(type);
  config.PairMatchItemName = name.empty() ? ToString(type) : name;
  config.Shape.parts.push_back({});
  return config;
}

// Reduces configurations to their kinds, in order, so that an expected answer can be written as a
// short list.
std::vector<PairMatchItemTypes> TypesOf(const std::vector<PairMatchItemConfig>& configs) {
  std::vector<PairMatchItemTypes> types;
  for (const PairMatchItemConfig& c : configs) types.push_back(c.PairMatchItemType);
  return types;
}

using T = PairMatchItemTypes;
using P = PairMatchPacks;
using C = PairMatchCategories;

// A registry on a scene object with a small list whose order differs from value order, with packs
// and categories interleaved and one kind listed twice.
class PairControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scene object is created here rather than in a member initializer, when the headless
    // world member already exists.
    controller = engine::GameObject::Create("PairController")->AddComponent<PairController>();
    controller->SetPairMatchItemConfigList({
        Config(T::Zebra, P::Default, C::Animals),
        Config(T::Apple, P::Pack2, C::Food),
        Config(T::Cat, P::Default, C::Animals),
        Config(T::TextA, P::Default, C::Letters),
        Config(T::Banana, P::Pack2, C::Food),
        Config(T::Cat, P::Pack1, C::Toys, "Second cat"),
        Config(T::Ferrari, P::Pack1, C::Car),
    });
    world.Step();  // the first frame builds the category lists
  }

  HeadlessWorld world;
  PairController* controller = nullptr;
};

// The cases sit on both sides of each step in the table: 22 and 23, 37 and 38. The value 84 is one
// past Pack82 and -3 lies below None, so neither has an entry and both get the default of 10.
TEST_F(PairControllerTest, PackLevelOffsets) {
  // clang-format off
  const std::pair<PairMatchPacks, int> cases[] = {
      {P::Pack1, 2},   {P::Pack2, 3},   {P::Pack3, 5},    {P::Pack4, 10},   {P::Pack22, 10},
      {P::Pack23, 20}, {P::Pack37, 20}, {P::Pack38, 25},  {P::Pack82, 25},  {P::Default, 10},
      {P::None, 10},   {static_cast<P>(84), 10},            {static_cast<P>(-3), 10},
  };
  // clang-format on
  for (const auto& [pack, offset] : cases) {
    EXPECT_EQ(controller->GetPairMatchPackLevelOffset(pack), offset) << ToString(pack);
  }
}

TEST_F(PairControllerTest, PackOrder) {
  EXPECT_EQ(controller->GetLastPairMatchPack(), P::Pack82);
  // Pins the numbering, Pack82 being 83, on which the offset table and the step to the next pack
  // both rely.
  EXPECT_EQ(static_cast<int>(controller->GetLastPairMatchPack()), 83);
  // clang-format off
  const std::pair<PairMatchPacks, PairMatchPacks> cases[] = {
      {P::None, P::Default}, {P::Default, P::Pack1}, {P::Pack1, P::Pack2},
      {P::Pack81, P::Pack82}, {P::Pack82, P::Pack82}, {static_cast<P>(90), P::Pack82},
  };
  // clang-format on
  for (const auto& [current, next] : cases) {
    // Stepping starts at None and passes Default before Pack1. Pack82 and the out-of-range 90 both
    // end at Pack82, so a caller can keep stepping without leaving the enum.
    EXPECT_EQ(controller->GetNextPairMatchPack(current), next) << ToString(current);
  }
}

TEST_F(PairControllerTest, PackAnswersKeepListOrder) {
  // Zebra comes first because it is first in the fixture list; Apple, the second entry, belongs to
  // Pack2 and drops out.
  EXPECT_EQ(controller->GetPairMatchItemTypesAsPacks(P::Default), (std::vector<T>{T::Zebra, T::Cat, T::TextA}));
  EXPECT_EQ(TypesOf(controller->GetPairMatchItemConfigsAsPacks(P::Pack2)), (std::vector<T>{T::Apple, T::Banana}));
  // The cat appears here as well as under Default, because its second configuration belongs to
  // Pack1.
  EXPECT_EQ(TypesOf(controller->GetPairMatchItemConfigsAsPacks(P::Pack1)), (std::vector<T>{T::Cat, T::Ferrari}));
  // Pack3 is a real pack that no fixture entry uses, and None is no item's pack; both give an
  // empty list rather than an error.
  EXPECT_TRUE(controller->GetPairMatchItemTypesAsPacks(P::Pack3).empty());
  EXPECT_TRUE(controller->GetPairMatchItemTypesAsPacks(P::None).empty());
}

TEST_F(PairControllerTest, OwnedPacksGiveTheirKindsInListOrder) {
  // Only the starting pack: exactly the Default kinds.
  EXPECT_EQ(controller->GetPairMatchItemTypesAsPackInventory({P::Default}),
            (std::vector<T>{T::Zebra, T::Cat, T::TextA}));
  // The inventory's own order does not matter; a kind in two owned packs comes once per config.
  EXPECT_EQ(controller->GetPairMatchItemTypesAsPackInventory({P::Pack1, P::Default}),
            (std::vector<T>{T::Zebra, T::Cat, T::TextA, T::Cat, T::Ferrari}));
  // Owning the same pack twice must not double its kinds.
  EXPECT_EQ(controller->GetPairMatchItemTypesAsPackInventory({P::Pack2, P::Pack2}),
            (std::vector<T>{T::Apple, T::Banana}));
  EXPECT_TRUE(controller->GetPairMatchItemTypesAsPackInventory({}).empty());
  // Pack40 has no configuration in the fixture and 500 is no pack at all; owning them adds
  // nothing.
  EXPECT_TRUE(controller->GetPairMatchItemTypesAsPackInventory({P::Pack40, static_cast<P>(500)}).empty());
}

TEST_F(PairControllerTest, WithoutAProfileStoreNoKindsAreOwned) {
  // Cleared first so that the count of one covers only the question below.
  world.ClearLog();
  EXPECT_TRUE(controller->GetPairMatchItemTypesAsPackInventory().empty());
  EXPECT_EQ(world.CountLog(LogType::Warning, "no profile store"), 1);
}

TEST_F(PairControllerTest, EveryCategoryHasAList) {
  EXPECT_EQ(TypesOf(controller->GetPairMatchItemConfigsAsCategory(C::Animals)), (std::vector<T>{T::Zebra, T::Cat}));
  EXPECT_EQ(TypesOf(controller->GetPairMatchItemConfigsAsCategory(C::Food)), (std::vector<T>{T::Apple, T::Banana}));
  EXPECT_EQ(TypesOf(controller->GetPairMatchItemConfigsAsCategory(C::Toys)), (std::vector<T>{T::Cat}));
  // These are categories without a fixture entry. They still have to be known to the registry,
  // which separates them from the value 12 further down.
  for (C unused : {C::Random, C::School, C::Home, C::Music, C::RPG, C::Nature, C::Hat, C::Uncategorized}) {
    EXPECT_TRUE(controller->GetPairMatchItemConfigsAsCategory(unused).empty()) << ToString(unused);
  }
  // The same list object on every call.
  EXPECT_EQ(&controller->GetPairMatchItemConfigsAsCategory(C::Food),
            &controller->GetPairMatchItemConfigsAsCategory(C::Food));
  // From here on only the warning for the unknown value should be in the log.
  world.ClearLog();
  // The value 12 is no member of the enum, so the registry returns its shared empty list and names
  // the number in the warning.
  EXPECT_TRUE(controller->GetPairMatchItemConfigsAsCategory(static_cast<C>(12)).empty());
  EXPECT_EQ(world.CountLog(LogType::Warning, "12 is no item category"), 1);
}

TEST_F(PairControllerTest, TheFirstConfigurationOfAKindAnswers) {
  const PairMatchItemConfig* cat = controller->GetAppropriatePairMatchItemConfigFromPairMatchItemType(T::Cat);
  ASSERT_NE(cat, nullptr);
  // The fixture has two cats, the third and the sixth entry. The name and the Default pack show
  // that the earlier one answered, not the Pack1 entry called "Second cat".
  EXPECT_EQ(cat->PairMatchItemName, "Cat");
  EXPECT_EQ(cat->PairMatchPack, P::Default);
  // Acorn is a real kind without a configuration here and 9999 is no kind; both have to come back
  // as null, which callers must check.
  EXPECT_EQ(controller->GetAppropriatePairMatchItemConfigFromPairMatchItemType(T::Acorn), nullptr);
  EXPECT_EQ(controller->GetAppropriatePairMatchItemConfigFromPairMatchItemType(static_cast<T>(9999)), nullptr);
}

TEST_F(PairControllerTest, ReplacingTheListRebuildsTheCategories) {
  // The new list holds a single owl, so any leftover of the seven fixture entries would show up in
  // the two answers below.
  controller->SetPairMatchItemConfigList({Config(T::Owl, P::Default, C::Animals)});
  EXPECT_EQ(TypesOf(controller->GetPairMatchItemConfigsAsCategory(C::Animals)), (std::vector<T>{T::Owl}));
  // Food held Apple and Banana before; an empty answer proves that the old grouping is gone.
  EXPECT_TRUE(controller->GetPairMatchItemConfigsAsCategory(C::Food).empty());
}

// No list is set here, so the answers must come from the catalogue, both before and after the
// first frame.
TEST(PairControllerDefaultListTest, StartsWithTheShippedCatalogue) {
  HeadlessWorld world;
  auto* controller = engine::GameObject::Create("PairController")->AddComponent<PairController>();
  // Category questions before the first frame already get full answers.
  const std::size_t letters = controller->GetPairMatchItemConfigsAsCategory(C::Letters).size();
  world.Step();
  // Expects as many configurations as there are item kinds.
  EXPECT_EQ(controller->GetPairMatchItemConfigList().size(), kPairMatchItemTypesCount);
  EXPECT_EQ(controller->GetPairMatchItemConfigsAsCategory(C::Letters).size(), letters);
  // At least one item for each of the 26 letters of the alphabet; the category may hold more.
  EXPECT_GE(letters, 26u);
  const std::vector<T> defaults = controller->GetPairMatchItemTypesAsPackInventory({P::Default});
  // With one owned pack, the inventory question and the pack question must agree in content and
  // order.
  EXPECT_EQ(defaults, controller->GetPairMatchItemTypesAsPacks(P::Default));
  EXPECT_GT(defaults.size(), controller->GetPairMatchItemTypesAsPacks(P::Pack1).size());
  // A pack without kinds would be an empty reward, so each one from Pack1 to Pack82 needs at least
  // one.
  for (int v = static_cast<int>(P::Pack1); v <= static_cast<int>(P::Pack82); ++v) {
    EXPECT_FALSE(controller->GetPairMatchItemTypesAsPacks(static_cast<P>(v)).empty()) << v;
  }
}

// The registry's profile store supplies the pack inventory: a new profile owns only Default, and a
// pack added later counts from the next question on.
TEST(PairControllerProfileTest, OwnedKindsFollowTheProfilesPackInventory) {
  testing_support::ProfileWorld w;
  auto* controller = w.registry->GetGameObject()->AddComponent<PairController>();
  // Registers the component under test, so that others reaching it through the registry get this
  // list and not another.
  w.registry->PairController = controller;
  controller->SetPairMatchItemConfigList({
      Config(T::Zebra, P::Default, C::Animals),
      Config(T::Apple, P::Pack1, C::Food),
      Config(T::Cat, P::Default, C::Animals),
  });
  UserController& user = w.Start();
  w.world.Step();
  // A precondition for the answers below: the new profile must own Default alone.
  ASSERT_EQ(user.GetPairMatchPackInventory(), (std::vector<P>{P::Default}));
  EXPECT_EQ(controller->GetPairMatchItemTypesAsPackInventory(), (std::vector<T>{T::Zebra, T::Cat}));
  user.AddPairMatchPackToPairMatchPackInventory(P::Pack1);
  // Apple lands between Zebra and Cat, its place in the list, although its pack was added last.
  // The registry is not told of the new pack; it reads the inventory again on each question.
  EXPECT_EQ(controller->GetPairMatchItemTypesAsPackInventory(), (std::vector<T>{T::Zebra, T::Apple, T::Cat}));
}

}  // namespace
