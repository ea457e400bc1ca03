#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace orvane {

class UserController;

// The attribution wrapper, as far as the invite link reaches it. Without the player's id the
// link fails at once with "User Id Empty!" (always so in this edition); the attribution service
// itself is not in this build, so any other request fails with a log line too. A long-lived
// controller of the registry.
class AppsFlyerController : public engine::Component {
 public:
  using LinkCallback = std::function<void(const std::string&)>;
  static constexpr const char* kUserIdEmptyError = "User Id Empty!";

  // Asks for the player's invite link (carrying "ref_user_id"); answers through one callback.
  void GenerateUserInviteLink(LinkCallback onGenerateInviteLinkSuccess, LinkCallback onGenerateInviteLinkFail);

  void Start() override;

 private:
  engine::Ref<UserController> _userController;
};

}  // namespace orvane
