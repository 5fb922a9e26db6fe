#include "platform/mime.h"

#include <algorithm>
#include <array>
#include <memory>

#include <gmime/gmime.h>

#include "base/encoding.h"
#include "base/text.h"

namespace demonio {
namespace {

constexpr int deepest_nesting = 50;

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
    void operator()(GDateTime* moment) const { g_date_time_unref(moment); }
};

template <typename Object>
using Owned = std::unique_ptr<Object, Unref>;

void start_gmime() {
    [[maybe_unused]] static const bool started = (g_mime_init(), true);
}

std::string text_of(const char* text) {
    return text != nullptr ? text : "";
}

Owned<GMimeStream> stream_of(std::string_view bytes) {
    return Owned<GMimeStream>(g_mime_stream_mem_new_with_buffer(bytes.data(), bytes.size()));
}

std::string bytes_of(GMimeStream* memory) {
    const GByteArray* bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(memory));
    return {bytes->data, bytes->data + bytes->len};
}

bool is_plain_address(std::string_view address) {
    const auto allowed = [](char byte) {
        return byte > ' ' && byte < '\x7F' && !contains("<>()[],;:\\\"", {&byte, 1});
    };
    return std::ranges::count(address, '@') == 1 && std::ranges::all_of(address, allowed);
}

std::string one_line(const std::string& text) {
    std::string line = as_utf8(text);
    std::ranges::replace_if(
        line, [](unsigned char byte) { return byte < ' '; }, ' ');
    return line;
}

void add_text(GMimeMultipart* body, const std::string& text) {
    const Owned<GMimeTextPart> part(g_mime_text_part_new());
    g_mime_text_part_set_charset(part.get(), "utf-8");
    const Owned<GMimeDataWrapper> content(
        g_mime_data_wrapper_new_with_stream(stream_of(text).get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(part.get()), content.get());
    g_mime_part_set_content_encoding(GMIME_PART(part.get()), GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    g_mime_multipart_add(body, GMIME_OBJECT(part.get()));
}

/// In Base64, because a signed file must arrive with its line ends as they are.
void add_attachment(GMimeMultipart* body, const Attachment& attachment) {
    const Owned<GMimePart> part(g_mime_part_new_with_type("application", "xml"));
    const Owned<GMimeDataWrapper> content(g_mime_data_wrapper_new_with_stream(
        stream_of(attachment.bytes).get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(part.get(), content.get());
    g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_filename(part.get(), one_line(attachment.name).c_str());
    g_mime_multipart_add(body, GMIME_OBJECT(part.get()));
}

void set_headers(GMimeMessage* message, const OutgoingMail& mail) {
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_FROM, one_line(mail.from.name).c_str(),
                               mail.from.address.c_str());
    g_mime_message_add_mailbox(message, GMIME_ADDRESS_TYPE_TO, one_line(mail.to.name).c_str(),
                               mail.to.address.c_str());
    g_mime_message_set_subject(message, one_line(mail.subject).c_str(), "utf-8");
    const Owned<GDateTime> date(
        g_date_time_new_from_unix_utc(std::chrono::system_clock::to_time_t(mail.date)));
    g_mime_message_set_date(message, date.get());

    const std::string domain = mail.from.address.substr(mail.from.address.find('@') + 1);
    const std::unique_ptr<char, decltype(&g_free)> id(g_mime_utils_generate_message_id(domain.c_str()),
                                                      g_free);
    g_mime_message_set_message_id(message, id.get());
}

/// Takes a line off the front of `raw`, with the lines that continue it.
std::string_view take_folded_line(std::string_view& raw) {
    std::size_t end = 0;
    do {
        end = std::min(raw.find('\n', end), raw.size() - 1) + 1;
    } while (end < raw.size() && (raw[end] == ' ' || raw[end] == '\t'));
    const std::string_view line = raw.substr(0, end);
    raw.remove_prefix(end);
    return line;
}

/// In a list of addresses GMime recurses at each group ("name:") until the stack overflows, and may read on
/// to the end from each comma. A forwarded mail's headers can stand anywhere, so every line is looked at.
bool has_absurd_addresses(std::string_view raw) {
    constexpr std::array<std::string_view, 6> headers{"from", "sender", "reply-to", "to", "cc", "bcc"};
    constexpr int most_groups = 200;
    std::int64_t steps_left = 200'000'000;  // enough for two thousand recipients
    while (!raw.empty()) {
        const std::string_view line = take_folded_line(raw);
        if (std::ranges::count(headers, to_lower(line.substr(0, line.find_first_of(": \t")))) > 0) {
            steps_left -= std::ranges::count(line, ',') * std::ssize(line);
            if (steps_left < 0 || std::ranges::count(line, ':') > most_groups) {
                return true;
            }
        }
    }
    return false;
}

std::string sender_of(GMimeMessage* message) {
    InternetAddressList* senders = g_mime_message_get_from(message);
    if (internet_address_list_length(senders) == 0) {
        return {};
    }
    InternetAddress* first = internet_address_list_get_address(senders, 0);
    return INTERNET_ADDRESS_IS_MAILBOX(first)
               ? text_of(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(first)))
               : "";
}

std::optional<Clock::Instant> instant_of(const std::string& date) {
    const Owned<GDateTime> moment(g_mime_utils_header_decode_date(date.c_str()));
    constexpr int last_year = 2200;  // an Instant cannot count much further
    if (!moment || g_date_time_get_year(moment.get()) > last_year) {
        return std::nullopt;
    }
    return std::chrono::system_clock::from_time_t(g_date_time_to_unix(moment.get()));
}

/// The value of the first of the mail's own headers called `name` (in lower case), unfolded; empty when it
/// has none. Those of a forwarded mail stand in the body, which is not looked at.
std::string header_value(std::string_view raw, std::string_view name) {
    while (!raw.empty()) {
        const std::string_view line = take_folded_line(raw);
        if (line.starts_with('\n') || line.starts_with("\r\n")) {
            break;
        }
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos && to_lower(trim(line.substr(0, colon))) == name) {
            std::string value(line.substr(colon + 1));
            std::erase_if(value, [](char byte) { return byte == '\r' || byte == '\n'; });
            return value;
        }
    }
    return {};
}

/// Everything is an attachment but the nameless texts that are there to be read, a bounce's report included.
bool is_attachment(GMimePart* part) {
    GMimeContentType* type = g_mime_object_get_content_type(GMIME_OBJECT(part));
    const auto is = [type](const char* kind, const char* subtype) {
        return g_mime_content_type_is_type(type, kind, subtype) != 0;
    };
    return g_mime_part_get_filename(part) != nullptr || g_mime_part_is_attachment(part) != 0 ||
           !(is("text", "plain") || is("text", "html") || is("message", "delivery-status"));
}

bool add_decoded(GMimePart* part, std::vector<Attachment>& attachments) {
    const Owned<GMimeStream> decoded(g_mime_stream_mem_new());
    GMimeDataWrapper* content = g_mime_part_get_content(part);
    if (content != nullptr && g_mime_data_wrapper_write_to_stream(content, decoded.get()) < 0) {
        return false;
    }
    attachments.push_back({text_of(g_mime_part_get_filename(part)), bytes_of(decoded.get())});
    return true;
}

bool collect_attachments(GMimeObject* object, int depth, std::vector<Attachment>& attachments) {
    if (object == nullptr) {
        return true;
    }
    if (depth > deepest_nesting) {
        return false;
    }
    if (GMIME_IS_PART(object)) {
        return !is_attachment(GMIME_PART(object)) || add_decoded(GMIME_PART(object), attachments);
    }
    if (GMIME_IS_MESSAGE_PART(object)) {
        GMimeMessage* inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(object));
        return inner == nullptr ||
               collect_attachments(g_mime_message_get_mime_part(inner), depth + 1, attachments);
    }
    GMimeMultipart* parts = GMIME_MULTIPART(object);
    const int count = g_mime_multipart_get_count(parts);
    for (int index = 0; index < count; ++index) {
        if (!collect_attachments(g_mime_multipart_get_part(parts, index), depth + 1, attachments)) {
            return false;
        }
    }
    // Without its boundary a multipart shows no parts, whatever it holds.
    return count > 0;
}

}  // namespace

