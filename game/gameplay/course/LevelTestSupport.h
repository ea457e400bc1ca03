#pragma once
// Test support for levels and board generation: a profile world with the item registry and the
// item templates, and the gameplay scene built in it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/gameplay/board/PairController.h"
#include "game/gameplay/board/PairMatchItemCatalog.h"
#include "game/gameplay/board/PairMatchItemPrefabs.h"
#include "game/gameplay/course/GameplaySceneBuilder.h"
#include "game/gameplay/levels/LevelController.h"
#include "game/gameplay/levels/LevelGeneratorController.h"
#include "game/profile/ProfileTestSupport.h"

namespace testing_support {

using namespace orvane;

// A level record as text, with `extra` members appended (later members win).
inline std::string LevelJson(int id, int rows, int columns, int pairCount, const std::string& extra = "") {
  return R"({"levelId":)" + std::to_string(id) + R"(,"rowCount":)" + std::to_string(rows) + R"(,"columnCount":)" +
         std::to_string(columns) + R"(,"pairCount":)" + std::to_string(pairCount) +
         R"(,"levelTime":120,"itemScale":{"x":1,"y":1,"z":1})" + extra + "}";
}

inline std::string LevelsJson(const std::vector<std::string>& levels) {
  std::string text = R"({"version":1,"levels":[)";
  for (std::size_t i = 0; i < levels.size(); ++i) text += (i ? "," : "") + levels[i];
  return text + "]}";
}

// How many items of each kind.
inline std::map<PairMatchItemTypes, int> CountByType(const std::vector<PairMatchItem*>& items) {
  std::map<PairMatchItemTypes, int> counts;
  for (const PairMatchItem* item : items) ++counts[item->PairMatchItemType];
  return counts;
}

// The shipped configuration of a kind with another pack and category (same template).
inline PairMatchItemConfig ConfigAs(PairMatchItemTypes type, PairMatchPacks pack, PairMatchCategories category) {
  const PairMatchItemConfig* shipped = PairMatchItemCatalog::Current().Find(type);
  EXPECT_NE(shipped, nullptr) << ToString(type);
  PairMatchItemConfig config = shipped ? *shipped : PairMatchItemConfig{};
  config.PairMatchPack = pack;
  config.PairMatchCategory = category;
  return config;
}

// The registry, the profile (loaded, owning the Default pack) and the item registry with the
// shipped catalogue, in which the gameplay scene is built without its level course: its level
// controller, level generator, item container and board.
class LevelWorld {
 public:
  LevelWorld() {
    RegisterGameplaySceneContent();
    engine::GameObject* registryObject = profile.registry->GetGameObject();
    profile.registry->PairController = pairs = registryObject->AddComponent<PairController>();
    user = &profile.Start();
    user->SetPairMatchPackInventory({PairMatchPacks::Default});
    user->SetLastEarnedPairMatchPack(PairMatchPacks::Default);
    GameplaySceneOptions options;
    options.levelCourse = false;
    scene = BuildGameplayScene(options);
    container = scene.ItemContainer->GetGameObject();
    generator = scene.LevelGenerator.Get();
    levels = scene.Levels.Get();
    world().Step();  // first frame: the registry builds its category lists
  }

  testing_support::HeadlessWorld& world() { return profile.world; }
  ConfigController& config() { return *profile.config; }

  testing_support::ProfileWorld profile;
  UserController* user = nullptr;
  PairController* pairs = nullptr;
  GameplayScene scene;
  engine::GameObject* container = nullptr;
  LevelGeneratorController* generator = nullptr;
  LevelController* levels = nullptr;
};

}  // namespace testing_support
