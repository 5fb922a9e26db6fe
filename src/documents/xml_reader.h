#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"
#include "base/text.h"

namespace pugi {
struct xml_node_struct;
}

namespace demonio {

/// Fills a document class from XML that a stranger wrote, following the list of elements that XmlWriter
/// describes. Elements are found by their local names, under any prefix and in any order; one that is missing
/// leaves its member as it was. A whole number beyond its member's range is held at the nearest end.
class XmlReader {
public:
    /// `bytes` may be UTF-8 or UTF-16, or else are read as ISO-8859-1. False, with `document` unchanged, when
    /// they are not well-formed, have another root, have a DTD, hold far more than any real document, or give
    /// a number or an amount a text that is not wholly one ("1.234,56", "1abc", nothing).
    template <typename Document>
    [[nodiscard]] static bool read(std::string_view bytes, std::string_view root, Document& document) {
        Document fresh;
        if (!parse(bytes, root, [&fresh](XmlReader& xml) { elements(xml, fresh); })) {
            return false;
        }
        document = std::move(fresh);
        return true;
    }

    void version(std::string& value) const;

    void element(std::string_view name, auto& member, const auto&... details) {
        if (XmlReader child = first_child(name); child.node_ != nullptr) {
            child.fill(member, details...);
        }
    }

    template <typename Item>
    void element(std::string_view name, std::vector<Item>& items, const auto&... details) {
        for (XmlReader child = first_child(name); child.node_ != nullptr && take_room(sizeof(Item));
             child.to_next(name)) {
            child.fill(items.emplace_back(), details...);
        }
    }

    void optional(std::string_view name, auto& member, const auto&... details) {
        element(name, member, details...);
    }

    void element_if(bool /*wanted*/, std::string_view name, auto& member, const auto&... details) {
        element(name, member, details...);
    }

    void group(std::string_view name, std::string_view item_name, auto& items, const auto&... details) {
        first_child(name).element(item_name, items, details...);
    }

private:
    /// What all the readers of one document share.
    struct Reading {
        std::int64_t room;  // the memory left for items: a tag of a few bytes can stand for a large struct
        bool refused = false;
    };

    XmlReader(pugi::xml_node_struct* node, Reading& reading) : node_(node), reading_(reading) {}

    static bool parse(std::string_view bytes, std::string_view root,
                      const std::function<void(XmlReader&)>& read_root);

    template <typename Member>
    void fill(Member& member, const auto&... details) {
        if constexpr (std::same_as<Member, std::string>) {
            member = text();
        } else if constexpr (std::same_as<Member, Decimal>) {
            const auto number = Decimal::parse(text());
            reading_.refused = reading_.refused || !number;
            member = number.value_or(Decimal());
        } else if constexpr (std::integral<Member>) {
            using Limits = std::numeric_limits<Member>;
            const auto number = whole_number();
            reading_.refused = reading_.refused || !number;
            member = std::clamp<std::int64_t>(number.value_or(0), Limits::min(), Limits::max());
        } else {
            elements(*this, member, details...);
        }
    }

    [[nodiscard]] XmlReader first_child(std::string_view name) const;
    void to_next(std::string_view name);
    [[nodiscard]] std::string text() const;
    /// The text as a whole number, perhaps signed, held within the range of std::int64_t; nothing when it
    /// is not wholly one.
    [[nodiscard]] std::optional<std::int64_t> whole_number() const;
    bool take_room(std::size_t bytes);

    pugi::xml_node_struct* node_;
    Reading& reading_;
};

}  // namespace demonio