std::optional<std::string> compose_mail(const OutgoingMail& mail) {
    if (!is_plain_address(mail.from.address) || !is_plain_address(mail.to.address)) {
        return std::nullopt;
    }
    start_gmime();
    const Owned<GMimeMultipart> body(g_mime_multipart_new());
    add_text(body.get(), mail.text);
    for (const Attachment& attachment : mail.attachments) {
        add_attachment(body.get(), attachment);
    }
    const Owned<GMimeMessage> message(g_mime_message_new(TRUE));
    set_headers(message.get(), mail);
    g_mime_message_set_mime_part(message.get(), GMIME_OBJECT(body.get()));

    const std::unique_ptr<GMimeFormatOptions, decltype(&g_mime_format_options_free)> format(
        g_mime_format_options_new(), g_mime_format_options_free);
    g_mime_format_options_set_newline_format(format.get(), GMIME_NEWLINE_FORMAT_DOS);
    const Owned<GMimeStream> raw(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(message.get()), format.get(), raw.get());
    return bytes_of(raw.get());
}

std::optional<Clock::Instant> receipt_of(std::string_view raw) {
    start_gmime();
    // Each server puts its Received header on top, and ends it with ";" and the time.
    const std::string trace = header_value(raw, "received");
    const std::size_t mark = trace.rfind(';');
    const auto received = mark != std::string::npos ? instant_of(trace.substr(mark + 1)) : std::nullopt;
    return received ? received : instant_of(header_value(raw, "date"));
}

std::string shown_sender(std::string_view raw) {
    constexpr std::size_t longest = 80;
    start_gmime();
    const std::unique_ptr<char, decltype(&g_free)> decoded(
        g_mime_utils_header_decode_text(nullptr, header_value(raw, "from").c_str()), g_free);
    return left(trim(one_line(text_of(decoded.get()))), longest);
}

std::optional<IncomingMail> parse_mail(std::string_view raw) {
    if (has_absurd_addresses(raw)) {
        return std::nullopt;
    }
    start_gmime();
    const Owned<GMimeParser> parser(g_mime_parser_new_with_stream(stream_of(raw).get()));
    const Owned<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), nullptr));
    if (!message) {
        return std::nullopt;
    }
    IncomingMail mail{sender_of(message.get()), receipt_of(raw)};
    if (!collect_attachments(g_mime_message_get_mime_part(message.get()), 0, mail.attachments)) {
        return std::nullopt;
    }
    return mail;
}

}  // namespace demonio
