#pragma once
#include <string>

namespace orvane {

class SupportLogController;

// The support e-mail every support screen sends: to the support address (the setting
// "support.emailAddress"), with the support log's tag line at the foot of the body and the
// Base64 support log ("support64.log") attached, through the platform's mail composer. The game
// does not learn whether the player sent it.
struct SupportMail {
  static constexpr const char* kAddressSetting = "support.emailAddress";
  static constexpr const char* kFeedbackSubject = "FEEDBACK/SUGGESTION";
  static constexpr const char* kSeparator = "____________";
  static constexpr const char* kLineBreak = "\n";

  // Eight line breaks, the separator, a line break and the tag line; `heading` (when not empty)
  // takes the first line, with seven line breaks after it.
  static std::string Body(const std::string& tagLine, const std::string& heading = {});
  // Writes the attachment and hands the mail to the composer; without a support log the mail goes
  // without its attachment, with a log line.
  static void Send(SupportLogController* supportLog, const std::string& subject, const std::string& body);
  static std::string Address();
  // The text escaped for a URL (a space as "+", other bytes outside letters, digits and "-_.~" as
  // %XX), then every "+" replaced by "%20".
  static std::string MailEscapeURL(const std::string& url);
};

}  // namespace orvane
