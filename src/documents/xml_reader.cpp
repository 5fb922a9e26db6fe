/*
 * Parses bytes into a pugixml tree, over which a document's `elements` then moves with small
 * readers, each a node pointer and a reference to one shared Reading. A bad number or exhausted
 * room does not end the walk: it is noted in that Reading, and `parse` judges it once `read_root`
 * returns. The readers point into a tree local to `parse`, so none may outlive it.
 */
#include "documents/xml_reader.h"

#include <pugixml.hpp>

#include "base/encoding.h"

namespace demonio {
namespace {

constexpr std::size_t largest_file = 32 << 20;
// Counted down by `sizeof(Item)` before each vector item is added; items of 32 bytes would run out
// after 4,194,304.
constexpr std::int64_t room_for_items = 128 << 20;

bool is_element(pugi::xml_node node, std::string_view local_name) {
    const std::string_view name = node.name();
    // Without a colon `find` gives npos, and npos + 1 wraps to 0, so the whole name is compared;
    // "ns:Caratula" is compared as "Caratula".
    return node.type() == pugi::node_element && name.substr(name.find(':') + 1) == local_name;
}

/// `node` or the first of its later siblings that has that name.
pugi::xml_node_struct* find_from(pugi::xml_node node, std::string_view local_name) {
    while (!node.empty() && !is_element(node, local_name)) {
        node = node.next_sibling();
    }
    return node.internal_object();
}

/// The bytes decide, since senders often declare one encoding and write another.
pugi::xml_encoding encoding_of(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF") || bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        return pugi::encoding_auto;
    }
    return is_utf8(bytes) ? pugi::encoding_utf8 : pugi::encoding_latin1;
}

}  // namespace

bool XmlReader::parse(std::string_view bytes, std::string_view root,
                      const std::function<void(XmlReader&)>& read_root) {
    // A DTD and text outside the root are kept as nodes only so that they can be refused.
    constexpr unsigned options = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;
    pugi::xml_document document;
    if (bytes.size() > largest_file ||
        !document.load_buffer(bytes.data(), bytes.size(), options, encoding_of(bytes))) {
        return false;
    }
    const pugi::xml_node top = document.first_child();
    // The root must be the only node at the top. A DTD would come before it, and stray text or a
    // second root beside it; comments and the XML declaration make no nodes under these options.
    if (!is_element(top, root) || !top.next_sibling().empty()) {
        return false;
    }
    Reading reading{.room = room_for_items};
    XmlReader xml(top.internal_object(), reading);
    read_root(xml);
    return reading.room >= 0 && !reading.refused;
}

void XmlReader::version(std::string& value) const {
    // A missing attribute gives an empty text, which replaces the member's default.
    value = pugi::xml_node(node_).attribute("version").value();
}

XmlReader XmlReader::first_child(std::string_view name) const {
    // When nothing matches, the reader holds a null node, in which further searches also find
    // nothing. `group` relies on this when its outer element is absent.
    return {find_from(pugi::xml_node(node_).first_child(), name), reading_};
}

void XmlReader::to_next(std::string_view name) {
    node_ = find_from(pugi::xml_node(node_).next_sibling(), name);
}

std::string XmlReader::text() const {
    std::string content;
    // CDATA sections and comments can split a text into several nodes, so the pieces are joined
    // before trimming.
    for (const pugi::xml_node piece : pugi::xml_node(node_)) {
        content += piece.value();
    }
    constexpr char white_space[] = " \t\r\n";
    content.erase(content.find_last_not_of(white_space) + 1);
    content.erase(0, content.find_first_not_of(white_space));
    return as_utf8(std::move(content));
}

std::optional<std::int64_t> XmlReader::whole_number() const {
    const std::string content = text();
    std::string_view digits = content;
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        digits.remove_prefix(1);
    }
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // Leading zeros must not count towards the length below: "007" becomes "7", and "000" keeps
    // its last digit.
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
    constexpr std::size_t most_digits = 18;  // which no std::int64_t can overflow
    // A longer number becomes the maximum, whose negation still fits; `fill` then clamps it to the
    // member's own range.
    const std::int64_t magnitude =
        digits.size() > most_digits ? std::numeric_limits<std::int64_t>::max() : leading_integer(digits);
    return negative ? -magnitude : magnitude;
}

bool XmlReader::take_room(std::size_t bytes) {
    // Room is never given back, so once it is negative every later vector stops at its first item
    // and `parse` fails.
    reading_.room -= static_cast<std::int64_t>(bytes);
    return reading_.room >= 0;
}

}  // namespace demonio
