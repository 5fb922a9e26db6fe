#pragma once

#include <algorithm>
#include <concepts>
#include <functional>
#include <limits>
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
/// leaves its member as it was. An amount that is not wholly a number reads as 0.
class XmlReader {
public:
    /// `bytes` may be UTF-8 or UTF-16, or else are read as ISO-8859-1. False, with `document` unchanged, when
    /// they are not well-formed, have another root, have a DTD, or hold far more than any real document.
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
    XmlReader(pugi::xml_node_struct* node, std::int64_t& room) : node_(node), room_(room) {}

    static bool parse(std::string_view bytes, std::string_view root,
                      const std::function<void(XmlReader&)>& read_root);

    template <typename Member>
    void fill(Member& member, const auto&... details) {
        if constexpr (std::same_as<Member, std::string>) {
            member = text();
        } else if constexpr (std::same_as<Member, Decimal>) {
            member = Decimal::parse(text()).value_or(Decimal());
        } else if constexpr (std::integral<Member>) {
            using Limits = std::numeric_limits<Member>;
            member = std::clamp<std::int64_t>(leading_integer(text()), Limits::min(), Limits::max());
        } else {
            elements(*this, member, details...);
        }
    }

    [[nodiscard]] XmlReader first_child(std::string_view name) const;
    void to_next(std::string_view name);
    [[nodiscard]] std::string text() const;
    bool take_room(std::size_t bytes);

    pugi::xml_node_struct* node_;
    std::int64_t& room_;  // the memory left for items: a tag of a few bytes can stand for a large struct
};

}  // namespace demonio
