/*
 * Keeps a copy of each mail in call order, then writes one log line in which the body appears only
 * as its byte count.
 */
#include "platform/device/SimulatedEmailComposer.h"

#include "engine/core/Log.h"

namespace platform {

void SimulatedEmailComposer::SendEmailWithAttachment(const std::string& address, const std::string& subject,
                                                     const std::string& body, const std::string& attachmentPath) {
  mails_.push_back({address, subject, body, attachmentPath});
  engine::Debug::Log("EmailComposer: a mail \"" + subject + "\" to " + address + " with " + attachmentPath +
                     " attached (" + std::to_string(body.size()) + " bytes of body)");
}

}  // namespace platform
