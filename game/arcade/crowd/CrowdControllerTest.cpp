#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "game/arcade/crowd/CrowdTestSupport.h"

namespace orvane {
namespace {

using engine::Vec3;

TEST_F(CrowdSceneTest, TheCourseStartsACrowdOfTenInTheEquippedSkinThatRunsWhenReleased) {
  EXPECT_EQ(crowd_->CurrentCrowdAmount, 10);
  EXPECT_TRUE(crowd_->IsPreparing);
  CrowdAIController* leader = crowd_->CrowdLeader.Get();
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(leader->GetCrowdType(), CrowdTypes::Leader);
  ASSERT_NE(leader->Binder()->GetSkinConfig(), nullptr);
  EXPECT_EQ(leader->Binder()->GetSkinConfig()->SkinType, User()->GetEquippedSkinType());
  EXPECT_TRUE(leader->Agent()->IsOnNavMesh());
  const float startZ = leader->GetTransform()->GetPosition().z;
  level_->ReleaseRun();
  World().StepScaledSeconds(3.0);
  EXPECT_GT(leader->GetTransform()->GetPosition().z, startZ + 10.0f);
  for (CrowdAIController* m : Members()) EXPECT_GT(m->GetTransform()->GetPosition().z, -62.0f);
}

}  // namespace
}  // namespace orvane
