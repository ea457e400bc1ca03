#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
struct xml_node_struct;
}  // namespace pugi

namespace engine {

// One element of a parsed XML document; it keeps its document alive. A default-constructed
// element is "none": it has no name, no children and no text.
class XmlElement {
 public:
  XmlElement() = default;

  bool IsNone() const { return node_ == nullptr; }
  explicit operator bool() const { return !IsNone(); }

  // The element's name as written (names are case-sensitive).
  std::string Name() const;
  // The child elements in document order; comments, text and processing instructions are skipped.
  std::vector<XmlElement> ChildElements() const;
  // The first child element with this exact name, or none.
  XmlElement FirstChild(std::string_view name) const;
  // The text of every text and CDATA node inside the element, in document order, with entities
  // resolved. Text nodes of white space only (between elements) are not kept.
  std::string InnerText() const;

 private:
  friend class XmlDocument;
  XmlElement(std::shared_ptr<const pugi::xml_document> document, pugi::xml_node_struct* node)
      : document_(std::move(document)), node_(node) {}

  std::shared_ptr<const pugi::xml_document> document_;
  pugi::xml_node_struct* node_ = nullptr;
};

// Bounds of one XML text; a text beyond them is refused as a whole.
struct XmlLimits {
  std::size_t maxBytes = std::size_t{8} << 20;
  // Nesting of elements below the document: the root element is depth 1.
  int maxDepth = 64;
  // Nodes of every kind (elements, text, comments, declarations).
  std::size_t maxNodes = 1'000'000;
};

// A parsed XML document (through pugixml). Parsing never throws: malformed text, or text beyond
// the limits, gives no document and a description of the fault. Neither parsing nor reading a
// document recurses, so no nesting can exhaust the stack.
class XmlDocument {
 public:
  static std::optional<XmlDocument> Parse(std::string_view text, std::string* error = nullptr,
                                          const XmlLimits& limits = {});

  // The root element, or none for a document without one.
  XmlElement DocumentElement() const;

 private:
  explicit XmlDocument(std::shared_ptr<const pugi::xml_document> document) : document_(std::move(document)) {}
  std::shared_ptr<const pugi::xml_document> document_;
};

}  // namespace engine
