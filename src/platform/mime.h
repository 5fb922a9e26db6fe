// Mails as text: composing ours, and taking apart whatever strangers send.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

namespace demonio {

struct Correspondent {
    std::string name;
    std::string address;
};

struct Attachment {
    std::string name;  // of a received one: as its sender wrote it, so it may be empty or hold a path
    std::string bytes;
};

struct OutgoingMail {
    Correspondent from;
    Correspondent to;
    std::string subject;
    std::string text;
    std::vector<Attachment> attachments;
    Clock::Instant date;
};

/// The mail as it travels. Line breaks in names and in the subject become blanks. Nothing when an address is
/// anything but one plain address, so that no text from outside adds a header or a recipient.
[[nodiscard]] std::optional<std::string> compose_mail(const OutgoingMail& mail);

/// When the mail arrived, from its newest Received header, else from Date. Only the headers are read, so a
/// mail whose body is unreadable has its date all the same.
[[nodiscard]] std::optional<Clock::Instant> receipt_of(std::string_view raw);

/// The From header of `raw` as a person would read it: decoded, on one line, and cut short; empty when there
/// is none. Only the headers are read.
[[nodiscard]] std::string shown_sender(std::string_view raw);

struct IncomingMail {
    std::string sender_address;
    /// As `receipt_of` gives it.
    std::optional<Clock::Instant> received;
    /// Decoded and in order, those of nested parts and forwarded mails included.
    std::vector<Attachment> attachments;
};

/// Nothing when `raw` is no mail, has lists of addresses that no real mail has, or is so broken that an
/// attachment could be hidden in it.
[[nodiscard]] std::optional<IncomingMail> parse_mail(std::string_view raw);

}  // namespace demonio
