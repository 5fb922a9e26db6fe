/*
 * Builds the document by appending to one string, with `leaf` for values and a pair of tags around
 * structs, each closing tag ending its line. `version` and `drop_if_empty` go back over what is
 * already written, so they depend on the exact form of those tags.
 */
#include "documents/xml_writer.h"

#include "base/text.h"
#include "base/xml_text.h"

namespace demonio {

void XmlWriter::version(std::string_view value) {
    // The last ">" is that of the tag just opened, as long as no element has followed:
    // `<Caratula>` becomes `<Caratula version="1.0">`.
    text_.insert(text_.rfind('>'), " version=\"" + std::string(value) + '"');
}

void XmlWriter::element(std::string_view name, const std::string& text, std::size_t longest) {
    // Trimmed after the cut, which may itself leave a blank at the end.
    leaf(name, trim_right(signable_value(text).substr(0, longest)));
}

void XmlWriter::element(std::string_view name, SchemaText text) {
    leaf(name, text.text());
}

void XmlWriter::element(std::string_view name, std::int64_t number) {
    leaf(name, std::to_string(number));
}

void XmlWriter::element(std::string_view name, const Decimal& number, int decimals) {
    leaf(name, number.text(decimals));
}

void XmlWriter::start_root(std::string_view name) {
    text_.append("<").append(name).append(" xmlns=\"").append(dgi_cfe_namespace).append("\">\n");
}

void XmlWriter::start_tag(std::string_view name) {
    text_.append("<").append(name).append(">\n");
}

void XmlWriter::end_tag(std::string_view name) {
    text_.append("</").append(name).append(">\n");
}

void XmlWriter::leaf(std::string_view name, std::string_view content) {
    text_.append("<").append(name).append(">").append(content);
    end_tag(name);
}

void XmlWriter::drop_if_empty(std::string_view name, std::size_t begin) {
    // Skips "<", the name and ">", then line ends. A closing tag right there means nothing was
    // written inside, as in `<Glosa></Glosa>`; a child's tag has no "/" after its "<", so its
    // parent stays.
    const std::size_t content = text_.find_first_not_of('\n', begin + name.size() + 2);
    if (content != std::string::npos && text_.compare(content, 2, "</") == 0) {
        text_.resize(begin);
    }
}

std::string signable_value(std::string_view value) {
    std::string clean = clean_for_signing(value);
    std::erase_if(clean, [](char character) {
        // Line feeds stay, but a carriage return must go, since canonical XML would write it as an
        // escape.
        return character == '<' || character == '>' || (character < ' ' && character != '\n');
    });
    return clean;
}

}  // namespace demonio
