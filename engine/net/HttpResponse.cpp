/*
 * Finds a response header by a linear scan that ignores case and returns a copy of the first
 * match; a repeated header's later values are reached through `headers`.
 */
#include "engine/net/HttpResponse.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::optional<std::string> HttpResponse::GetResponseHeader(std::string_view name) const {
  for (const auto& header : headers) {
    const std::string& n = header.first;
    if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char x, char y) {
          return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
        })) {
      return header.second;
    }
  }
  return std::nullopt;
}

}  // namespace engine
