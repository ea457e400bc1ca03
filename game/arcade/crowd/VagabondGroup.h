#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Ref.h"
#include "game/profile/SkinTypes.h"

namespace orvane {

class CrowdAIController;
class SkinController;
class UserController;

// One ring of idle vagabonds along the course. Its object carries a trigger tagged
// "VagabondGroup": a crowd member entering it takes the whole ring into its crowd, and the ring
// returns to the object pool. The ring follows the equipped skin while it waits.
class VagabondGroup : public engine::Component {
 public:
  std::string _vagabondPrefab = "Arcade/Crowd/CrowdAI";
  float _vagabondRadius = 1.6f;

  void Awake() override;
  void OnDestroy() override;

  // Places the ring and spawns `vagabondSpawnCount` vagabonds around it, 360 / count degrees apart.
  void InitializeVagabondGroup(const engine::Vec3& vagabondGroupPosition, int vagabondSpawnCount);
  void AddVagabondToGroup(CrowdAIController* member);
  void RemoveVagabondFromGroup(CrowdAIController* member);
  const std::vector<engine::Ref<CrowdAIController>>& GetVagabondGroupList() const { return _vagabondGroupList; }
  void DestroyVagabondGroup();
  bool IsDestroyed() const { return _isDestroyed; }

 private:
  void OnSkinEquipped(SkinTypes previous, SkinTypes current);

  std::vector<engine::Ref<CrowdAIController>> _vagabondGroupList;
  bool _isDestroyed = false;
  UserController* _userController = nullptr;
  SkinController* _skinController = nullptr;
  bool _subscribed = false;
};

}  // namespace orvane
