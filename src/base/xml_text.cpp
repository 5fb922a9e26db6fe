/*
 * Finds elements by scanning for tag names, and converts text on its way into and out of XML,
 * without building a tree. The lookups all rest on `take_element`, which uses `next_tag` to pair
 * start and end tags and shortens the caller's view past each element, so that repeated calls walk
 * the text once from front to back. Elements are cut out byte for byte. Escaping and cleaning work
 * on decoded characters, whereas unescaping copies bytes and decodes only where "&" or "<" stands.
 */
#include "base/xml_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <utility>

#include "base/encoding.h"
#include "base/text.h"

namespace demonio {
namespace {

constexpr auto npos = std::string_view::npos;

// Offsets count from the start of the text that was searched, so they hold only until that view is
// shortened.
struct Tag {
    enum class Kind { start, end, self_closed };
    Kind kind;
    std::size_t begin;
    std::size_t end;  // one past its ">"
};

/// One past the ">" that ends the tag in which `at` lies; a ">" inside quotes ends nothing.
std::size_t end_of_tag(std::string_view text, std::size_t at) {
    // Holds the quote character that is open, or 0 outside quotes; the other kind of quote inside
    // it is plain content.
    char quote = 0;
    for (; at < text.size(); ++at) {
        if (quote != 0) {
            quote = text[at] == quote ? '\0' : quote;
        } else if (text[at] == '"' || text[at] == '\'') {
            quote = text[at];
        } else if (text[at] == '>') {
            return at + 1;
        }
    }
    return npos;
}

/// The "<" of the tag whose local name begins at `at`, or npos when no tag's name begins there.
std::size_t begin_of_tag(std::string_view text, std::size_t at) {
    if (at > 0 && text[at - 1] == ':') {
        // Steps back over the prefix: in "</ds:Signature>" the search from the colon stops at "/",
        // so `at` moves to the "d". The "/" and "<" are then checked as for a name without a
        // prefix.
        at = text.find_last_of("</> \t\r\n", at - 1) + 1;
    }
    if (at > 0 && text[at - 1] == '/') {
        --at;
    }
    return at > 0 && text[at - 1] == '<' ? at - 1 : npos;
}

std::optional<Tag> next_tag(std::string_view text, std::string_view name, std::size_t from) {
    for (std::size_t at = text.find(name, from); at != npos; at = text.find(name, at + 1)) {
        const std::size_t after = at + name.size();
        // The character after the name must end it, so a search for "CFE" passes over "<CFE_x>". A
        // name at the very end of the text has no room for a closing ">".
        if (after >= text.size() || !contains("> \t\r\n/", text.substr(after, 1))) {
            continue;
        }
        const std::size_t begin = begin_of_tag(text, at);
        if (begin == npos) {
            continue;
        }
        const std::size_t end = end_of_tag(text, after);
        // If this tag has no end, the search stops here and reports no tag.
        if (end == npos) {
            break;
        }
        if (text[begin + 1] == '/') {
            return Tag{Tag::Kind::end, begin, end};
        }
        return Tag{text[end - 2] == '/' ? Tag::Kind::self_closed : Tag::Kind::start, begin, end};
    }
    return std::nullopt;
}

/// Takes the first element called `name` off the front of `text`; empty when none is complete.
std::string_view take_element(std::string_view& text, std::string_view name) {
    std::size_t begin = 0;
    int depth = 0;
    // Depth counts open elements of this name: in "<a><a></a></a>" it runs 1, 2, 1, 0, and the
    // outer element is returned whole. If it never returns to 0, `text` is left untouched and the
    // empty result ends the callers' loops.
    for (auto tag = next_tag(text, name, 0); tag; tag = next_tag(text, name, tag->end)) {
        if (depth == 0) {
            // An end tag with nothing open would take the depth below 0, so it is skipped.
            if (tag->kind == Tag::Kind::end) {
                continue;
            }
            begin = tag->begin;
        }
        // A self-closed tag leaves the depth alone, so at depth 0 it is a complete element by
        // itself.
        depth += tag->kind == Tag::Kind::start ? 1 : tag->kind == Tag::Kind::end ? -1 : 0;
        if (depth == 0) {
            const std::string_view element = text.substr(begin, tag->end - begin);
            // Only the caller's view moves; `element` still points into the same buffer, which
            // must outlive it.
            text.remove_prefix(tag->end);
            return element;
        }
    }
    return {};
}

bool allowed_in_xml(char32_t character) {
    if (character < 0x20) {
        return character == '\t' || character == '\n' || character == '\r';
    }
    // Leaves out the surrogates, 0xFFFE and 0xFFFF, and whatever lies above the last Unicode
    // character.
    return character < 0xD800 || (character >= 0xE000 && character < 0xFFFE) ||
           (character >= 0x10000 && character <= 0x10FFFF);
}

/// The character that stands between "&" and ";", or 0.
char32_t referenced_character(std::string_view reference) {
    constexpr std::array<std::pair<std::string_view, char32_t>, 5> entities{
        {{"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}}};
    for (const auto& [name, character] : entities) {
        if (reference == name) {
            return character;
        }
    }
    if (!reference.starts_with('#')) {
        return 0;
    }
    const bool hexadecimal = reference.starts_with("#x");
    const char* const end = reference.data() + reference.size();
    unsigned code = 0;
    const auto read =
        std::from_chars(reference.data() + (hexadecimal ? 2 : 1), end, code, hexadecimal ? 16 : 10);
    // A failed or overflowing read leaves `code` at 0, which is not allowed in XML, so the error
    // code needs no check of its own. "#x41" gives "A", while "#65z" stops before the end and
    // gives 0.
    return read.ptr == end && allowed_in_xml(code) ? code : 0;
}

/// Decodes the reference or CDATA section that `content` begins with; gives the number of bytes used.
std::size_t decode_markup(std::string_view content, std::string& text) {
    // `content` must not be empty. At least one byte is always used, which is what lets the loop
    // in `xml_unescape` end.
    constexpr std::string_view cdata = "<![CDATA[";
    constexpr std::size_t longest_reference = 12;
    if (content.starts_with(cdata)) {
        // A section without its "]]>" runs to the end of the content, and the minimum below keeps
        // the count within it.
        const std::size_t end = std::min(content.find("]]>"), content.size());
        text += content.substr(cdata.size(), end - cdata.size());
        return std::min(end + 3, content.size());
    }
    // The search for ";" is confined to a short window, so a lone "&" is not paired with a distant
    // semicolon.
    const std::size_t end = content.starts_with('&') ? content.substr(0, longest_reference).find(';') : npos;
    if (const char32_t character = end == npos ? 0 : referenced_character(content.substr(1, end - 1))) {
        append_utf8(text, character);
        return end + 1;
    }
    // What cannot be decoded, such as "&foo;" or a stray "<", is kept literally, beginning with
    // this one byte.
    text += content.front();
    return 1;
}

/// What each Latin-1 character becomes in signed text; -1 where it is deleted.
constexpr auto signable = [] {
    // Built at compile time in layers: ASCII maps to itself and the rest to -1, then the deletions
    // and the unmarked letters overwrite single entries. Line feed is not among the deletions and
    // stays.
    std::array<int, 256> table{};
    for (int code = 0; code < 256; ++code) {
        table.at(code) = code < 128 ? code : -1;
    }
    for (const char deleted : std::string_view("\t\r'^`&")) {
        table.at(deleted) = -1;
    }
    // The two strings are paired by position, so a letter added to one needs its partner at the
    // same place in the other.
    constexpr std::u32string_view marked = U"ÑñàáÀÁèéêÈÉìíÌÍòóÒÓùúüÙÚ";
    constexpr std::u32string_view plain = U"NnaaAAeeeEEiiIIooOOuuuUU";
    for (std::size_t i = 0; i < marked.size(); ++i) {
        table.at(marked[i]) = static_cast<int>(plain[i]);
    }
    return table;
}();

/// Appends what `text` becomes in signed text.
void append_clean(std::string& clean, std::string_view text) {
    // Since bytes that are not valid UTF-8 are read as Latin-1, a lone 0xD1 also ends up as "N".
    for (const char32_t character : code_points(text)) {
        if (character < signable.size() && signable[character] >= 0) {
            clean += static_cast<char>(signable[character]);
        }
    }
}

/// Where the first element content that is exactly one of `schema_texts` begins, and that text; the end of
/// `text` and nothing when there is none.
std::pair<std::size_t, std::string_view> next_schema_text(std::string_view text) {
    std::pair<std::size_t, std::string_view> first{text.size(), {}};
    for (const std::string_view spared : schema_texts) {
        // Including ">" and "</" in the search makes the match cover the whole content; the same
        // words within a longer sentence are not spared.
        const std::size_t tag_end = text.find(std::string(">").append(spared).append("</"));
        if (tag_end != npos && tag_end + 1 < first.first) {
            first = {tag_end + 1, spared};
        }
    }
    return first;
}

}  // namespace

std::string gettoken(std::string_view text, std::string_view name, int k) {
    // An empty marker is contained in every element, so this counts them all.
    return getenvtoken(text, "", name, k);
}

std::vector<std::string> all_tokens(std::string_view text, std::string_view name) {
    std::vector<std::string> elements;
    for (auto element = take_element(text, name); !element.empty(); element = take_element(text, name)) {
        elements.emplace_back(element);
    }
    return elements;
}

std::string getenvtoken(std::string_view text, std::string_view marker, std::string_view name, int k) {
    for (auto element = take_element(text, name); !element.empty(); element = take_element(text, name)) {
        // `k` goes down only for elements that hold the marker; a `k` of 0 therefore finds
        // nothing.
        if (contains(element, marker) && --k == 0) {
            return std::string(element);
        }
    }
    return {};
}

std::string getvalue(std::string_view element) {
    const std::size_t begin = end_of_tag(element, 0);
    // The last "</" belongs to the element itself, so nested elements stay in the value. A
    // self-closed element without content has none and gives an empty text, just as a missing
    // element does.
    const std::size_t end = element.rfind("</");
    return begin == npos || end == npos || end < begin ? "" : std::string(element.substr(begin, end - begin));
}

std::string value_of(std::string_view text, std::string_view name) {
    return getvalue(take_element(text, name));
}

std::string xml_element(std::string_view name, std::string_view content) {
    return std::string("<").append(name).append(">").append(content).append("</").append(name).append(">");
}

std::string xml_escape(std::string_view text) {
    std::string content;
    content.reserve(text.size() + text.size() / 4);
    for (const char32_t character : code_points(text)) {
        // Quotes are not escaped, so the result suits element content but not attribute values.
        if (character == '&') {
            content += "&amp;";
        } else if (character == '<') {
            content += "&lt;";
        } else if (character == '>') {
            content += "&gt;";
        } else if (allowed_in_xml(character)) {
            append_utf8(content, character);
        }
    }
    return content;
}

std::string xml_unescape(std::string_view content) {
    std::string text;
    text.reserve(content.size());
    while (!content.empty()) {
        if (content.front() == '&' || content.front() == '<') {
            // Decoded text goes straight to the output and is not read again: "&amp;lt;" becomes
            // "&lt;", not "<".
            content.remove_prefix(decode_markup(content, text));
        } else {
            text += content.front();
            content.remove_prefix(1);
        }
    }
    return text;
}

std::string clean_for_signing(std::string_view text) {
    const auto stays = [](char byte) {
        // Where `char` is signed, byte 0xFF equals -1, the mark for deletion, and would seem to
        // stay; the test for `byte >= 0` rules that out.
        return signable[static_cast<unsigned char>(byte)] == byte && byte >= 0;
    };
    if (std::all_of(text.begin(), text.end(), stays)) {
        return std::string(text);
    }
    std::string clean;
    clean.reserve(text.size());
    while (!text.empty()) {
        // Each round cleans what comes before the next spared text and then copies that text
        // unchanged, so "carátula" keeps its accent there. With none left, `at` is the size of the
        // text and this round is the last.
        const auto [at, spared] = next_schema_text(text);
        append_clean(clean, text.substr(0, at));
        clean += spared;
        text.remove_prefix(at + spared.size());
    }
    return clean;
}

}  // namespace demonio
