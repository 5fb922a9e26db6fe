#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/decimal.h"

namespace demonio {

/// Writes XML that is canonical as it stands, which is what lets a signature over its bytes verify: one
/// element a line, no indentation, nothing self-closed, and values of 7-bit characters that need no escaping.
class XmlWriter {
public:
    /// Ends its element when it goes out of scope.
    class [[nodiscard]] Scope {
    public:
        Scope(XmlWriter& writer, std::string_view name) : writer_(writer), name_(name) {}
        ~Scope() { writer_.end_tag(name_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        XmlWriter& writer_;
        std::string name_;
    };

    void declaration();
    /// Begins an element with children, and with the attribute `version` when one is given.
    Scope open(std::string_view name, std::string_view version = {});
    /// The same for an element that declares DGI's CFE namespace.
    Scope open_root(std::string_view name, std::string_view version = {});

    void text(std::string_view name, std::string_view value);
    /// Writes `signable_value`, cut to `longest` characters; nothing when that is empty.
    void optional_text(std::string_view name, std::string_view value,
                       std::size_t longest = std::string::npos);
    void number(std::string_view name, std::int64_t value);
    void decimal(std::string_view name, const Decimal& value, int decimals = 2);

    /// The text, without a line end after its last tag.
    [[nodiscard]] std::string finish() &&;

private:
    Scope start_tag(std::string_view name, std::string_view namespace_attribute, std::string_view version);
    void leaf(std::string_view name, std::string_view content);
    void end_tag(std::string_view name);

    std::string xml_;
};

/// `value` as signed XML can carry it. Signing deletes every "&", which would leave "lt;" of an escaped "<",
/// so whatever would need escaping is dropped beforehand.
[[nodiscard]] std::string signable_value(std::string_view value);

}  // namespace demonio
