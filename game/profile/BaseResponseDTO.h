#pragma once
#include <cstdint>
#include <string>

namespace orvane {

// The base of every backend answer record. A fresh record stands for "no valid answer":
// serverReturnCode -1 (ReturnCodes::InternalServerError).
struct BaseResponseDTO {
  std::string salt;
  std::int32_t serverReturnCode = -1;  // a ReturnCodes value
  std::int32_t serverTimestamp = 0;    // Unix seconds of the backend
};

}  // namespace orvane
