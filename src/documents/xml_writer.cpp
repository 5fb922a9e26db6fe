#include "documents/xml_writer.h"

#include "base/text.h"
#include "base/xml_text.h"

namespace demonio {

void XmlWriter::declaration() {
    xml_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
}

XmlWriter::Scope XmlWriter::open(std::string_view name, std::string_view version) {
    return start_tag(name, "", version);
}

XmlWriter::Scope XmlWriter::open_root(std::string_view name, std::string_view version) {
    return start_tag(name, std::string(" xmlns=\"") + dgi_cfe_namespace + '"', version);
}

void XmlWriter::text(std::string_view name, std::string_view value) {
    leaf(name, signable_value(value));
}

void XmlWriter::optional_text(std::string_view name, std::string_view value, std::size_t longest) {
    if (const std::string content = trim(signable_value(value)); !content.empty()) {
        leaf(name, trim_right(left(content, longest)));
    }
}

void XmlWriter::number(std::string_view name, std::int64_t value) {
    leaf(name, std::to_string(value));
}

void XmlWriter::decimal(std::string_view name, const Decimal& value, int decimals) {
    leaf(name, value.text(decimals));
}

std::string XmlWriter::finish() && {
    if (xml_.ends_with('\n')) {
        xml_.pop_back();
    }
    return std::move(xml_);
}

XmlWriter::Scope XmlWriter::start_tag(std::string_view name, std::string_view namespace_attribute,
                                      std::string_view version) {
    xml_.append("<").append(name).append(namespace_attribute);
    if (!version.empty()) {
        xml_.append(" version=\"").append(version).append("\"");
    }
    xml_ += ">\n";
    return {*this, name};
}

void XmlWriter::leaf(std::string_view name, std::string_view content) {
    xml_.append("<").append(name).append(">").append(content);
    end_tag(name);
}

void XmlWriter::end_tag(std::string_view name) {
    xml_.append("</").append(name).append(">\n");
}

std::string signable_value(std::string_view value) {
    std::string clean = clean_for_signing(value);
    std::erase_if(clean, [](char character) {
        return character == '<' || character == '>' || (character < ' ' && character != '\n');
    });
    return clean;
}

}  // namespace demonio
