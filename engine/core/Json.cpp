#include "engine/core/Json.h"

#include <deque>
#include <utility>

namespace engine {
namespace {

// Builds the document from the library's event parser, which keeps its own state on the heap,
// so neither parsing nor the limits depend on the depth of the call stack. Objects collect their
// members in a reused buffer and are moved into place once complete: no member is ever copied,
// and duplicate names are found through a hash index once an object grows large, so the whole
// build is linear in the text.
class BoundedDocumentBuilder {
 public:
  using number_integer_t = Json::number_integer_t;
  using number_unsigned_t = Json::number_unsigned_t;
  using number_float_t = Json::number_float_t;
  using string_t = Json::string_t;
  using binary_t = Json::binary_t;

  explicit BoundedDocumentBuilder(const JsonLimits& limits) : _limits(limits) {}

  bool null() { return AddValue(Json(nullptr)); }
  bool boolean(bool value) { return AddValue(Json(value)); }
  bool number_integer(number_integer_t value) { return AddValue(Json(value)); }
  bool number_unsigned(number_unsigned_t value) { return AddValue(Json(value)); }
  bool number_float(number_float_t value, const string_t& /*text*/) { return AddValue(Json(value)); }
  bool string(string_t& value) { return AddValue(Json(std::move(value))); }
  bool binary(binary_t& /*value*/) { return Fail("binary values are not JSON"); }

  bool start_object(std::size_t /*elements*/) { return Open(true); }
  bool key(string_t& name) {
    _frames[_depth - 1].key = std::move(name);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t /*elements*/) { return Open(false); }
  bool end_array() { return Close(); }

  bool parse_error(std::size_t /*position*/, const std::string& /*lastToken*/, const nlohmann::json::exception& error) {
    return Fail(JsonErrorText(error));
  }

  Json TakeDocument() { return std::move(_document); }
  const std::string& Error() const { return _error; }

 private:
  static constexpr std::size_t kIndexFrom = 16;

  struct Frame {
    bool isObject = false;
    std::string key;
    std::vector<std::pair<std::string, Json>> members;
    std::unordered_map<std::string, std::size_t> index;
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

  bool Close() {
    Frame& frame = _frames[static_cast<std::size_t>(--_depth)];
    Json value;
    if (frame.isObject) {
      value = Json::object();
      auto& object = value.get_ref<Json::object_t&>();
      // The object's own insert searches every member for a duplicate; they are unique here.
      auto& storage = static_cast<Json::object_t::Container&>(object);
      storage.reserve(frame.members.size());
      for (auto& [name, member] : frame.members) storage.emplace_back(std::move(name), std::move(member));
      frame.members.clear();
      frame.index.clear();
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
    if (!frame.isObject) {
      frame.elements.push_back(std::move(value));
      return true;
    }
    auto& members = frame.members;
    std::size_t existing = members.size();
    if (members.size() < kIndexFrom) {
      for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].first == frame.key) {
          existing = i;
          break;
        }
      }
    } else {
      if (frame.index.empty()) {
        frame.index.reserve(members.size() * 2);
        for (std::size_t i = 0; i < members.size(); ++i) frame.index.emplace(members[i].first, i);
      }
      if (auto it = frame.index.find(frame.key); it != frame.index.end()) existing = it->second;
    }
    if (existing < members.size()) {
      // A name given twice keeps its first place and takes its last value.
      members[existing].second = std::move(value);
      return true;
    }
    if (!frame.index.empty()) frame.index.emplace(frame.key, members.size());
    members.emplace_back(std::move(frame.key), std::move(value));
    return true;
  }

  const JsonLimits& _limits;
  // One frame per open object or array; a deque so that open frames never move.
  std::deque<Frame> _frames;
  int _depth = 0;
  std::size_t _values = 0;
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
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                             /*strict=*/true, /*ignore_comments=*/false);
  } catch (const std::exception& e) {
    return fail(std::string("the text cannot be parsed (") + e.what() + ")");
  }
  if (!parsed) return fail(builder.Error().empty() ? std::string("the text is not JSON") : builder.Error());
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

JsonMembers::JsonMembers(const Json& object) : _object(object) {
  if (!object.is_object() || object.size() < kIndexFrom) return;
  _index.reserve(object.size() * 2);
  for (const auto& [name, value] : object.get_ref<const Json::object_t&>()) _index.emplace(name, &value);
}

const Json* JsonMembers::Find(std::string_view name) const {
  if (!_object.is_object()) return nullptr;
  if (!_index.empty()) {
    auto it = _index.find(name);
    return it == _index.end() ? nullptr : it->second;
  }
  for (const auto& [key, value] : _object.get_ref<const Json::object_t&>()) {
    if (key == name) return &value;
  }
  return nullptr;
}

}  // namespace engine
