#pragma once
// The backend records of the profile and account exchanges (besides the two profile uploads).
#include <cstdint>
#include <optional>
#include <string>

#include "game/profile/BaseRequestDTO.h"
#include "game/profile/BaseResponseDTO.h"
#include "game/profile/ProductTypes.h"
#include "game/profile/UserDataServerResponseDTO.h"

namespace orvane {

struct GetUserDataRequestDTO : BaseRequestDTO {};
ORVANE_REQUEST_JSON(GetUserDataRequestDTO)

struct GetUserDataWithFacebookIdRequestDTO : BaseRequestDTO {
  std::string facebookId;
  std::string facebookAccessToken;
};
ORVANE_REQUEST_JSON(GetUserDataWithFacebookIdRequestDTO, facebookId, facebookAccessToken)

struct GetUserDataWithGameCenterIdRequestDTO : BaseRequestDTO {
  std::string gameCenterId;
};
ORVANE_REQUEST_JSON(GetUserDataWithGameCenterIdRequestDTO, gameCenterId)

struct GetUserDataWithGooglePlayGamesIdRequestDTO : BaseRequestDTO {
  std::string googlePlayGamesId;
  // The Play Games server authorisation code.
  std::string googlePlayGamesAuthToken;
};
ORVANE_REQUEST_JSON(GetUserDataWithGooglePlayGamesIdRequestDTO, googlePlayGamesId, googlePlayGamesAuthToken)

struct SetNicknameRequestDTO : BaseRequestDTO {
  std::string nickname;
};
ORVANE_REQUEST_JSON(SetNicknameRequestDTO, nickname)

struct SetCountryRequestDTO : BaseRequestDTO {
  std::string countryCode;
};
ORVANE_REQUEST_JSON(SetCountryRequestDTO, countryCode)

// The level progress; a nickname or country code that was not given stays unset (null).
struct LevelCompleteRequestDTO : BaseRequestDTO {
  std::int32_t level = 0;
  std::int32_t highScore = 0;
  std::optional<std::string> nickname;
  std::optional<std::string> countryCode;
};

ORVANE_JSON_WRITER(LevelCompleteRequestDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt, level, highScore)
  backend_json::WriteOptional(j, "nickname", o.nickname);
  backend_json::WriteOptional(j, "countryCode", o.countryCode);
}

inline void from_json(const engine::Json& j, LevelCompleteRequestDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt, level, highScore)
  backend_json::ReadOptional(members, "nickname", o.nickname);
  backend_json::ReadOptional(members, "countryCode", o.countryCode);
}

struct SendGameInstallRequestDTO : BaseRequestDTO {
  std::string adId;  // the advertising identifier
};
ORVANE_REQUEST_JSON(SendGameInstallRequestDTO, adId)

struct LevelAnalyticsDTO : BaseRequestDTO {
  std::int32_t levelId = 0;
  std::int32_t levelVersion = 0;
  bool isLevelSuccess = false;
};
ORVANE_REQUEST_JSON(LevelAnalyticsDTO, levelId, levelVersion, isLevelSuccess)

// The social-login request; `jwt` is never filled.
struct FbConnectRequestDTO : BaseRequestDTO {
  std::optional<std::string> jwt;
  std::string fbId;
  std::string accessToken;
};

ORVANE_JSON_WRITER(FbConnectRequestDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt)
  backend_json::WriteOptional(j, "jwt", o.jwt);
  ORVANE_JSON_WRITE_FIELDS(fbId, accessToken)
}

inline void from_json(const engine::Json& j, FbConnectRequestDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt)
  backend_json::ReadOptional(members, "jwt", o.jwt);
  ORVANE_JSON_READ_FIELDS(fbId, accessToken)
}

// A store purchase to verify. The product type travels as its member name, the amount and the
// gold balance as decimal text, the receipt Base64-encoded.
struct PurchaseRequestDTO : BaseRequestDTO {
  std::string productType;
  std::string productId;
  std::string currencyCode;
  std::string paymentAmount;
  std::string receiptData;
  std::string extraData;
  bool isTestPurchase = false;
};
ORVANE_REQUEST_JSON(PurchaseRequestDTO, productType, productId, currencyCode, paymentAmount, receiptData, extraData,
                    isTestPurchase)

struct GetUserDataResponseDTO : BaseResponseDTO {
  std::optional<UserDataServerResponseDTO> userData;
};

// The answer of an account look-up by a platform id: whether an account with that id exists,
// whether it is this session's account, and that account's profile.
struct GetUserDataWithPlatformIdResponseDTO : BaseResponseDTO {
  bool isUserExist = false;
  bool isSameUser = false;
  std::optional<UserDataServerResponseDTO> userData;
};
struct GetUserDataWithFacebookIdResponseDTO : GetUserDataWithPlatformIdResponseDTO {};
struct GetUserDataWithGameCenterIdResponseDTO : GetUserDataWithPlatformIdResponseDTO {};
struct GetUserDataWithGooglePlayGamesIdResponseDTO : GetUserDataWithPlatformIdResponseDTO {};

ORVANE_JSON_WRITER(GetUserDataResponseDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt, serverReturnCode, serverTimestamp)
  backend_json::WriteOptional(j, "userData", o.userData);
}

inline void from_json(const engine::Json& j, GetUserDataResponseDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt, serverReturnCode, serverTimestamp)
  backend_json::ReadOptional(members, "userData", o.userData);
}

ORVANE_JSON_WRITER(GetUserDataWithPlatformIdResponseDTO) {
  ORVANE_JSON_WRITE_FIELDS(salt, serverReturnCode, serverTimestamp, isUserExist, isSameUser)
  backend_json::WriteOptional(j, "userData", o.userData);
}

inline void from_json(const engine::Json& j, GetUserDataWithPlatformIdResponseDTO& o) {
  ORVANE_JSON_READ_OBJECT(j);
  ORVANE_JSON_READ_FIELDS(salt, serverReturnCode, serverTimestamp, isUserExist, isSameUser)
  backend_json::ReadOptional(members, "userData", o.userData);
}

struct SetCountryResponseDTO : BaseResponseDTO {
  std::string country;
};
ORVANE_RESPONSE_JSON(SetCountryResponseDTO, country)

struct PurchaseResponseDTO : BaseResponseDTO {
  ProductTypes productType{};
  float priceInUsd = 0;                // as the backend rates the price
  std::int32_t purchaseTimestamp = 0;  // Unix seconds
};
ORVANE_RESPONSE_JSON(PurchaseResponseDTO, productType, priceInUsd, purchaseTimestamp)

// The social-login answer; `success` false also stands for a missing or unverified answer.
struct FbConnectResponseDTO : BaseResponseDTO {
  bool success = false;
  std::string userId;
  std::string password;
  std::string nickname;
  std::int32_t trophy = 0;
};
ORVANE_RESPONSE_JSON(FbConnectResponseDTO, success, userId, password, nickname, trophy)

// The IP-geolocation answer (not a backend envelope); empty texts when absent.
struct FindCountryResponseDTO {
  std::string status;  // "success" when the service located the address
  std::string country;
  std::string countryCode;  // ISO 3166-1 two letters, as the service writes them
};
ORVANE_JSON(FindCountryResponseDTO, status, country, countryCode)

}  // namespace orvane
