// Referrals through the shipped start-up and the fake backend: the guarded registration of the
// inviter, the add-friend answer, the gift claim and the invite popup.
#include <gtest/gtest.h>

#include <memory>

#include "engine/storage/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/rankings/InviteFriendsPopup.h"
#include "game/rankings/InviteFriendsPopupArgs.h"
#include "game/rankings/LeaderboardTestSupport.h"
#include "platform/device/SimulatedShareExtension.h"

namespace {

using namespace testing_support;

// These have to match the paths the game really requests: a path nobody calls would let the zero
// count in the first test pass without proving anything.
constexpr const char* kAddPath = "/referral/addReferralFriend";
constexpr const char* kClaimPath = "/referral/claimReferralGifts";

TEST(Referrals, TheRegistrationWaitsForTheTokenAndAnUploadAndSendsNothingWithoutAUserId) {
  // Starts the game without a session token, as the next line confirms, so the registration has
  // something to wait for.
  LeaderboardGame game(false);
  ASSERT_TRUE(game.user->Token.empty());
  // Start-up may have uploaded already, so later checks compare with this count rather than with
  // zero.
  const std::size_t uploads = game.backend.RequestCount(kUploadPath);
  game.user->SetReferrerUserId("inviter-1");
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.backend.RequestCount(kUploadPath), uploads);

  // The token arrives: an upload, then the guarded send, which this edition's empty user id stops.
  game.user->Token = kToken;
  // Assigning the token does not notify the controller, so the event is raised by hand.
  game.user->OnTokenReceived.Invoke();
  ASSERT_TRUE(game.StepUntil([&] { return game.backend.RequestCount(kUploadPath) > uploads; }));
  game.world.StepSeconds(1.0);
  // Empty, all zeros and usable: the first two are refused for themselves, while "ad-7" passes
  // that check and shows that the missing user id alone is enough to stop the send.
  for (const char* adId : {"", "00000000-0000-0000-0000-000000000000", "ad-7"}) {
    SCOPED_TRACE(adId);
    game.registry->SessionDataController->AdvertisingIdentifier = adId;
    game.registry->ReferralController->SendReferrerUserIdIfExist();
  }
  game.world.StepSeconds(1.0);
  EXPECT_EQ(game.backend.RequestCount(kAddPath), 0u);
  // Nothing was sent, so the inviter id must still be stored for a later attempt.
  EXPECT_EQ(game.user->GetReferrerUserId(), "inviter-1");
}

