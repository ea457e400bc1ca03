// Incoming team chat texts, read as the chat client reads them: the input as a wrapper's JSON
// (the text inside the cipher), and the same text enciphered and read through the decipher. A
// text either reads whole or is refused with std::runtime_error; anything else is a fault. What
// reads must write back to JSON that reads again to the same kinds.
#include <stdexcept>
#include <string>

#include "game/teams/chat/ChatMessageReader.h"
#include "game/teams/chat/Cipher.h"
#include "testing/fuzz/FuzzSupport.h"

namespace {

const std::string kKey = "fuzz-key-24-bytes-long!!";
const std::string kIV = "fuzz-iv8";

void CheckReadsBack(const orvane::IncomingChatMessage& m) {
  FUZZ_CHECK(m.body != nullptr);
  const std::string json = m.body->ToJsonValue().dump();
  const orvane::ChatMessageWrapperDTO again(m.type, json);
  const orvane::IncomingChatMessage back = orvane::ChatMessageReader::ReadWrapper(again, false);
  FUZZ_CHECK(back.body->ToJsonValue().dump() == json);
  FUZZ_CHECK(back.history.size() == m.history.size());
  for (const auto& entry : m.history) FUZZ_CHECK(entry.history.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  const std::string_view text = fuzz_support::Text(data, size);
  try {
    CheckReadsBack(orvane::ChatMessageReader::ReadPlain(text));
  } catch (const std::runtime_error&) {
  }
  // The input as the peer would send it, and as a peer's broken Base64.
  if (std::optional<std::string> enciphered = orvane::Cipher::Encrypt(text, kKey, kIV)) {
    try {
      CheckReadsBack(orvane::ChatMessageReader::ReadEnciphered(*enciphered, kKey, kIV));
    } catch (const std::runtime_error&) {
    }
  }
  try {
    orvane::ChatMessageReader::ReadEnciphered(text, kKey, kIV);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
