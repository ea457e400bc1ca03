/*
 * Both setters search their list linearly before adding, so a replaced entry keeps its place in
 * the sending order and a new name goes to the end.
 */
#include "engine/net/HttpRequest.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // std::tolower is undefined for negative values, which a plain char can hold, hence the
           // casts.
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

void HttpRequest::SetRequestHeader(const std::string& name, std::string value) {
  for (auto& header : headers) {
    if (SameNameIgnoringCase(header.first, name)) {
      header.second = std::move(value);
      return;
    }
  }
  headers.emplace_back(name, std::move(value));
}

void HttpRequest::SetCookie(const std::string& name, std::string value) {
  // Unlike headers, cookie names compare exactly: "Sid" and "sid" are two cookies.
  for (auto& cookie : cookies) {
    if (cookie.first == name) {
      cookie.second = std::move(value);
      return;
    }
  }
  cookies.emplace_back(name, std::move(value));
}

}  // namespace engine
