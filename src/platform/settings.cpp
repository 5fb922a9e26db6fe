/*
 * Lays the values of a TOML file over the defaults of Settings and stops with a FatalError at the
 * first thing it can't accept. `rules_for` ties each "section.key" to a Rule that both stores and
 * judges a value; `load_settings` walks the parsed sections and sends each key through `apply`.
 * The files of authorities are tried last, once the fields hold their final values. The rules
 * refer straight into the Settings object, which must stay in place while they are used.
 */
#include "platform/settings.h"

#include <cerrno>
#include <fstream>
#include <functional>
#include <map>

#include <fmt/core.h>
#include <toml++/toml.h>

#include "platform/fatal_error.h"
#include "platform/files.h"

namespace demonio {
namespace {

// `expected` completes the sentence "... debe ser ..." in the refusal. `accept` writes the target
// before it answers, so after a false the field already holds the refused value and the load must
// not go on.
struct Rule {
    std::string expected;
    std::function<bool(const toml::node&)> accept;
};

Rule text(std::string& target, std::string expected = "un texto",
          const std::function<bool(std::string_view)>& valid = {}) {
    // `target` is captured by reference because it is the field to fill, but `valid` by copy,
    // since the argument may be a temporary that is gone when the rule runs.
    return {std::move(expected), [&target, valid](const toml::node& node) {
                target = node.value_or("");
                // A node of another type leaves an empty text and is refused by `is_string`;
                // without a `valid` function any string passes.
                return node.is_string() && (!valid || valid(target));
            }};
}

// The comparison is case-sensitive, and an empty text is refused: to leave an address at its
// default, the key has to be left out.
Rule url(std::string& target) {
    return text(target, "una dirección http:// o https://", [](std::string_view value) {
        return value.starts_with("http://") || value.starts_with("https://");
    });
}

Rule code(std::string& target, std::size_t length, std::string_view alphabet,
          std::string_view alphabet_name) {
    return text(target, fmt::format("un texto de {} caracteres {}", length, alphabet_name),
                [=](std::string_view value) {
                    // An empty text is accepted and means the same as a missing key. The lambda
                    // copies the view of `alphabet`, not its characters, so these must outlive the
                    // rule; `rules_for` passes views of string literals, which do.
                    return value.empty() || (value.size() == length &&
                                             value.find_first_not_of(alphabet) == std::string_view::npos);
                });
}

Rule number(int& target, int lowest, int highest) {
    return {fmt::format("un número entero de {} a {}", lowest, highest),
            [=, &target](const toml::node& node) {
                // The fallback lies just below the range, so a value that can't become an int
                // fails the test: with 1 to 3600, 5000000000 gives 0 and is refused. `is_integer`
                // also turns away 60.0, which would otherwise convert.
                target = node.value_or(lowest - 1);
                return node.is_integer() && target >= lowest && target <= highest;
            }};
}

Rule security(MailSecurity& target) {
    return {R"("starttls", "implicit" o "none")", [&target](const toml::node& node) {
                const std::string word = node.value_or("");
                target = word == "none"       ? MailSecurity::none
                         : word == "implicit" ? MailSecurity::implicit
                                              : MailSecurity::starttls;
                // An unknown word such as "ssl" also lands on `starttls`, so that result counts
                // only if the word really was "starttls".
                return target != MailSecurity::starttls || word == "starttls";
            }};
}

using Rules = std::map<std::string, Rule>;

// The names must match the file's spelling exactly, capitals included. A setting without an entry
// here is refused as unknown. The lengths of the encryption texts count hexadecimal digits: 48
// make the 24 bytes of a Triple-DES key, and 16 the 8 bytes of its vector.
Rules rules_for(Settings& settings) {
    constexpr std::string_view hexadecimal = "0123456789abcdefABCDEF";
    constexpr std::string_view base64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    return {
        {"database.connection", text(settings.database.connection)},
        {"database.lock_wait_ms", number(settings.database.lock_wait_ms, 0, 3'600'000)},
        {"dgi.production_url", url(settings.dgi.production_url)},
        {"dgi.certification_url", url(settings.dgi.certification_url)},
        {"dgi.test_url", url(settings.dgi.test_url)},
        {"dgi.query_url", url(settings.dgi.query_url)},
        {"dgi.timeout_s", number(settings.dgi.timeout_s, 1, 3600)},
        {"dgi.ca_file", text(settings.dgi.ca_file)},
        {"central_bank.url", url(settings.central_bank.url)},
        {"central_bank.files_url", url(settings.central_bank.files_url)},
        {"central_bank.ca_file", text(settings.central_bank.ca_file)},
        {"mail.smtp_port", number(settings.mail.smtp_port, 1, 65535)},
        {"mail.pop3_port", number(settings.mail.pop3_port, 1, 65535)},
        {"mail.tls", security(settings.mail.tls)},
        {"mail.timeout_s", number(settings.mail.timeout_s, 1, 3600)},
        {"mail.ca_file", text(settings.mail.ca_file)},
        {"exchange.query_token", code(settings.exchange.query_token, 128, base64, "Base64")},
        {"passwords.key", text(settings.passwords.key)},
        {"provider.url", url(settings.provider.url)},
        {"provider.consolidated_url", url(settings.provider.consolidated_url)},
        {"provider.soap_action", text(settings.provider.soap_action)},
        {"provider.caller_rut", text(settings.provider.caller_rut)},
        {"provider.ca_file", text(settings.provider.ca_file)},
        {"encryption.key", code(settings.encryption.key, 48, hexadecimal, "hexadecimales")},
        {"encryption.vector", code(settings.encryption.vector, 16, hexadecimal, "hexadecimales")},
    };
}

// Never returns, which lets `parse` end in its catch block without a value.
[[noreturn]] void refuse(std::string_view problem) {
    throw FatalError(fmt::format("{}: {}", settings_file_name, problem));
}

void apply(const Rules& rules, const std::string& key, const toml::node& value) {
    // A table nested deeper arrives as one key: [mail.extra] is looked up as "mail.extra" and
    // refused as unknown.
    const auto rule = rules.find(key);
    if (rule == rules.end()) {
        refuse(fmt::format("la clave {} no existe", key));
    }
    if (!rule->second.accept(value)) {
        refuse(fmt::format("{} debe ser {}", key, rule->second.expected));
    }
}

toml::table parse(const std::filesystem::path& file) {
    try {
        return toml::parse_file(file.string());
    } catch (const toml::parse_error& error) {
        // The parser's own description may quote the line, and lines hold secrets.
        const auto line = error.source().begin.line;
        refuse(line == 0 ? "no se puede leer" : fmt::format("error de sintaxis en la línea {}", line));
    }
}

/// Why `file` can't be opened for reading; empty when it can.
std::string why_unreadable(const std::string& file) {
    // Goes through `u8string` so that the name is taken as UTF-8; a path made from plain chars
    // would follow the code page on Windows.
    const std::filesystem::path path(std::u8string(file.begin(), file.end()));
    std::error_code absent;
    // Asked first because on Linux a stream can open a directory without an error. The error code
    // keeps the call from throwing; a missing file is left for the opening below to report.
    if (std::filesystem::is_directory(path, absent)) {
        return reason_of(std::make_error_code(std::errc::is_a_directory));
    }
    if (const std::ifstream opened(path, std::ios::binary); opened) {
        return "";
    }
    // A stream keeps no reason; opening the file set errno.
    return reason_of(std::error_code(errno, std::generic_category()));
}

/// libcurl reads a file of authorities only when a call meets TLS, so one that can't be read would otherwise
/// fail every call to its server, long after the start.
void refuse_unreadable_authorities(const Settings& settings) {
    const std::pair<std::string_view, const std::string&> files[] = {
        {"dgi.ca_file", settings.dgi.ca_file},
        {"central_bank.ca_file", settings.central_bank.ca_file},
        {"provider.ca_file", settings.provider.ca_file},
        {"mail.ca_file", settings.mail.ca_file}};
    for (const auto& [key, file] : files) {
        if (!file.empty()) {
            if (const std::string reason = why_unreadable(file); !reason.empty()) {
                refuse(with_reason(fmt::format("no se puede leer el archivo {} de {}", file, key), reason));
            }
        }
    }
}

}  // namespace

Settings load_settings(const std::filesystem::path& file) {
    Settings settings;
    std::error_code unreadable;
    // Only a file that is known to be missing gives the defaults. If the question itself fails, as
    // in a folder that may not be searched, the load goes on so that `parse` refuses, instead of
    // running on production defaults unnoticed.
    if (!std::filesystem::exists(file, unreadable) && !unreadable) {
        return settings;
    }
    const Rules rules = rules_for(settings);
    const toml::table sections = parse(file);
    for (const auto& [section, content] : sections) {
        // A plain key above the first section, such as `timeout_s = 5`, belongs to no section and
        // is refused by its bare name.
        if (!content.is_table()) {
            refuse(fmt::format("la clave {} no existe", section.str()));
        }
        for (const auto& [key, value] : *content.as_table()) {
            apply(rules, fmt::format("{}.{}", section.str(), key.str()), value);
        }
    }
    refuse_unreadable_authorities(settings);
    return settings;
}

}  // namespace demonio
