#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

enum class HttpMethod { Get, Post };

// What to send: the method, the address, headers, cookies, the raw body and the two time-outs.
// A time-out of 0 (or less) leaves that limit to the transport's own default: no limit on the
// whole exchange, the library's default for the connection phase.
struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  // In the order they are sent. Names and values may not hold line breaks or NUL characters.
  std::vector<std::pair<std::string, std::string>> headers;
  // Sent together in one "Cookie" header. Names and values may not hold ";", line breaks or NULs.
  std::vector<std::pair<std::string, std::string>> cookies;
  // Raw bytes; sent for POST (an empty POST body is sent as a zero-length body).
  std::string body;
  double connectTimeoutSeconds = 0;  // the connection phase (TCP, then TLS)
  double timeoutSeconds = 0;         // the whole exchange
  // The largest answer body taken, by default the most the JSON reader accepts. An answer that
  // announces or sends more ends the exchange at once as a transport error, with an empty body.
  std::size_t maxResponseBytes = JsonLimits::kDefaultMaxBytes;

  static HttpRequest Get(std::string url) {
    HttpRequest r;
    r.method = HttpMethod::Get;
    r.url = std::move(url);
    return r;
  }
  static HttpRequest Post(std::string url, std::string body = {}) {
    HttpRequest r;
    r.method = HttpMethod::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    return r;
  }

  // Adds a header, replacing an earlier one of the same name (names compare ignoring case).
  void SetRequestHeader(const std::string& name, std::string value);
  // Adds a cookie, replacing an earlier one of the same name.
  void SetCookie(const std::string& name, std::string value);
};

}  // namespace engine
