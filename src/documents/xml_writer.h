#pragma once

#include <algorithm>
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/xml_text.h"

namespace demonio {

/// One of `schema_texts`, which goes out exactly as DGI's schema spells it, accents included. Only such a
/// literal makes one, so that no value from a row, a file or a mail passes for it.
class SchemaText {
public:
    consteval SchemaText(const char* text) : text_(text) {
        if (std::ranges::find(schema_texts, text_) == schema_texts.end()) {
            throw "not a text of DGI's schemas";
        }
    }

    [[nodiscard]] constexpr std::string_view text() const { return text_; }

private:
    std::string_view text_;
};

/// Writes a document class as XML that is canonical as it stands, which is what lets a signature over its
/// bytes verify: one element a line, no indentation, nothing self-closed, and values that need no escaping,
/// of 7-bit characters but for a `SchemaText`.
///
/// A document class is a plain struct whose elements are listed once, in the schema's order, by a function
/// in the struct's own namespace. XmlWriter and XmlReader both follow that list:
///
///     void elements(auto& xml, Is<Range> auto& self) {
///         xml.version(self.version);                    // the attribute; before any element
///         xml.element("Serie", self.serie);             // always written
///         xml.optional("Glosa", self.glosa, 100);       // left out when it carries nothing
///         xml.element_if(self.total > 0, "Tasa", self.tasa, 3);
///         xml.group("Detalle", "Item", self.items);     // left out when there are no items
///     }
///
/// A member is a text, a whole number, a Decimal, another such struct, or a vector of these, whose items are
/// written one after the other. What follows the member is the longest length of a text, the decimals of a
/// Decimal (2 otherwise), or further arguments for the `elements` of a struct.
class XmlWriter {
public:
    /// `document` as the element `root` of DGI's CFE namespace, without a line end after its last tag.
    template <typename Document>
    [[nodiscard]] static std::string fragment(std::string_view root, const Document& document) {
        XmlWriter xml;
        xml.start_root(root);
        elements(xml, document);
        xml.end_tag(root);
        xml.text_.pop_back();
        return std::move(xml.text_);
    }

    /// The same, after the XML declaration.
    template <typename Document>
    [[nodiscard]] static std::string file(std::string_view root, const Document& document) {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + fragment(root, document);
    }

    void version(std::string_view value);

    void element(std::string_view name, const std::string& text, std::size_t longest = std::string::npos);
    void element(std::string_view name, SchemaText text);
    void element(std::string_view name, std::int64_t number);
    void element(std::string_view name, const Decimal& number, int decimals = 2);

    template <typename Item>
    void element(std::string_view name, const std::vector<Item>& items, const auto&... details) {
        for (const Item& item : items) {
            element(name, item, details...);
        }
    }

    template <typename Struct>
    requires std::is_aggregate_v<Struct>
    void element(std::string_view name, const Struct& member, const auto&... details) {
        start_tag(name);
        elements(*this, member, details...);
        end_tag(name);
    }

    /// Leaves out a blank text, a 0, and a struct that writes no element.
    template <typename Member>
    void optional(std::string_view name, const Member& member, const auto&... details) {
        if constexpr (std::integral<Member> || std::same_as<Member, Decimal>) {
            element_if(member != 0, name, member, details...);
        } else {
            const std::size_t begin = text_.size();
            element(name, member, details...);
            drop_if_empty(name, begin);
        }
    }

    void element_if(bool wanted, std::string_view name, const auto& member, const auto&... details) {
        if (wanted) {
            element(name, member, details...);
        }
    }

    /// The element `name` around one element `item_name` for each item.
    void group(std::string_view name, std::string_view item_name, const auto& items, const auto&... details) {
        if (!items.empty()) {
            start_tag(name);
            element(item_name, items, details...);
            end_tag(name);
        }
    }

private:
    XmlWriter() = default;

    void start_root(std::string_view name);
    void start_tag(std::string_view name);
    void end_tag(std::string_view name);
    void leaf(std::string_view name, std::string_view content);
    void drop_if_empty(std::string_view name, std::size_t begin);

    std::string text_;
};

/// `Struct` or `const Struct`: the first is read, the second is written.
template <typename Self, typename Struct>
concept Is = std::same_as<std::remove_const_t<Self>, Struct>;

/// `value` as signed XML can carry it. Signing deletes every "&", which would leave "lt;" of an escaped "<",
/// so whatever would need escaping is dropped beforehand.
[[nodiscard]] std::string signable_value(std::string_view value);

}  // namespace demonio
