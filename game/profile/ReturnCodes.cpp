/*
 * Turns backend result codes into readable text and tells known codes from unknown ones. One
 * switch, in NameOf, holds the names, and both public functions ask it: ToString copies the name
 * it finds or falls back to the decimal number, and IsDefined only checks that a name came back.
 * An empty view is therefore the one sign of an unknown code, and the two functions cannot
 * disagree about which codes are known. Nothing is stored between calls, so they need no set-up
 * and no order. A new code gets its text and becomes defined through a single added case.
 */
#include "game/profile/ReturnCodes.h"

#include <string_view>

namespace orvane {
namespace {

// The member's name, or an empty view for a value that is no member.
std::string_view NameOf(ReturnCodes code) {
  // There is no default label on purpose worth keeping: a compiler with switch warnings on can
  // then point out an enumerator that has no case. The order of the cases has no effect on the
  // result, and two labels with the same number would not compile. The returned views point at
  // string literals, which live as long as the program, so handing them out by value leaves
  // nothing dangling.
  switch (code) {
    // The value -10, which the client meets when an answer's signature check failed, so this name
    // in a log can come from the check on the device and not from a code the backend sent.
    case ReturnCodes::InvalidHash: return "InvalidHash";
    case ReturnCodes::Unauthorized: return "Unauthorized";
    case ReturnCodes::ServerNotReady: return "ServerNotReady";
    case ReturnCodes::RedisDBQueryError: return "RedisDBQueryError";
    case ReturnCodes::CloudStoreError: return "CloudStoreError";
    // The value -1 is also what a fresh envelope holds before a valid answer fills it. This text
    // can therefore mean that no valid answer arrived at all, not only that the server reported an
    // error.
    case ReturnCodes::InternalServerError: return "InternalServerError";
    // The value is 0, so a value-initialised ReturnCodes{} reads as "OK" and counts as defined.
    // Code that needs to tell "not answered yet" from success has to start from -1, as the
    // envelope does.
    case ReturnCodes::OK: return "OK";
    case ReturnCodes::CheatDetected: return "CheatDetected";
    case ReturnCodes::AlreadyUsingNewUpdateSystem: return "AlreadyUsingNewUpdateSystem";
    case ReturnCodes::NotUsingNewUpdateSystem: return "NotUsingNewUpdateSystem";
    // The value is 5: static_cast<ReturnCodes>(5) lands here and ToString gives "AlreadyClaimed".
    // The star chest and guild tournament rewards have longer names of their own further down,
    // which begin with the same word pair.
    case ReturnCodes::AlreadyClaimed: return "AlreadyClaimed";
    case ReturnCodes::AlreadyRequestHelp: return "AlreadyRequestHelp";
    case ReturnCodes::AlreadySendHelpLimitMaxed: return "AlreadySendHelpLimitMaxed";
    case ReturnCodes::MissingLevelId: return "MissingLevelId";
    case ReturnCodes::MissingLevelVersion: return "MissingLevelVersion";
    case ReturnCodes::MissingVersion: return "MissingVersion";
    case ReturnCodes::EmptyList: return "EmptyList";
    case ReturnCodes::MissingUserData: return "MissingUserData";
    case ReturnCodes::MissingUserId: return "MissingUserId";
    case ReturnCodes::MissingUsername: return "MissingUsername";
    // The literals repeat the enumerators letter for letter, odd plurals included. Tidying the
    // text alone would make the logged name impossible to find by searching for the enumerator.
    case ReturnCodes::MissingLevelDatas: return "MissingLevelDatas";
    case ReturnCodes::MissingFacebookId: return "MissingFacebookId";
    case ReturnCodes::InvalidFacebookId: return "InvalidFacebookId";
    case ReturnCodes::MissingFacebookAccessToken: return "MissingFacebookAccessToken";
    case ReturnCodes::InvalidFacebookAccessToken: return "InvalidFacebookAccessToken";
    case ReturnCodes::MissingGameCenterId: return "MissingGameCenterId";
    case ReturnCodes::InvalidGameCenterId: return "InvalidGameCenterId";
    case ReturnCodes::MissingGooglePlayGamesId: return "MissingGooglePlayGamesId";
    case ReturnCodes::InvalidGooglePlayGamesId: return "InvalidGooglePlayGamesId";
    case ReturnCodes::MissingGooglePlayGamesAuthToken: return "MissingGooglePlayGamesAuthToken";
    case ReturnCodes::InvalidGooglePlayGamesAuthToken: return "InvalidGooglePlayGamesAuthToken";
    case ReturnCodes::MissingHighScore: return "MissingHighScore";
    case ReturnCodes::InvalidHighScore: return "InvalidHighScore";
    case ReturnCodes::MissingCountryCode: return "MissingCountryCode";
    case ReturnCodes::MissingSearchPattern: return "MissingSearchPattern";
    case ReturnCodes::InvalidSearchPattern: return "InvalidSearchPattern";
    case ReturnCodes::MissingGuild: return "MissingGuild";
    case ReturnCodes::MissingGuildId: return "MissingGuildId";
    case ReturnCodes::InvalidGuildId: return "InvalidGuildId";
    case ReturnCodes::MissingGuildName: return "MissingGuildName";
    case ReturnCodes::InvalidGuildName: return "InvalidGuildName";
    case ReturnCodes::MissingGuildStatus: return "MissingGuildStatus";
    case ReturnCodes::InvalidGuildStatus: return "InvalidGuildStatus";
    case ReturnCodes::MissingGuildLevelRequirement: return "MissingGuildLevelRequirement";
    case ReturnCodes::InvalidGuildLevelRequirement: return "InvalidGuildLevelRequirement";
    case ReturnCodes::EmptyGuildsList: return "EmptyGuildsList";
    case ReturnCodes::MissingGuildMember: return "MissingGuildMember";
    case ReturnCodes::InvalidGuildMember: return "InvalidGuildMember";
    case ReturnCodes::AlreadyJoinedGuild: return "AlreadyJoinedGuild";
    case ReturnCodes::NotJoinedGuild: return "NotJoinedGuild";
    case ReturnCodes::AlreadyFullGuild: return "AlreadyFullGuild";
    case ReturnCodes::AlreadyAppliedToGuild: return "AlreadyAppliedToGuild";
    case ReturnCodes::AlreadyKickedFromGuild: return "AlreadyKickedFromGuild";
    case ReturnCodes::AlreadyDeniedApplyGuild: return "AlreadyDeniedApplyGuild";
    case ReturnCodes::AlreadyAcceptedApplyGuild: return "AlreadyAcceptedApplyGuild";
    // This is a separate code from Unauthorized near the top, with a separate text. Code that
    // reacts to one of them does not cover the other, so each has to be compared by its own
    // enumerator.
    case ReturnCodes::InvalidAuthorization: return "InvalidAuthorization";
    case ReturnCodes::MissingFields: return "MissingFields";
    case ReturnCodes::InvalidFields: return "InvalidFields";
    case ReturnCodes::MissingStarAmount: return "MissingStarAmount";
    // The tournament names end in a capital "ID", while the guild and chat names, such as
    // "InvalidGuildId", end in "Id". The text keeps that difference, so a case-sensitive search or
    // comparison must use the exact form.
    case ReturnCodes::InvalidTournamentID: return "InvalidTournamentID";
    case ReturnCodes::MissingTournamentID: return "MissingTournamentID";
    case ReturnCodes::InvalidTournamentBaseID: return "InvalidTournamentBaseID";
    case ReturnCodes::MissingTournamentBaseID: return "MissingTournamentBaseID";
    case ReturnCodes::InvalidTournamentGroupID: return "InvalidTournamentGroupID";
    case ReturnCodes::MissingTournamentGroupID: return "MissingTournamentGroupID";
    case ReturnCodes::MissingTournamentData: return "MissingTournamentData";
    case ReturnCodes::InvalidTournamentData: return "InvalidTournamentData";
    case ReturnCodes::JoinedNewTournament: return "JoinedNewTournament";
    case ReturnCodes::AlreadyJoinedTournament: return "AlreadyJoinedTournament";
    case ReturnCodes::NotJoinedTournament: return "NotJoinedTournament";
    case ReturnCodes::AlreadyFinishedTournament: return "AlreadyFinishedTournament";
    case ReturnCodes::NotFinishedTournament: return "NotFinishedTournament";
    case ReturnCodes::AlreadyFullTournamentGroup: return "AlreadyFullTournamentGroup";
    case ReturnCodes::MissingTournamentVariables: return "MissingTournamentVariables";
    case ReturnCodes::PaymentMissingGameID: return "PaymentMissingGameID";
    case ReturnCodes::PaymentInvalidGameID: return "PaymentInvalidGameID";
    case ReturnCodes::PaymentMissingUserID: return "PaymentMissingUserID";
    // The next two names differ in more than the store: one has "IAB" and the other "IAP". Neither
    // text can be built from the other by swapping the store's name.
    case ReturnCodes::GoogleMissingIABReceipt: return "GoogleMissingIABReceipt";
    case ReturnCodes::AppleMissingIAPReceipt: return "AppleMissingIAPReceipt";
    case ReturnCodes::MissingProductType: return "MissingProductType";
    case ReturnCodes::PaymentDataUnavailable: return "PaymentDataUnavailable";
    case ReturnCodes::InvalidReceiptData: return "InvalidReceiptData";
    case ReturnCodes::InvalidStoreProduct: return "InvalidStoreProduct";
    case ReturnCodes::MissingProductList: return "MissingProductList";
    case ReturnCodes::InvalidProductList: return "InvalidProductList";
    // The value is 111, one of the codes the purchase flow reads. It has a text of its own, apart
    // from the receipt and product codes around it.
    case ReturnCodes::PaymentValidationFailed: return "PaymentValidationFailed";
    case ReturnCodes::InvalidPurchaseId: return "InvalidPurchaseId";
    // The value is 113. ToString gives "AlreadyPurchased" for it, and the purchase flow can tell
    // it from the failed validation at 111 by number as well as by name.
    case ReturnCodes::AlreadyPurchased: return "AlreadyPurchased";
    case ReturnCodes::InvalidStoreType: return "InvalidStoreType";
    case ReturnCodes::MissingChatConnectionQuery: return "MissingChatConnectionQuery";
    case ReturnCodes::MissingChatUserId: return "MissingChatUserId";
    case ReturnCodes::InvalidChatUserId: return "InvalidChatUserId";
    case ReturnCodes::MissingChatRoomId: return "MissingChatRoomId";
    case ReturnCodes::InvalidChatRoomId: return "InvalidChatRoomId";
    case ReturnCodes::MissingChatNickname: return "MissingChatNickname";
    case ReturnCodes::InvalidChatNickname: return "InvalidChatNickname";
    case ReturnCodes::MissingChatMessageType: return "MissingChatMessageType";
    case ReturnCodes::InvalidChatMessageType: return "InvalidChatMessageType";
    case ReturnCodes::MissingChatMessageData: return "MissingChatMessageData";
    case ReturnCodes::InvalidChatMessageData: return "InvalidChatMessageData";
    case ReturnCodes::NotJoinedChatRoom: return "NotJoinedChatRoom";
    case ReturnCodes::AlreadyJoinedChatRoom: return "AlreadyJoinedChatRoom";
    case ReturnCodes::MissingChatSecret: return "MissingChatSecret";
    case ReturnCodes::InvalidChatSecret: return "InvalidChatSecret";
    case ReturnCodes::MissingRankingSecret: return "MissingRankingSecret";
    case ReturnCodes::InvalidRankingSecret: return "InvalidRankingSecret";
    case ReturnCodes::MissingResponseFromRankingServer: return "MissingResponseFromRankingServer";
    case ReturnCodes::MissingResponseFromChatServer: return "MissingResponseFromChatServer";
    case ReturnCodes::MissingResponseFromNotificationServer: return "MissingResponseFromNotificationServer";
    case ReturnCodes::InvalidGuildStarChestID: return "InvalidGuildStarChestID";
    case ReturnCodes::MissingGuildStarChestID: return "MissingGuildStarChestID";
    case ReturnCodes::InvalidGuildStarChestBaseID: return "InvalidGuildStarChestBaseID";
    case ReturnCodes::MissingGuildStarChestBaseID: return "MissingGuildStarChestBaseID";
    case ReturnCodes::MissingGuildStarChestData: return "MissingGuildStarChestData";
    case ReturnCodes::InvalidGuildStarChestData: return "InvalidGuildStarChestData";
    case ReturnCodes::JoinedNewGuildStarChest: return "JoinedNewGuildStarChest";
    // The words "JoinedGuildStarChest" occur both in this name and in the one for not having
    // joined, which mean opposite things. A substring test on the text would mix them up; compare
    // the enumerators instead. The same holds for the "Finished" and "Completed" pairs below.
    case ReturnCodes::AlreadyJoinedGuildStarChest: return "AlreadyJoinedGuildStarChest";
    case ReturnCodes::NotJoinedGuildStarChest: return "NotJoinedGuildStarChest";
    case ReturnCodes::AlreadyFinishedGuildStarChest: return "AlreadyFinishedGuildStarChest";
    case ReturnCodes::NotFinishedGuildStarChest: return "NotFinishedGuildStarChest";
    case ReturnCodes::NotCompletedGuildStarChest: return "NotCompletedGuildStarChest";
    case ReturnCodes::AlreadyCompletedGuildStarChest: return "AlreadyCompletedGuildStarChest";
    case ReturnCodes::MissingGuildStarChestVariables: return "MissingGuildStarChestVariables";
    case ReturnCodes::InvalidGuildStarChestMember: return "InvalidGuildStarChestMember";
    case ReturnCodes::NotEarnedGuildStarChestReward: return "NotEarnedGuildStarChestReward";
    case ReturnCodes::AlreadyClaimedGuildStarChestReward: return "AlreadyClaimedGuildStarChestReward";
    // The guild tournament names run parallel to the plain tournament ones above, with "Guild" put
    // in. When a case is copied from one group to the other, the label and the literal must both
    // change: the compiler rejects a repeated label, but a stale literal compiles and quietly
    // gives the wrong name.
    case ReturnCodes::InvalidGuildTournamentID: return "InvalidGuildTournamentID";
    case ReturnCodes::MissingGuildTournamentID: return "MissingGuildTournamentID";
    case ReturnCodes::InvalidGuildTournamentBaseID: return "InvalidGuildTournamentBaseID";
    case ReturnCodes::MissingGuildTournamentBaseID: return "MissingGuildTournamentBaseID";
    case ReturnCodes::MissingGuildTournamentData: return "MissingGuildTournamentData";
    case ReturnCodes::InvalidGuildTournamentData: return "InvalidGuildTournamentData";
    case ReturnCodes::JoinedNewGuildTournament: return "JoinedNewGuildTournament";
    case ReturnCodes::AlreadyJoinedGuildTournament: return "AlreadyJoinedGuildTournament";
    // This text starts with the whole of the previous name, so a prefix test for
    // "AlreadyJoinedGuildTournament" matches both codes.
    case ReturnCodes::AlreadyJoinedGuildTournamentInAnotherTeam: return "AlreadyJoinedGuildTournamentInAnotherTeam";
    case ReturnCodes::NotJoinedGuildTournament: return "NotJoinedGuildTournament";
    case ReturnCodes::AlreadyFinishedGuildTournament: return "AlreadyFinishedGuildTournament";
    case ReturnCodes::NotFinishedGuildTournament: return "NotFinishedGuildTournament";
    case ReturnCodes::NotCompletedGuildTournament: return "NotCompletedGuildTournament";
    case ReturnCodes::AlreadyCompletedGuildTournament: return "AlreadyCompletedGuildTournament";
    case ReturnCodes::MissingGuildTournamentVariables: return "MissingGuildTournamentVariables";
    case ReturnCodes::InvalidGuildTournamentMember: return "InvalidGuildTournamentMember";
    case ReturnCodes::NotEnoughGuildTournamentMemberCount: return "NotEnoughGuildTournamentMemberCount";
    case ReturnCodes::NotEarnedGuildTournamentReward: return "NotEarnedGuildTournamentReward";
    case ReturnCodes::AlreadyClaimedGuildTournamentReward: return "AlreadyClaimedGuildTournamentReward";
  }
  // Reached when no case matched, which is possible because any number can be cast to the
  // enumeration, for example 9999 taken from an answer. Without this return such a value would run
  // off the end of the function, which is undefined behaviour.
  return {};
}

}  // namespace

// Gives a text for any value and never an empty one. The result is an owned string, so callers may
// keep or change it.
std::string ToString(ReturnCodes code) {
  const std::string_view name = NameOf(code);
  // An unknown code keeps its number instead of being lost: 9999 gives "9999", and a negative
  // value keeps its sign. The cast is needed because a scoped enumeration does not convert to a
  // number by itself.
  if (name.empty()) return std::to_string(static_cast<std::int32_t>(code));
  return std::string(name);
}

// Rests on each case returning a non-empty literal. A case with an empty text would make its code
// count as undefined here and print as a number in ToString.
bool IsDefined(ReturnCodes value) { return !NameOf(value).empty(); }

}  // namespace orvane
