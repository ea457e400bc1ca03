#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MathUtil.h"
#include "engine/core/Random.h"
#include "engine/crypto/TextEncoding.h"
#include "game/core/PurchaseItem.h"
#include "game/core/TrackerTypes.h"

namespace engine {
class Camera;
class Canvas;
class GameObject;
class RectTransform;
}  // namespace engine

namespace orvane {

// An axis-aligned box given by its centre and its size.
struct Bounds {
  engine::Vec3 center{0, 0, 0};
  engine::Vec3 size{0, 0, 0};
  engine::Vec3 Min() const { return center - size * 0.5f; }
  engine::Vec3 Max() const { return center + size * 0.5f; }
  bool operator==(const Bounds&) const = default;
};

// Stateless helpers shared by every part of the game: random picks and shuffles, encodings, text
// casing, world-to-interface positions, the screen's aspect ratio, the platform name, and the
// purchase table read from the resource "Purchase". The cached aspect ratio and the purchase table
// belong to the running engine.
class CommonUtil {
 public:
  // Screen width over height, read once per run: a later rotation or resize is not seen. 0 (and
  // nothing cached) while the screen reports no height.
  static float AspectRatio();
  // True when the short side over the long side is below 0.56 (9:18 is, 9:16 is not), whichever
  // way the screen is held. False while the screen size is unknown.
  static bool IsUltraWide();

  // Shuffles in place (Fisher-Yates from the last position down) with a generator of its own,
  // seeded from the engine's random generator, so two shuffles in the same moment differ. A list
  // of 0 or 1 elements is left alone and draws nothing.
  template <class List>
  static void ShuffleList(List& list);

  // A uniformly random element (the engine's generator). An empty list gives a default value and
  // an error in the log.
  template <class List>
  static typename List::value_type GetRandomElementFromList(const List& list);

  // `randomElementsCount` distinct elements in random order (every element gets a fresh random
  // GUID and the list is sorted by it); all of them when the list is shorter, none for a count of
  // 0 or less. The source list is not changed.
  template <class T>
  static std::vector<T> GetRandomElementsFromList(const std::vector<T>& list, int randomElementsCount);

  // Standard Base64 with padding and no line breaks, of bytes and of a text's UTF-8 bytes.
  static std::string ConvertByteArrayToBase64(std::span<const std::uint8_t> bytes);
  static std::string ConvertStringToBase64(std::string_view text);
  // The text's bytes in `encoding` as upper-case hexadecimal digit pairs, no separators.
  static std::string ConvertStringToHex(std::string_view text, engine::TextEncoding encoding);
  // Hexadecimal digit pairs (either case) as bytes, decoded with `encoding`. Text of odd length or
  // with a non-hexadecimal digit gives the empty string and an error in the log.
  static std::string ConvertHexToString(std::string_view hexInput, engine::TextEncoding encoding);
  // SHA-256 of the UTF-8 bytes as 64 lower-case hexadecimal digits.
  static std::string ComputeSha256Hash(std::string_view text);

  // Exact, case-sensitive equality in which an empty text equals an absent one.
  static bool AreStringsEqualCompletely(std::string_view a, std::string_view b);
  // The first character upper-cased, the rest unchanged.
  static std::string UppercaseFirst(std::string_view text);
  // The first character and every character right after a blank (U+0020) upper-cased when it is
  // a lower-case letter; everything else unchanged. Tabs and hyphens do not start a word.
  static std::string UppercaseEveryFirst(std::string_view text);
  // "PowerUpTypes" → "Power Up Types", "ABCDef" → "ABC Def": a blank between a lower-case letter
  // and a following non-lower-case character, and between two non-lower-case characters when the
  // second starts a capitalised word.
  static std::string SplitCamelCase(std::string_view text);

  // The member named exactly (case-sensitively) by the text; None for anything else.
  static TrackerTypes GetTrackerTypeEnumValueFromString(std::string_view trackerType);

  // (0, -m, 0) where m is the remainder of the y angle divided by `angle`, with the sign of y.
  // An angle of 0 gives the zero vector and a warning in the log.
  static engine::Vec3 GetComplementaryAngle(float angle, const engine::Vec3& referenceEulerAngles);
  // The height in pixels of a 50-unit banner: screen dots per inch × 50 / 160, rounded to the
  // nearest whole number (halves to even).
  static float GetBannerHeight();

  // A world position as a position relative to the centre of `rect`, through the camera's
  // viewport (the main camera when `camera` is null). Zero, with a warning, when there is no
  // rectangle or no camera.
  static engine::Vec2 WorldPositionToRectTransformPosition(const engine::RectTransform* rect,
                                                           const engine::Vec3& worldPosition,
                                                           const engine::Camera* camera);
  // The same relative to the canvas's own rectangle.
  static engine::Vec2 WorldPositionToCanvasPosition(const engine::Canvas* canvas, const engine::Vec3& worldPosition,
                                                    const engine::Camera* camera);
  // For an orthographic camera the box centred on the camera of size (2 s × AspectRatio, 2 s, 0),
  // s being its orthographic size; the all-zero box for any other camera or none.
  static Bounds OrthographicBounds(const engine::Camera* camera);
  // Sets the layer of the object and of every descendant, inactive ones included.
  static void SetLayerRecursively(engine::GameObject* object, int layerNumber);

  // "android".
  static std::string GetCurrentPlatform();

  // Reads the resource "Purchase" into a new PurchaseItems table (see PurchaseItems). Throws
  // std::runtime_error when the resource is missing or not XML, and when a row lacks one of its
  // four elements, has a code or price that does not parse, or repeats an ID or a code; the rows
  // before the faulty one stay in the table. A root element not named "data" gives an empty table.
  static void ReadXmlData();
  // Reads purchase-table text into `table` (emptied first), with the rules and failures of
  // ReadXmlData; the text must be XML within the engine's XML limits.
  static void ReadPurchaseTable(std::string_view text, PurchaseItemTable& table);
  // The purchase table of the running engine: product identifier → row, in document order.
  static PurchaseItemTable& PurchaseItems();

 private:
  static std::uint32_t NextShuffleSeed() { return engine::Random::Global().NextUInt(); }
  static std::string NextSortKey();
};

template <class List>
void CommonUtil::ShuffleList(List& list) {
  auto n = static_cast<int>(std::size(list));
  if (n <= 1) return;
  engine::Rng rng(NextShuffleSeed());
  while (n > 1) {
    const int k = rng.Range(0, n);
    --n;
    using std::swap;
    swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
  }
}

template <class List>
typename List::value_type CommonUtil::GetRandomElementFromList(const List& list) {
  const auto count = static_cast<int>(std::size(list));
  if (count <= 0) {
    engine::Debug::LogError("CommonUtil: GetRandomElementFromList was given an empty list");
    return typename List::value_type{};
  }
  return list[static_cast<std::size_t>(engine::Random::Range(0, count))];
}

template <class T>
std::vector<T> CommonUtil::GetRandomElementsFromList(const std::vector<T>& list, int randomElementsCount) {
  std::vector<std::pair<std::string, std::size_t>> keyed;
  keyed.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) keyed.emplace_back(NextSortKey(), i);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  const std::size_t take =
      randomElementsCount <= 0 ? 0 : std::min(list.size(), static_cast<std::size_t>(randomElementsCount));
  std::vector<T> out;
  out.reserve(take);
  for (std::size_t i = 0; i < take; ++i) out.push_back(list[keyed[i].second]);
  return out;
}

}  // namespace orvane
