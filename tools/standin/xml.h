#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <libxml/tree.h>

namespace demonio::standin {

inline constexpr std::string_view cfe_namespace = "http://cfe.dgi.gub.uy";
inline constexpr std::string_view dgi_namespace = "http://dgi.gub.uy";
inline constexpr std::string_view soap_namespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr std::string_view signature_namespace = "http://www.w3.org/2000/09/xmldsig#";

/// An element of a Document, or none: what is asked of a missing element is missing or empty too.
/// Searches go by local name, through all descendants, in document order.
class Element {
public:
    explicit Element(xmlNode* node = nullptr) : node_(node) {}

    explicit operator bool() const { return node_ != nullptr; }
    [[nodiscard]] xmlNode* node() const { return node_; }
    [[nodiscard]] bool is(std::string_view name_space, std::string_view name) const;
    [[nodiscard]] bool contains(Element other) const;
    [[nodiscard]] Element first_child() const;
    [[nodiscard]] Element find(std::string_view name) const;
    [[nodiscard]] std::vector<Element> find_all(std::string_view name) const;
    [[nodiscard]] std::string text() const;
    [[nodiscard]] std::string text(std::string_view name) const { return find(name).text(); }
    [[nodiscard]] std::string inner_xml() const;

private:
    xmlNode* node_;
};

struct SchemaError {
    Element element;
    std::string message;
};

class Document {
public:
    /// A text that is not well-formed gives a document with a `problem` and no root.
    explicit Document(std::string_view text);
    /// A copy of the element, out of reach of the namespaces that only its ancestors use.
    explicit Document(Element element);

    [[nodiscard]] const std::string& problem() const { return problem_; }
    [[nodiscard]] Element root() const { return Element(xmlDocGetRootElement(document_.get())); }
    /// A schema that is not in the folder, or can't be compiled, is an error that names the folder. A schema
    /// is compiled once a process.
    [[nodiscard]] std::vector<SchemaError> validate(const std::filesystem::path& folder,
                                                    std::string_view schema) const;

private:
    std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> document_{nullptr, xmlFreeDoc};
    std::string problem_;
};

/// An element around content that is XML already.
[[nodiscard]] std::string tag(std::string_view name, std::string_view content);
/// An element around a value, which is escaped.
[[nodiscard]] std::string field(std::string_view name, std::string_view value);
[[nodiscard]] std::string field(std::string_view name, long value);

}  // namespace demonio::standin
