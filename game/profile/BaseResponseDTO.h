#pragma once
#include <cstdint>
#include <string>

#include "game/profile/BackendJson.h"

namespace orvane {

// The base of every backend answer record. A fresh record stands for "no valid answer":
// serverReturnCode -1 (ReturnCodes::InternalServerError) and serverTimestamp the device's UTC time
// now. Answers are read onto a fresh record, so an answer that leaves a member out keeps these.
struct BaseResponseDTO {
  BaseResponseDTO();

  std::string salt;
  std::int32_t serverReturnCode = -1;  // a ReturnCodes value
  std::int32_t serverTimestamp = 0;    // Unix seconds of the backend
};
ORVANE_RESPONSE_JSON(BaseResponseDTO)

}  // namespace orvane
