#pragma once
#include <string>

#include "game/profile/BackendJson.h"

namespace orvane {

// The base of every signed backend request record. `salt` is filled with a fresh salt just before
// the record is sent, and the same text salts the request's "hash" header.
struct BaseRequestDTO {
  std::string salt;
};
ORVANE_REQUEST_JSON(BaseRequestDTO)

}  // namespace orvane
