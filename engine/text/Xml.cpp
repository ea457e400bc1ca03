#include "engine/text/Xml.h"

#include <pugixml.hpp>

namespace engine {
namespace {

// Appends the text inside `root` in document order, walking the tree without recursion so that
// no nesting can exhaust the stack.
void AppendText(const pugi::xml_node& root, std::string& out) {
  pugi::xml_node node = root.first_child();
  while (node && node != root) {
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) {
      out += node.value();
    } else if (node.type() == pugi::node_element && node.first_child()) {
      node = node.first_child();
      continue;
    }
    while (node != root && !node.next_sibling()) node = node.parent();
    if (node == root) break;
    node = node.next_sibling();
  }
}

// Why the tree breaks the limits, or empty; walks it without recursion.
std::string CheckLimits(const pugi::xml_document& document, const XmlLimits& limits) {
  std::size_t nodes = 0;
  int depth = 0;
  pugi::xml_node node = document.first_child();
  while (node) {
    if (++nodes > limits.maxNodes) return "more than " + std::to_string(limits.maxNodes) + " nodes";
    if (node.first_child()) {
      if (++depth > limits.maxDepth) return "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
      node = node.first_child();
      continue;
    }
    while (node && !node.next_sibling()) {
      node = node.parent();
      --depth;
      if (node == document) return {};
    }
    if (node) node = node.next_sibling();
  }
  return {};
}

}  // namespace

std::string XmlElement::Name() const { return IsNone() ? std::string() : std::string(pugi::xml_node(node_).name()); }

std::vector<XmlElement> XmlElement::ChildElements() const {
  std::vector<XmlElement> out;
  if (IsNone()) return out;
  for (pugi::xml_node child = pugi::xml_node(node_).first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element) out.push_back(XmlElement(document_, child.internal_object()));
  }
  return out;
}

XmlElement XmlElement::FirstChild(std::string_view name) const {
  if (IsNone()) return {};
  for (pugi::xml_node child = pugi::xml_node(node_).first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_element && name == child.name())
      return XmlElement(document_, child.internal_object());
  }
  return {};
}

std::string XmlElement::InnerText() const {
  std::string out;
  if (!IsNone()) AppendText(pugi::xml_node(node_), out);
  return out;
}

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error, const XmlLimits& limits) {
  if (text.size() > limits.maxBytes) {
    if (error != nullptr) {
      *error = "the text holds " + std::to_string(text.size()) + " bytes, more than " + std::to_string(limits.maxBytes);
    }
    return std::nullopt;
  }
  auto document = std::make_shared<pugi::xml_document>();
  // Text nodes of white space only are dropped, as insignificant white space between elements.
  const pugi::xml_parse_result result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    if (error != nullptr) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
    return std::nullopt;
  }
  if (std::string why = CheckLimits(*document, limits); !why.empty()) {
    if (error != nullptr) *error = why;
    return std::nullopt;
  }
  return XmlDocument(std::move(document));
}

XmlElement XmlDocument::DocumentElement() const {
  pugi::xml_node root = document_->document_element();
  if (!root) return {};
  return XmlElement(document_, root.internal_object());
}

}  // namespace engine
