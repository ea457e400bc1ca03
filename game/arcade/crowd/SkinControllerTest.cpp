/*
 * Runs the skin controller inside a started shipped game and checks its lookups, reward choices,
 * purchases and equipping, then the binding of skin models and the parsing of skin records. The
 * fixture starts one game per test and reaches the controllers through the registry, so the tests
 * work on the same instances the game uses. Reward tests set up ownership through the profile and,
 * where the shipped skins would not do, swap in a small configuration. The save test manages its
 * own games because it needs two of them over one data directory.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/mesh/MeshFilter.h"
#include "game/arcade/crowd/SkinBinder.h"
#include "game/arcade/crowd/SkinController.h"
#include "game/arcade/crowd/SkinModels.h"
#include "game/core/ControllerManager.h"
#include "game/core/VexoLogController.h"
#include "game/profile/UserController.h"
#include "testing/ShippedGame.h"
#include "testing/TempDir.h"

namespace orvane {
namespace {

// The tests count on the enumerators being numbered like their names, so that Skin(17) is Skin17.
SkinTypes Skin(int n) { return static_cast<SkinTypes>(n); }

class SkinControllerTest : public ::testing::Test {
 protected:
  // A failed start is a fatal failure here, which keeps the test body from running against missing
  // controllers.
  void SetUp() override { ASSERT_TRUE(game_.Start()); }
  SkinController* Skins() const { return ControllerManager::Instance()->SkinController.Get(); }
  UserController* User() const { return ControllerManager::Instance()->UserController.Get(); }
  void Own(const std::vector<int>& skins) {
    for (int n : skins) User()->AddSkinToSkinInventory(Skin(n));
  }
  // Both ends are included: Range(1, 3) gives 1, 2, 3.
  static std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int n = from; n <= to; ++n) out.push_back(n);
    return out;
  }
  // Five skins of orders 1 to 5 (given out of order, as a scene may list them).
  void FiveSkins() {
    std::vector<SkinConfig> configs;
    // The shuffled sequence makes the reward tests depend on the controller's own sorting. Type
    // and order share one number, so an expected answer can be read as either.
    for (int order : {3, 1, 5, 2, 4}) {
      SkinConfig c;
      c.SkinType = Skin(order);
      c.SkinOrder = order;
      c.SkinRarityType = SkinRarityTypes::Common;
      c.SkinPrefabName = SkinModelName(Skin(order));
      configs.push_back(c);
    }
    // The game has already started, so this call replaces the shipped skins and sorts again. All
    // five skins are Common and no rarities are given, which leaves the random reward without a
    // Rare skin to fall back on.
    Skins()->SetConfigs(configs, {});
  }

  testing_support::ShippedGame game_;
};

TEST_F(SkinControllerTest, TheShippedSkinsAreTwentyInThreeRaritiesWithTheirPrices) {
  const SkinController* skins = Skins();
  ASSERT_EQ(skins->OrderSkinTypesList().size(), 20u);
  for (int n = 1; n <= 20; ++n) {
    const SkinConfig* c = skins->GetAppropriateSkinConfigFromSkinType(Skin(n));
    // Fatal, because the lines below dereference the result.
    ASSERT_NE(c, nullptr) << n;
    // The expected split is 1 to 10 Common, 11 to 17 Rare and 18 to 20 Legendary.
    EXPECT_EQ(c->SkinRarityType, n <= 10   ? SkinRarityTypes::Common
                                 : n <= 17 ? SkinRarityTypes::Rare
                                           : SkinRarityTypes::Legendary);
    EXPECT_EQ(skins->OrderSkinTypesList()[static_cast<std::size_t>(n - 1)], Skin(n));
    // Comparing addresses shows that both lookups find the same entry, which would fail if an
    // earlier skin had the same order.
    EXPECT_EQ(skins->GetAppropriateSkinConfigFromSkinOrder(c->SkinOrder), c);
  }
  EXPECT_EQ(skins->GetAppropriateSkinRarityConfigFromSkinRarityType(SkinRarityTypes::Common)->DiamondCost, 500);
  EXPECT_EQ(skins->GetAppropriateSkinRarityConfigFromSkinRarityType(SkinRarityTypes::Rare)->DiamondCost, 1000);
  EXPECT_EQ(skins->GetAppropriateSkinRarityConfigFromSkinRarityType(SkinRarityTypes::Legendary)->DiamondCost, 2500);
  EXPECT_EQ(skins->GetAppropriateSkinConfigFromSkinType(SkinTypes::None), nullptr);
  EXPECT_EQ(skins->GetAppropriateSkinConfigFromSkinOrder(99), nullptr);
  EXPECT_FALSE(skins->IsSkinBought(SkinTypes::None));
  EXPECT_TRUE(skins->IsSkinEquipped(SkinTypes::Skin1));
}

TEST_F(SkinControllerTest, TheRandomRewardIsAnUnownedCommonThenAnUnownedRareThenAnyRare) {
  struct Case {
    const char* name;
    std::vector<int> owned;
    std::set<int> answers;
  };
  // Skins 1 to 13 and 15 to 20 are owned, so no Common skin is left and 14 is the one unowned Rare
  // skin.
  std::vector<int> allButRare14 = Range(1, 13);
  for (int n : Range(15, 20)) allButRare14.push_back(n);
  const Case cases[] = {
      {"nothing owned", {}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
      {"one common left",
       [] {
         auto v = Range(1, 10);
         // Index 6 of 1 to 10 holds 7, so Skin7 stays unowned. All Rare skins are unowned too, and
         // the single answer 7 shows that Common goes first.
         v.erase(v.begin() + 6);
         return v;
       }(),
       {7}},
      {"every common owned, one rare left", allButRare14, {14}},
      {"everything owned", Range(1, 20), {11, 12, 13, 14, 15, 16, 17}},
  };
  for (const Case& c : cases) {
    // The cases share one game, so the inventory is emptied before each of them.
    User()->SetSkinInventory({});
    Own(c.owned);
    std::set<int> seen;
    // The choice is random, so the test collects many draws and checks the set of them rather than
    // a single result.
    for (int draw = 0; draw < 200; ++draw) seen.insert(static_cast<int>(Skins()->GetRandomSkinRewardType()));
    for (int s : seen) EXPECT_TRUE(c.answers.count(s)) << c.name << " gave " << s;
    if (c.answers.size() == 1) {
      EXPECT_EQ(seen, c.answers) << c.name;
    }
    // At least three different skins must turn up when three or more are possible, which catches a
    // choice stuck on one element. With a single possible answer the minimum is one.
    EXPECT_GE(seen.size(), std::min<std::size_t>(c.answers.size(), 3)) << c.name;
  }
}

TEST_F(SkinControllerTest, TheNextRewardIsTheNextUnownedOrderCyclingAndTheHighestWhenAllAreOwned) {
  FiveSkins();
  struct Case {
    std::vector<int> owned;
    int current;
    int answer;
  };
  // In the case {1, 3} with current 3, the unowned orders are 2, 4 and 5. As 3 is below 5 the
  // bound is 3, so 2 is passed over and 4 is the answer.
  const Case cases[] = {
      {{1, 2}, 2, 3},
      {{1, 2}, 5, 3},
      {{1, 2}, 1, 3},
      {{1, 3}, 3, 4},
      {{1, 2, 3, 4, 5}, 2, 5},
      // Past the last unowned order the bound is the first order, and nothing unowned lies above it.
      {{2, 3, 4, 5}, 4, 5},
      // A current skin without a configuration counts from the first order (logged).
      {{1, 2}, 17, 3},
  };
  for (const Case& c : cases) {
    User()->SetSkinInventory({});
    Own(c.owned);
    EXPECT_EQ(Skins()->GetNextSkinRewardType(Skin(c.current)), Skin(c.answer)) << "current " << c.current;
  }
  // The text comes from the last case, whose current skin 17 is not among the five configured
  // ones.
  EXPECT_GE(game_.World().CountLog(engine::LogType::Warning, "Skin17 has no configuration"), 1);
}

TEST_F(SkinControllerTest, AConfigurationWithoutRareSkinsGivesNoRandomRewardAndSaysSo) {
  FiveSkins();
  // With all five Common skins owned and no Rare skin configured, each of the three candidate
  // steps comes up empty.
  Own({1, 2, 3, 4, 5});
  EXPECT_EQ(Skins()->GetRandomSkinRewardType(), SkinTypes::None);
  EXPECT_EQ(game_.World().CountLog(engine::LogType::Warning, "no skin can be a random reward"), 1);
  // An empty configuration takes the early exit of GetNextSkinRewardType, before front() and
  // back() of the sorted list are used.
  Skins()->SetConfigs({}, {});
  EXPECT_EQ(Skins()->GetNextSkinRewardType(SkinTypes::Skin1), SkinTypes::None);
}

TEST(SkinControllerSaveTest, BuyingTwiceRaisesTwoEventsAddsOneSkinAndIsSaved) {
  testing_support::TempDir data;
  testing_support::WorldOptions options;
  options.dataDir = data.Path().string();
  {
    testing_support::ShippedGame game(options);
    ASSERT_TRUE(game.Start());
    SkinController* skins = ControllerManager::Instance()->SkinController.Get();
    std::vector<SkinTypes> bought;
    skins->SkinBought.Subscribe([&](SkinTypes s) { bought.push_back(s); });
    // The controller's warning goes through VexoLogController, whose switch is static. It is on
    // just for the two purchases and off again before the checks, so it does not carry over into
    // other tests.
    VexoLogController::IsLoggingEnabled = true;
    skins->BuySkin(SkinTypes::Skin12);
    skins->BuySkin(SkinTypes::Skin12);
    VexoLogController::IsLoggingEnabled = false;
    EXPECT_EQ(bought, (std::vector<SkinTypes>{SkinTypes::Skin12, SkinTypes::Skin12}));
    const auto& inventory = ControllerManager::Instance()->UserController->GetSkinInventory();
    // Both purchases raise the event, but the second finds the skin owned and must not add it
    // again.
    EXPECT_EQ(std::count(inventory.begin(), inventory.end(), SkinTypes::Skin12), 1);
    EXPECT_EQ(game.World().CountLog(engine::LogType::Warning, "[SkinController] -> Skin Already Equipped -> Skin12"),
              1);
    // The world runs a few steps before the game is torn down.
    game.World().Step(5);
  }
  testing_support::ShippedGame again(options);
  ASSERT_TRUE(again.Start());
  EXPECT_TRUE(ControllerManager::Instance()->SkinController->IsSkinBought(SkinTypes::Skin12));
}

TEST_F(SkinControllerTest, EquippingTheWornSkinRaisesTheEventWithItTwice) {
  std::vector<std::pair<SkinTypes, SkinTypes>> equipped;
  Skins()->SkinEquipped.Subscribe([&](SkinTypes a, SkinTypes b) { equipped.emplace_back(a, b); });
  VexoLogController::IsLoggingEnabled = true;
  Skins()->EquipSkin(SkinTypes::Skin3);
  Skins()->EquipSkin(SkinTypes::Skin3);
  VexoLogController::IsLoggingEnabled = false;
  ASSERT_EQ(equipped.size(), 2u);
  // A fresh profile wears Skin1, so the first call reports a change from it. The second call
  // changes nothing and carries Skin3 on both sides, which is how a listener can tell a repeat.
  EXPECT_EQ(equipped[0], std::make_pair(SkinTypes::Skin1, SkinTypes::Skin3));
  EXPECT_EQ(equipped[1], std::make_pair(SkinTypes::Skin3, SkinTypes::Skin3));
  EXPECT_EQ(User()->GetEquippedSkinType(), SkinTypes::Skin3);
  EXPECT_EQ(game_.World().CountLog(engine::LogType::Warning, "Skin Already Equipped -> Skin3"), 1);
}

TEST_F(SkinControllerTest, BindingTwiceLeavesOneModelPlacedOnTheSkinLayer) {
  engine::GameObject* character = engine::GameObject::Create("Character");
  // The holder is a child of the character that carries the binder, and the bound model is
  // expected beneath it.
  engine::GameObject* holder = engine::GameObject::Create("Holder", character->GetTransform());
  auto* binder = character->AddComponent<SkinBinder>();
  binder->SetSceneReferences({holder->GetTransform()});
  binder->_skinLayer = 22;
  binder->_skinPosition = {0, 0.1f, 0};
  binder->_skinRotation = {0, 90, 0};
  binder->_skinScale = {1, 1, 1};
  binder->_skinScaleMultiplier = 1.5f;
  // The binder is reused for both detail levels, so the second round starts with the Skin9 model
  // of the first still bound.
  for (const bool high : {true, false}) {
    binder->_isHighPoly = high;
    binder->BindSkin(*Skins()->GetAppropriateSkinConfigFromSkinType(SkinTypes::Skin4));
    binder->BindSkin(*Skins()->GetAppropriateSkinConfigFromSkinType(SkinTypes::Skin9));
    // Skin4 was bound just before Skin9, so a count of one shows that binding removes the former
    // model.
    ASSERT_EQ(holder->GetTransform()->GetChildCount(), 1);
    engine::GameObject* model = holder->GetTransform()->GetChild(0)->GetGameObject();
    EXPECT_EQ(model, binder->ActiveSkinPrefab());
    EXPECT_EQ(model->GetName(), "Skin9Model");
    const auto* face =
        model->GetTransform()->Find("Body/Head/Face")->GetGameObject()->GetComponent<engine::MeshFilter>();
    ASSERT_TRUE(face->GetMesh()->primitive.has_value());
    // The face mesh tells the two detail levels apart: 16 segments for high and 6 for low.
    EXPECT_EQ(face->GetMesh()->primitive->segments, high ? 16 : 6);
    EXPECT_EQ(binder->GetSkinConfig()->SkinType, SkinTypes::Skin9);
    // The scale of 1 times the multiplier of 1.5 gives 1.5.
    EXPECT_NEAR(model->GetTransform()->GetLocalScale().x, 1.5f, 1e-5f);
    EXPECT_NEAR(model->GetTransform()->GetLocalEulerAngles().y, 90.0f, 1e-3f);
    // The layer is read from a nested part, so it has to reach the model's descendants and not
    // just its root.
    EXPECT_EQ(model->GetTransform()->Find("Body/Head")->GetGameObject()->GetLayer(), 22);
    ASSERT_TRUE(binder->SkinAnimator);
    EXPECT_TRUE(binder->SkinAnimator->HasState("idle2"));
    EXPECT_TRUE(binder->SkinAnimator->HasState("die"));
    ASSERT_TRUE(binder->SkinMeshRenderer);
    EXPECT_EQ(binder->SkinMeshRenderer->GetMaterials().size(), 4u);
    EXPECT_FALSE(binder->SkinCollider);
  }
  binder->DestroySkin();
  EXPECT_EQ(holder->GetTransform()->GetChildCount(), 0);
  EXPECT_EQ(binder->GetSkinConfig(), nullptr);
  EXPECT_FALSE(binder->SkinAnimator);
  // A second call with nothing bound must do no harm.
  binder->DestroySkin();
}

TEST(SkinConfigsTest, BadRecordsAreRefusedByNameAndTheRestStay) {
  // Record 0 is valid and each later skin record breaks one rule. Error messages count records
  // from zero, so the repeated Skin1 is record 5.
  const SkinConfigs configs = SkinConfigs::Parse(R"({
    "skins": [
      {"SkinType": "Skin1", "SkinRarityType": "Common", "SkinPrefabName": "Skin1Model", "SkinName": "A",
       "SkinPreviewSprite": "SkinPreview1", "SkinOrder": 1, "RequiredDiamondAmount": 100},
      {"SkinType": "Skin99", "SkinRarityType": "Common", "SkinPrefabName": "X", "SkinName": "B",
       "SkinPreviewSprite": "P", "SkinOrder": 2, "RequiredDiamondAmount": 0},
      {"SkinType": "Skin2", "SkinRarityType": "Mythic", "SkinPrefabName": "X", "SkinName": "C",
       "SkinPreviewSprite": "P", "SkinOrder": 3, "RequiredDiamondAmount": 0},
      {"SkinType": "Skin3", "SkinRarityType": "Rare", "SkinName": "D", "SkinPreviewSprite": "P", "SkinOrder": 4,
       "RequiredDiamondAmount": 0},
      {"SkinType": "Skin4", "SkinRarityType": "Rare", "SkinPrefabName": "../../etc", "SkinName": "E",
       "SkinPreviewSprite": "P", "SkinOrder": 5, "RequiredDiamondAmount": 0},
      {"SkinType": "Skin1", "SkinRarityType": "Rare", "SkinPrefabName": "Y", "SkinName": "F",
       "SkinPreviewSprite": "P", "SkinOrder": 6, "RequiredDiamondAmount": 0},
      7
    ],
    "rarities": [{"SkinRarityType": "Rare", "DiamondCost": 1000}, {"SkinRarityType": "Rare", "DiamondCost": -1},
                 {"DiamondCost": 5}]
  })");
  ASSERT_EQ(configs.skins.size(), 1u);
  EXPECT_EQ(configs.skins[0].SkinType, SkinTypes::Skin1);
  // The first Rare entry stays. The second has the cost -1, which is reported like a missing cost.
  ASSERT_EQ(configs.rarities.size(), 1u);
  const std::vector<std::string> expected = {"skin record 1 names the unknown skin \"Skin99\"",
                                             "skin record 2 names the unknown rarity \"Mythic\"",
                                             "skin record 3 has no SkinPrefabName",
                                             "skin record 4 has a SkinPrefabName that is not a plain name",
                                             "skin record 5 repeats Skin1",
                                             "skin record 6 is not an object",
                                             "rarity record 1 has no DiamondCost",
                                             "rarity record 2 has no SkinRarityType"};
  // Six skin errors and two rarity errors are expected, in the order of the records.
  ASSERT_EQ(configs.errors.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NE(configs.errors[i].find(expected[i]), std::string::npos) << configs.errors[i];
  }
  // Unfinished JSON, a list at the top level, an empty skin list and empty text each give no skins
  // and exactly one error.
  for (const char* text : {"{", "[]", "{\"skins\": []}", ""}) {
    const SkinConfigs broken = SkinConfigs::Parse(text);
    EXPECT_TRUE(broken.skins.empty());
    ASSERT_EQ(broken.errors.size(), 1u) << text;
  }
}

}  // namespace
}  // namespace orvane
