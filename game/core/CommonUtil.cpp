/*
 * Holds helpers for screen measures, text conversion, placing things on screen and the purchase
 * table. Two values outlive a call, the first known aspect ratio and the purchase table, and both
 * sit in a service of the engine instance. ReadXmlData has to run before PurchaseItems has rows;
 * it loads the text and passes it to ReadPurchaseTable, which throws on bad data. The hexadecimal,
 * angle and position helpers instead log bad input and return an empty or zero value.
 */
#include "game/core/CommonUtil.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/Application.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hash.h"
#include "engine/text/Hex.h"
#include "engine/text/NumberText.h"
#include "engine/text/Unicode.h"
#include "engine/text/Utf8.h"
#include "engine/text/Xml.h"
#include "engine/ui/Canvas.h"

namespace orvane {
namespace {

// What CommonUtil keeps for the length of a run.
struct CommonUtilState {
  // 0 means not known yet; a positive value is kept for the rest of the run.
  float aspectRatio = 0;
  PurchaseItemTable purchaseItems;
};

CommonUtilState& State() { return engine::Engine::Instance().Service<CommonUtilState>(); }

// The text of the first child element of that name; throws when there is none.
std::string RequiredText(const engine::XmlElement& entry, std::string_view name, std::size_t row) {
  engine::XmlElement child = entry.FirstChild(name);
  // Only a missing element is refused here. An empty one passes as empty text, which the caller
  // accepts for the ID and description.
  if (child.IsNone()) {
    throw std::runtime_error("Purchase table: row " + std::to_string(row) + " has no <" + std::string(name) + ">");
  }
  return child.InnerText();
}

}  // namespace

float CommonUtil::AspectRatio() {
  CommonUtilState& state = State();
  if (state.aspectRatio <= 0) {
    const int height = engine::Screen::Height();
    // Returned without being stored, so a later call tries again once the screen has a size.
    if (height <= 0) return 0;
    // Converted before dividing, as whole-number division would turn 1080 / 2400 into 0 instead of
    // 0.45.
    state.aspectRatio = static_cast<float>(engine::Screen::Width()) / static_cast<float>(height);
  }
  return state.aspectRatio;
}

bool CommonUtil::IsUltraWide() {
  double ratio = AspectRatio();
  // An unknown ratio of 0 would otherwise pass the test below.
  if (ratio <= 0) return false;
  // Makes the answer the same in both orientations: 2400 x 1080 gives 2.22 and then 0.45, just
  // like 1080 x 2400, and counts as ultra-wide. 1080 x 1920 gives 0.5625 and does not.
  if (ratio > 1) ratio = 1 / ratio;
  return ratio < 0.56;
}

std::string CommonUtil::NextSortKey() { return engine::Guid::NewGuid(); }

std::string CommonUtil::ConvertByteArrayToBase64(std::span<const std::uint8_t> bytes) {
  // Views the bytes as characters without copying them. The length is passed along, so zero bytes
  // do not end the data.
  return engine::Base64Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string CommonUtil::ConvertStringToBase64(std::string_view text) { return engine::Base64Encode(text); }

// The text is turned into bytes of the given encoding first, so ConvertHexToString needs the same
// encoding to get it back.
std::string CommonUtil::ConvertStringToHex(std::string_view text, engine::TextEncoding encoding) {
  return engine::ToHex(engine::EncodeText(text, encoding), engine::HexDigits::Upper);
}

std::string CommonUtil::ConvertHexToString(std::string_view hexInput, engine::TextEncoding encoding) {
  // Each byte takes two digits. Failures return empty text, the same as empty input does, and
  // differ from it only by the logged error.
  if (hexInput.size() % 2 != 0) {
    engine::Debug::LogError("CommonUtil: hexadecimal text of odd length cannot be converted");
    return {};
  }
  const std::optional<std::string> bytes = engine::FromHex(hexInput);
  if (!bytes) {
    engine::Debug::LogError("CommonUtil: the text holds a character that is not a hexadecimal digit");
    return {};
  }
  return engine::DecodeText(*bytes, encoding);
}

std::string CommonUtil::ComputeSha256Hash(std::string_view text) { return engine::Sha256Hex(text); }

// Compares byte by byte: case counts, and an accented letter stored in composed and decomposed
// form is not equal.
bool CommonUtil::AreStringsEqualCompletely(std::string_view a, std::string_view b) { return a == b; }

std::string CommonUtil::UppercaseFirst(std::string_view text) {
  if (text.empty()) return {};
  // Works on code points because a first letter outside ASCII takes several bytes in UTF-8.
  std::u32string cps = engine::Utf8::ToCodePoints(text);
  cps[0] = engine::ToUpper(cps[0]);
  return engine::Utf8::FromCodePoints(cps);
}

std::string CommonUtil::UppercaseEveryFirst(std::string_view text) {
  if (text.empty()) return {};
  std::u32string cps = engine::Utf8::ToCodePoints(text);
  for (std::size_t i = 0; i < cps.size(); ++i) {
    // Only the start of the text and a plain space begin a word: "big-red box" becomes "Big-red
    // Box".
    if ((i == 0 || cps[i - 1] == U' ') && engine::IsLowercaseLetter(cps[i])) cps[i] = engine::ToUpper(cps[i]);
  }
  return engine::Utf8::FromCodePoints(cps);
}

// Two passes: the first splits a run of capitals from the word after it, the second splits after a
// lowercase letter. "myURLParser" becomes "myURL Parser" and then "my URL Parser". Anything that
// is not a lowercase letter counts as a boundary, digits included, so "level2" becomes "level 2".
std::string CommonUtil::SplitCamelCase(std::string_view text) {
  auto lower = [](char32_t c) { return engine::IsLowercaseLetter(c); };
  const std::u32string in = engine::Utf8::ToCodePoints(text);
  // First: (\P{Ll})(\P{Ll}\p{Ll}) → "$1 $2", matches taken left to right without overlapping.
  std::u32string first;
  first.reserve(in.size() * 2);
  for (std::size_t i = 0; i < in.size();) {
    if (i + 2 < in.size() && !lower(in[i]) && !lower(in[i + 1]) && lower(in[i + 2])) {
      first += in[i];
      first += U' ';
      first += in[i + 1];
      first += in[i + 2];
      i += 3;
    } else {
      first += in[i++];
    }
  }
  // Then: (\p{Ll})(\P{Ll}) → "$1 $2".
  std::u32string second;
  second.reserve(first.size() * 2);
  for (std::size_t i = 0; i < first.size();) {
    if (i + 1 < first.size() && lower(first[i]) && !lower(first[i + 1])) {
      second += first[i];
      second += U' ';
      second += first[i + 1];
      i += 2;
    } else {
      second += first[i++];
    }
  }
  return engine::Utf8::FromCodePoints(second);
}

TrackerTypes CommonUtil::GetTrackerTypeEnumValueFromString(std::string_view trackerType) {
  // An unknown name gives None rather than an error.
  return ParseTrackerTypes(trackerType).value_or(TrackerTypes::None);
}

engine::Vec3 CommonUtil::GetComplementaryAngle(float angle, const engine::Vec3& referenceEulerAngles) {
  if (angle == 0.0f || !std::isfinite(angle)) {
    engine::Debug::LogWarning("CommonUtil: GetComplementaryAngle needs a finite angle other than 0");
    return {0, 0, 0};
  }
  // The remainder keeps the sign of y, so the result turns back to the multiple nearer 0. With an
  // angle of 90, a y of 100 gives -10 and a y of -100 gives 10. An angle of 0 was refused because
  // the remainder would not be a number.
  const float remainder = std::fmod(referenceEulerAngles.y, angle);
  return {0, -remainder, 0};
}

float CommonUtil::GetBannerHeight() {
  // 50 units at 160 dots per inch to the unit: 420 dpi gives 131.25 and so 131 pixels. Exact
  // halves go to the even number, so 264 dpi gives 82.5 and then 82.
  return static_cast<float>(engine::RoundHalfToEven(engine::Screen::Dpi() * 50.0f / 160.0f));
}

engine::Vec2 CommonUtil::WorldPositionToRectTransformPosition(const engine::RectTransform* rect,
                                                              const engine::Vec3& worldPosition,
                                                              const engine::Camera* camera) {
  if (camera == nullptr || camera->IsDestroyed()) camera = engine::Camera::Main();
  if (rect == nullptr || rect->IsDestroyed() || camera == nullptr) {
    engine::Debug::LogWarning("CommonUtil: a world position needs a rectangle and a camera to be placed on screen");
    return {0, 0};
  }
  const engine::Vec3 viewport = camera->WorldToViewportPoint(worldPosition);
  const engine::Vec2 size = rect->GetSizeDelta();
  // Viewport coordinates run from 0 to 1 from a corner, while the result is measured from the
  // rectangle's centre. For a size of 1000 x 2000, the viewport point (0.75, 0.5) becomes (250,
  // 0).
  return {viewport.x * size.x - size.x * 0.5f, viewport.y * size.y - size.y * 0.5f};
}

engine::Vec2 CommonUtil::WorldPositionToCanvasPosition(const engine::Canvas* canvas, const engine::Vec3& worldPosition,
                                                       const engine::Camera* camera) {
  // A missing or destroyed canvas is passed on as a null rectangle, so the other method logs the
  // warning.
  const engine::GameObject* object = canvas != nullptr && !canvas->IsDestroyed() ? canvas->GetGameObject() : nullptr;
  return WorldPositionToRectTransformPosition(object != nullptr ? object->GetRectTransform() : nullptr, worldPosition,
                                              camera);
}

Bounds CommonUtil::OrthographicBounds(const engine::Camera* camera) {
  if (camera == nullptr || camera->IsDestroyed() || !camera->orthographic) return {};
  // The orthographic size is half the visible height: size 5 with an aspect ratio of 0.5 gives
  // bounds 10 high and 5 wide. The width is 0 while the screen size is unknown.
  const float height = 2.0f * camera->orthographicSize;
  return {camera->GetTransform()->GetPosition(), {height * AspectRatio(), height, 0}};
}

void CommonUtil::SetLayerRecursively(engine::GameObject* object, int layerNumber) {
  if (object == nullptr || object->IsDestroyed()) return;
  object->SetLayer(layerNumber);
  for (engine::Transform* child : object->GetTransform()->Children()) {
    if (child != nullptr) SetLayerRecursively(child->GetGameObject(), layerNumber);
  }
}

std::string CommonUtil::GetCurrentPlatform() { return "android"; }

// A reference to the one shared table; ReadXmlData replaces its rows in place.
PurchaseItemTable& CommonUtil::PurchaseItems() { return State().purchaseItems; }

void CommonUtil::ReadXmlData() {
  PurchaseItemTable& table = PurchaseItems();
  // Emptied before loading, so a missing resource leaves no rows of an earlier read behind.
  table = PurchaseItemTable();
  const auto text = engine::Resources::LoadText("Purchase");
  if (!text) throw std::runtime_error("Purchase table: the resource \"Purchase\" is missing");
  ReadPurchaseTable(*text, table);
}

// Replaces the table's rows. When a bad row throws, the rows before it are already in the table,
// so a caller that catches the exception must not take it for complete.
void CommonUtil::ReadPurchaseTable(std::string_view text, PurchaseItemTable& table) {
  table = PurchaseItemTable();
  std::string error;
  const auto document = engine::XmlDocument::Parse(text, &error);
  if (!document) {
    throw std::runtime_error("Purchase table: the resource \"Purchase\" is not XML within bounds (" + error + ")");
  }

  const engine::XmlElement data = document->DocumentElement();
  // A different root element is not an error; the table just stays empty.
  if (data.Name() != "data") return;
  std::unordered_set<std::string> ids;
  // Maps each code to its ID, so the message about a repeated code can name the earlier row.
  std::unordered_map<std::int32_t, std::string> codes;
  std::size_t row = 0;
  for (const engine::XmlElement& entry : data.ChildElements()) {
    // Other elements are skipped before counting, so row numbers in messages count feeinfo
    // elements from 1.
    if (entry.Name() != "feeinfo") continue;
    ++row;
    PurchaseItem item;
    item.ID = RequiredText(entry, "ID", row);
    const std::string code = RequiredText(entry, "code", row);
    const std::string price = RequiredText(entry, "price", row);
    item.Desc = RequiredText(entry, "desc", row);
    // Numbers are read in the game's fixed culture, never the device's ("6.00" is six everywhere).
    const auto parsedCode = engine::ParseInt32(code);
    if (!parsedCode) {
      throw std::runtime_error("Purchase table: the code \"" + code + "\" of " + item.ID + " is not a whole number");
    }
    const auto parsedPrice = engine::ParseFloat(price);
    // Text that parses to infinity or not-a-number is refused along with text that is no number.
    if (!parsedPrice || !std::isfinite(*parsedPrice)) {
      throw std::runtime_error("Purchase table: the price \"" + price + "\" of " + item.ID + " is not a finite number");
    }
    item.Code = *parsedCode;
    item.Price = *parsedPrice;
    if (!ids.insert(item.ID).second) {
      throw std::runtime_error("Purchase table: the ID " + item.ID + " appears twice");
    }
    // A pay code names the row a payment was for: two rows with one code would make a lost order
    // ambiguous (and deliver it twice).
    if (const auto [at, added] = codes.emplace(item.Code, item.ID); !added) {
      throw std::runtime_error("Purchase table: the code " + code + " of " + item.ID + " is also the code of " +
                               at->second);
    }
    // Appended in document order; the table's own insert would search every row for the ID again.
    std::string key = item.ID;
    // Appending directly relies on the duplicate check above. The key is a separate copy because
    // the item is moved away in the same call.
    static_cast<PurchaseItemTable::Container&>(table).emplace_back(std::move(key), std::move(item));
  }
}

}  // namespace orvane
