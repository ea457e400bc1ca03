#include "engine/text/Xml.h"

#include <pugixml.hpp>

namespace engine {
namespace {

void AppendText(const pugi::xml_node& node, std::string& out) {
  for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
      out += child.value();
    } else if (child.type() == pugi::node_element) {
      AppendText(child, out);
    }
  }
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
    if (child.type() == pugi::node_element && name == child.name()) return XmlElement(document_, child.internal_object());
  }
  return {};
}

std::string XmlElement::InnerText() const {
  std::string out;
  if (!IsNone()) AppendText(pugi::xml_node(node_), out);
  return out;
}

std::optional<XmlDocument> XmlDocument::Parse(std::string_view text, std::string* error) {
  auto document = std::make_shared<pugi::xml_document>();
  // Text nodes of white space only are dropped, as insignificant white space between elements.
  const pugi::xml_parse_result result =
      document->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) {
    if (error != nullptr) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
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
