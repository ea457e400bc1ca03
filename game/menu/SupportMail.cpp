/*
 * Builds the support mail's text and passes it with the log attachment to the platform's composer;
 * the URL escaping stands apart and is not applied when sending.
 */
#include "game/menu/SupportMail.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/SupportLogController.h"
#include "platform/device/EmailComposer.h"

namespace orvane {
namespace {
constexpr char kDefaultAddress[] = "support@orvane.invalid";
}  // namespace

std::string SupportMail::Body(const std::string& tagLine, const std::string& heading) {
  std::string body = heading;
  // Without a heading the separator lands on the ninth line; a one-line heading puts it on the
  // eighth.
  for (int i = 0; i < (heading.empty() ? 8 : 7); ++i) body += kLineBreak;
  return body + kSeparator + kLineBreak + tagLine;
}

std::string SupportMail::Address() { return engine::Settings::GetString(kAddressSetting, kDefaultAddress); }

void SupportMail::Send(SupportLogController* supportLog, const std::string& subject, const std::string& body) {
  std::string attachment;
  if (supportLog != nullptr) {
    attachment = supportLog->GetBase64ProgressData();
  } else {
    engine::Debug::LogWarning("SupportMail: no support log; the mail goes without its attachment");
  }
  platform::EmailComposer::Current().SendEmailWithAttachment(Address(), subject, body, attachment);
}

std::string SupportMail::MailEscapeURL(const std::string& url) {
  std::string escaped;
  for (const char c : url) {
    // Unsigned, so that a byte above 127 prints as two hex digits instead of a sign-extended
    // negative number.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') ||
                       byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (plain) {
      escaped += c;
    } else if (byte == ' ') {
      escaped += '+';
    } else {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      escaped += hex;
    }
  }
  std::string result;
  for (const char c : escaped) {
    // A plus sign in the input is already "%2B" here, so each "+" left was a space: "a b+c"
    // becomes "a+b%2Bc", then "a%20b%2Bc".
    if (c == '+') {
      result += "%20";
    } else {
      result += c;
    }
  }
  return result;
}

}  // namespace orvane
