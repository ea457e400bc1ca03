#include "engine/core/Json.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

#include "engine/core/JsonTokenizer.h"

namespace engine {
namespace {

// Builds the document from the tokenizer's events, which keeps its own nesting on the heap, so
// neither parsing nor the limits depend on the depth of the call stack. Values are moved, never
// copied, into their object or array, and a finished object or array into its parent. A name given twice is found when
// its object closes (in place for a small object, through a hash table for a large one), so the whole build stays
// linear in the text.
class BoundedDocumentBuilder {
 public:
  explicit BoundedDocumentBuilder(const JsonLimits& limits) : _limits(limits) {}

  bool null() { return AddValue(Json(nullptr)); }
  bool boolean(bool value) { return AddValue(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return AddValue(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return AddValue(Json(value)); }
  bool number_float(Json::number_float_t value) { return AddValue(Json(value)); }
  bool string(std::string& value) { return AddValue(Json(std::move(value))); }

  bool start_object() { return Open(true); }
  bool key(std::string& name) {
    _frames[static_cast<std::size_t>(_depth - 1)].key = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array() { return Open(false); }
  bool end_array() { return Close(); }

  Json TakeDocument() { return std::move(_document); }
  const std::string& Error() const { return _error; }

 private:
  static constexpr std::size_t kTableFrom = 16;

  using Members = std::vector<std::pair<std::string, Json>>;

  // An open object or array. Its values collect in buffers that the next one at this depth
  // reuses, and move into the finished value at once, in storage of the right size (growing the
  // library's own member list would copy each name, which it holds as constant).
  struct Frame {
    bool isObject = false;
    std::string key;
    Members members;
    std::vector<Json> elements;
  };

  bool Fail(std::string why) {
    if (_error.empty()) _error = std::move(why);
    return false;
  }

  bool Count() {
    if (++_values > _limits.maxValues) {
      return Fail("more than " + std::to_string(_limits.maxValues) + " values");
    }
    return true;
  }

  bool Open(bool isObject) {
    if (!Count()) return false;
    if (_depth >= _limits.maxDepth) return Fail("nested deeper than " + std::to_string(_limits.maxDepth) + " levels");
    if (static_cast<std::size_t>(_depth) == _frames.size()) _frames.emplace_back();
    Frame& frame = _frames[static_cast<std::size_t>(_depth)];
    frame.isObject = isObject;
    ++_depth;
    return true;
  }

  // Whether some name is given twice: pairwise in a small object, through a table of places
  // (reused from object to object) in a large one.
  bool HasDuplicateName(const Members& members) {
    const std::size_t n = members.size();
    if (n < kTableFrom) {
      for (std::size_t i = 1; i < n; ++i) {
        for (std::size_t k = 0; k < i; ++k) {
          if (members[k].first == members[i].first) return true;
        }
      }
      return false;
    }
    std::size_t size = 64;
    while (size < 2 * n) size *= 2;
    _places.assign(size, 0);
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < n; ++i) {
      std::size_t slot = hash(members[i].first) & (size - 1);
      while (_places[slot] != 0) {
        if (members[_places[slot] - 1].first == members[i].first) return true;
        slot = (slot + 1) & (size - 1);
      }
      _places[slot] = static_cast<std::uint32_t>(i + 1);
    }
    return false;
  }

  // A name given twice keeps its first place and takes its last value.
  static void MergeDuplicateNames(Members& members) {
    Members merged;
    std::unordered_map<std::string_view, std::size_t> place;
    merged.reserve(members.size());
    for (auto& [name, value] : members) {
      if (auto it = place.find(name); it != place.end()) {
        merged[it->second].second = std::move(value);
      } else {
        // `merged` never grows past its reserve, so the names it holds stay where they are.
        merged.emplace_back(std::move(name), std::move(value));
        place.emplace(merged.back().first, merged.size() - 1);
      }
    }
    members = std::move(merged);
  }

  bool Close() {
    Frame& frame = _frames[static_cast<std::size_t>(--_depth)];
    Json value;
    if (frame.isObject) {
      if (HasDuplicateName(frame.members)) MergeDuplicateNames(frame.members);
      value = Json::object();
      // The object's own insert searches every member for a duplicate; they are unique here.
      auto& storage = static_cast<Json::object_t::Container&>(value.get_ref<Json::object_t&>());
      storage.reserve(frame.members.size());
      for (auto& [name, member] : frame.members) storage.emplace_back(std::move(name), std::move(member));
      frame.members.clear();
    } else {
      value = Json::array();
      auto& array = value.get_ref<Json::array_t&>();
      array.reserve(frame.elements.size());
      for (Json& element : frame.elements) array.push_back(std::move(element));
      frame.elements.clear();
    }
    return Place(std::move(value));
  }

  bool AddValue(Json value) {
    if (!Count()) return false;
    return Place(std::move(value));
  }

  bool Place(Json value) {
    if (_depth == 0) {
      _document = std::move(value);
      return true;
    }
    Frame& frame = _frames[static_cast<std::size_t>(_depth - 1)];
    if (frame.isObject) {
      frame.members.emplace_back(std::move(frame.key), std::move(value));
    } else {
      frame.elements.push_back(std::move(value));
    }
    return true;
  }

  const JsonLimits& _limits;
  // One frame per open object or array; a deque so that open frames never move.
  std::deque<Frame> _frames;
  int _depth = 0;
  std::size_t _values = 0;
  std::vector<std::uint32_t> _places;
  Json _document;
  std::string _error;
};

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error, const JsonLimits& limits) {
  auto fail = [error](std::string why) -> std::optional<Json> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > limits.maxBytes) {
    return fail("the text holds " + std::to_string(text.size()) + " bytes, more than " +
                std::to_string(limits.maxBytes));
  }
  BoundedDocumentBuilder builder(limits);
  JsonTokenizer<BoundedDocumentBuilder> tokenizer(text, builder);
  if (!tokenizer.Parse()) {
    if (!tokenizer.Error().empty()) return fail(tokenizer.Error());
    return fail(builder.Error().empty() ? std::string("the text is not JSON") : builder.Error());
  }
  return builder.TakeDocument();
}

std::string JsonErrorText(const std::exception& error) {
  std::string_view text = error.what();
  if (text.rfind("[json.exception.", 0) == 0) {
    if (auto end = text.find("] "); end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

void ThrowJsonMappingError(const std::string& what) { throw nlohmann::json::type_error::create(302, what, nullptr); }

JsonMembers::JsonMembers(const Json& object) {
  if (object.is_object()) {
    _members = &static_cast<const Json::object_t::Container&>(object.get_ref<const Json::object_t&>());
  }
}

const Json* JsonMembers::Find(std::string_view name) const {
  if (_members == nullptr) return nullptr;
  const auto& members = *_members;
  if (_next < members.size() && members[_next].first == name) return &members[_next++].second;
  std::size_t place = members.size();
  if (members.size() < kIndexFrom) {
    for (std::size_t i = 0; i < members.size(); ++i) {
      if (members[i].first == name) {
        place = i;
        break;
      }
    }
  } else {
    if (_index.empty()) {
      _index.reserve(members.size() * 2);
      for (std::size_t i = 0; i < members.size(); ++i) _index.emplace(members[i].first, i);
    }
    if (auto it = _index.find(name); it != _index.end()) place = it->second;
  }
  if (place == members.size()) return nullptr;
  _next = place + 1;
  return &members[place].second;
}

}  // namespace engine