TEST(Referrals, AnAcceptedRegistrationEmptiesTheInviterOnceAndRaisesTheEvent) {
  LeaderboardGame game;
  ReferralController& referrals = *game.registry->ReferralController;
  game.user->SetReferrerUserId("inviter-2");
  game.world.StepSeconds(0.5);
  std::vector<std::string> changes;
  // Subscribed after "inviter-2" was set, so the list records only what the answer changes.
  game.user->OnReferrerUserIdChanged.Subscribe([&](const std::string& id) { changes.push_back(id); });
  int added = 0;
  referrals.OnReferralFriendAdded.Subscribe([&] { ++added; });
  std::vector<ReturnCodes> codes;
  // Calls the request directly, because the guarded send would stop at the empty user id.
  referrals.AddReferralFriend("inviter-2", "ad-1", [&](ReturnCodes code) { codes.push_back(code); });
  ASSERT_TRUE(game.StepUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(codes, std::vector<ReturnCodes>{ReturnCodes::OK});
  // Exactly one change, to the empty id: the accepted answer clears the inviter once.
  EXPECT_EQ(changes, std::vector<std::string>{""});
  EXPECT_EQ(added, 1);
  EXPECT_EQ(game.user->GetReferrerUserId(), "");
  EXPECT_EQ(game.backend.LastBody(kAddPath)["referrerUserId"], "inviter-2");
  EXPECT_EQ(game.backend.LastBody(kAddPath)["userAdId"], "ad-1");
  game.world.StepSeconds(1.0);
  // Still one request a second later: the change event raised by the emptied id did not start
  // another registration.
  EXPECT_EQ(game.backend.RequestCount(kAddPath), 1u);
  EXPECT_TRUE(game.HasSupportLine("Add Friend Response. Return Code: OK"));

  // A refusal keeps the id.
  game.user->SetReferrerUserId("inviter-3");
  // Makes the next answer on this path a refusal with code 12; the code must reach the callback
  // unchanged.
  game.backend.ScriptNext(kAddPath, BackendScript{.code = 12});
  codes.clear();
  referrals.AddReferralFriend("inviter-3", "ad-1", [&](ReturnCodes code) { codes.push_back(code); });
  ASSERT_TRUE(game.StepUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(static_cast<int>(codes[0]), 12);
  EXPECT_EQ(game.user->GetReferrerUserId(), "inviter-3");
  // The count stays at 1 from the accepted registration, so the refusal raised no event.
  EXPECT_EQ(added, 1);
}

TEST(Referrals, AClaimReplacesTheGiftsAndAddsAHundredGoldAndARefusalChangesNothing) {
  LeaderboardGame game;
  ReferralController& referrals = *game.registry->ReferralController;
  // The device knows two gifts and the backend below three. The difference, g9, later tells a
  // replaced list from one that was only shortened on the device.
  game.user->SetReferralGifts({{"g1", "f1", "A"}, {"g2", "f2", "B"}});
  engine::Json profile = game.backend.Profile(kToken);
  profile["referralGifts"] = engine::Json::array({engine::Json{{"giftId", "g1"}, {"userId", "f1"}, {"userName", "A"}},
                                                  engine::Json{{"giftId", "g2"}, {"userId", "f2"}, {"userName", "B"}},
                                                  engine::Json{{"giftId", "g9"}, {"userId", "f9"}, {"userName", "N"}}});
  game.backend.SetProfile(kToken, profile);
  const int gold = game.user->GetGold();

  game.backend.ScriptNext(kClaimPath, BackendScript{.code = 12});
  std::vector<ReturnCodes> codes;
  // Starts as true so that only a callback with a null list can turn it false.
  bool listGiven = true;
  referrals.ClaimReferralGifts("f1", [&](ReturnCodes code, const std::vector<ReferralGiftDTO>* remaining) {
    codes.push_back(code);
    listGiven = remaining != nullptr;
  });
  ASSERT_TRUE(game.StepUntil([&] { return !codes.empty(); }));
  EXPECT_FALSE(listGiven);
  EXPECT_EQ(game.user->GetGold(), gold);
  // The refused claim leaves both stored gifts in place, including g1, which the next claim then
  // takes.
  EXPECT_EQ(game.user->GetReferralGifts().size(), 2u);

  codes.clear();
  referrals.ClaimReferralGifts("f1",
                               [&](ReturnCodes code, const std::vector<ReferralGiftDTO>*) { codes.push_back(code); });
  ASSERT_TRUE(game.StepUntil([&] { return !codes.empty(); }));
  EXPECT_EQ(codes[0], ReturnCodes::OK);
  EXPECT_EQ(game.backend.LastBody(kClaimPath)["claimUserIds"], engine::Json::array({"f1"}));
  EXPECT_EQ(game.user->GetGold(), gold + 100);
  // The backend's remaining list replaces the stored one whole (the third gift came with it).
  ASSERT_EQ(game.user->GetReferralGifts().size(), 2u);
  EXPECT_EQ(game.user->GetReferralGifts()[1].giftId, "g9");
  EXPECT_TRUE(game.HasSupportLine("Friend Gift Claimed. Gold Reward: 100"));
}

TEST(Referrals, TheInvitePopupNeverOpensByItselfAndSharesTheLinkAloneThenCloses) {
  LeaderboardGame game;
  ReferralController& referrals = *game.registry->ReferralController;
  EXPECT_FALSE(referrals.ShouldShowInviteFriendsPopupAutomatic());
  referrals.ShowInAppOfferPopupAutomatic();
  // No step runs between the stamp and this check, so both read the same client time.
  EXPECT_EQ(engine::Preferences::GetInt("LastShowInviteFriendsPopupTime"),
            game.registry->TimeController->GetClientUTCTimestamp());
  ASSERT_TRUE(game.world.StepUntil(
      [&] { return dynamic_cast<InviteFriendsPopup*>(game.Popups().GetCurrentActivePopup()) != nullptr; }));
  auto* popup = dynamic_cast<InviteFriendsPopup*>(game.Popups().GetCurrentActivePopup());
  game.world.StepSeconds(0.5);
  // The popup must promise the same amount that a claim pays, kReferralGiftGold.
  EXPECT_EQ(popup->GetSceneReferences()._inviteFriendsGoldCountText->GetText(), "100");

  // The real invite fails at once: the button is usable again and nothing is shared.
  auto* share = platform::SimulatedShareExtension::Current();
  game.Tap(popup->GetSceneReferences()._inviteFriendsButton.Get());
  EXPECT_TRUE(popup->GetSceneReferences()._inviteFriendsButton->IsInteractable());
  EXPECT_TRUE(share->Shares().empty());
  EXPECT_TRUE(game.Popups().IsPopupActive());

  // The link is handed over by hand, since the real invite fails here. The shared text must then
  // be the link with nothing added.
  popup->OnGenerateInviteLinkSuccess("https://orvane.example/i/xyz");
  ASSERT_EQ(share->Shares().size(), 1u);
  EXPECT_EQ(share->Shares()[0].text, "https://orvane.example/i/xyz");
  EXPECT_EQ(share->Shares()[0].title, "Orvane");
  EXPECT_EQ(share->Shares()[0].chooserTitle, "Invite Friend");
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }));
  // The dark layer behind the popups must go as well, or it would stay over the menu.
  EXPECT_FALSE(LeaderboardGame::Active(game.Popups().GetSceneReferences()._darkImage.Get()));
}

TEST(Referrals, ALinkThatComesAfterTheInvitePopupClosedSharesNothing) {
  LeaderboardGame game;
  bool invited = false;
  game.Popups().ShowInviteFriendsPopup(
      std::make_shared<InviteFriendsPopupArgs>([&] { invited = true; }, nullptr, nullptr));
  ASSERT_TRUE(game.world.StepUntil(
      [&] { return dynamic_cast<InviteFriendsPopup*>(game.Popups().GetCurrentActivePopup()) != nullptr; }));
  engine::Ref<InviteFriendsPopup> popup(dynamic_cast<InviteFriendsPopup*>(game.Popups().GetCurrentActivePopup()));
  game.world.StepSeconds(0.5);
  popup->OnCloseButtonClicked();
  // No step runs between the close and this call, so the link arrives while the popup is still
  // closing.
  popup->OnGenerateInviteLinkSuccess("https://late.example");
  EXPECT_TRUE(platform::SimulatedShareExtension::Current()->Shares().empty());
  ASSERT_TRUE(game.world.StepUntil([&] { return !game.Popups().IsPopupActive(); }));
  // The invite button was never pressed, so neither closing nor the late link may run its
  // callback.
  EXPECT_FALSE(invited);
}

}  // namespace
