/*
 * Stores a share, logs its title and byte count, then passes the stored entry to OnShared if one
 * is set.
 */
#include "platform/device/SimulatedShareExtension.h"

#include "engine/core/Log.h"

namespace platform {

void SimulatedShareExtension::ShareText(const ShareContext& context, const std::string& title, const std::string& text,
                                        const std::string& chooserTitle) {
  shares_.push_back({context, title, text, chooserTitle});
  engine::Debug::Log("ShareExtension: \"" + chooserTitle + "\" opened for \"" + title + "\" (" +
                     std::to_string(text.size()) + " bytes of text)");
  // A later share or Clear() can invalidate this reference, so a listener that needs it longer
  // must copy it.
  if (OnShared) OnShared(shares_.back());
}

}  // namespace platform
