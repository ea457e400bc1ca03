/*
 * Takes one token through the preference store, from absent to stored to removed, looking at both
 * the component and the raw key.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/storage/Preferences.h"
#include "game/core/RemoteNotificationController.h"
#include "testing/HeadlessWorld.h"

using namespace orvane;
using testing_support::HeadlessWorld;

namespace {

TEST(RemoteNotificationControllerTest, AnEmptyPushTokenRemovesThePreference) {
  HeadlessWorld world;
  auto* remote = engine::GameObject::Create("Registry")->AddComponent<RemoteNotificationController>();
  EXPECT_EQ(remote->GetPushToken(), "");
  remote->SetPushToken("token-1");
  EXPECT_EQ(engine::Preferences::GetString("PushToken"), "token-1");
  remote->SetPushToken("");
  // GetPushToken returns "" for a missing key and a stored empty string alike, so HasKey is what
  // proves the removal.
  EXPECT_FALSE(engine::Preferences::HasKey("PushToken"));
  EXPECT_EQ(remote->GetPushToken(), "");
}

}  // namespace
