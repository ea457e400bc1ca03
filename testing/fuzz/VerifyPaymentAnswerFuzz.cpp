// The backend's answer to a store purchase's verification (/payment/verifyPayment): read as the
// network controller reads it. Whatever the bytes, reading never throws; an answer that is not a
// record keeps the default code (-1, so the product is tried again), one without a matching hash
// is -10, and the price the payer totals take is a finite amount of 0 or more.
#include <cmath>
#include <string>

#include "game/monetisation/PurchaseController.h"
#include "game/profile/NetworkController.h"
#include "testing/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz_support::QuietLog();
  engine::HttpResponse response;
  response.outcome = engine::HttpOutcome::Success;
  response.statusCode = 200;
  response.body = std::string(fuzz_support::Text(data, size));
  std::string why;
  const orvane::PurchaseResponseDTO answer =
      orvane::NetworkController::ReadSignedAnswer<orvane::PurchaseResponseDTO>(response, &why);
  FUZZ_CHECK(!why.empty());  // no hash header: never taken as it is
  const bool read = why == "the answer's hash does not match";
  FUZZ_CHECK(answer.serverReturnCode == (read ? -10 : -1));
  const float price = orvane::PurchaseController::PriceInUsdOf(answer);
  FUZZ_CHECK(std::isfinite(price) && price >= 0);
  return 0;
}
