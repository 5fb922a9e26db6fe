/*
 * Checks how the settings file is read: what it names replaces the defaults, and a mistake stops
 * the program with a message that names the key but does not show the value. It also runs the
 * stored-password program against such a file, and checks that timestamps are written in UTC or
 * with their offset. Each test that needs a file makes its own temporary folder.
 */
#include <fmt/core.h>

#include "base/stored_password.h"
#include "platform/fatal_error.h"
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

TEST(SettingsFile, OverridesOnlyWhatItNames) {
    const TempFolder folder;
    // A file that does not exist is no error: the defaults apply.
    EXPECT_EQ(load_settings(folder.path() / "none").database.connection,
              "DSN=rezodu2;trusted_connection=yes");
    const std::string bank = folder.put("bcu.pem", "").string();
    const std::string provider = folder.put("p.pem", "").string();
    const Settings settings = load_settings(folder.put(
        "s",
        fmt::format("[mail]\ntls = 'implicit'\npop3_port = 9\n[central_bank]\nca_file = '{}'\n[provider]\n"
                    "ca_file = '{}'",
                    bank, provider)));
    EXPECT_EQ(settings.mail.tls, MailSecurity::implicit);
    EXPECT_EQ(settings.mail.pop3_port, 9);
    EXPECT_EQ(settings.central_bank.ca_file, bank);
    EXPECT_EQ(settings.provider.ca_file, provider);
    // Three sections have a ca_file, and setting it in two must not spill over into the third,
    // whose other values stay at their defaults too.
    EXPECT_EQ(settings.dgi.ca_file, "");
    EXPECT_EQ(settings.dgi.production_url, Settings().dgi.production_url);
}

TEST(SettingsFile, ABadOneNamesTheKeyAndNeverTheValue) {
    // The cases go from an unknown key, one outside its section and a string for a number to a
    // port above 65535, an unknown choice and a URL that is not for the web. Values that matter
    // contain "secreto", which the message may not repeat. The last one breaks the syntax, so no
    // key can be named and the line number takes its place.
    const std::pair<const char*, const char*> cases[] = {
        {"[dgi]\ntimeout = 5", "dgi.timeout"},
        {"key = 'secreto'", "key"},
        {"[dgi]\ntimeout_s = '5'", "dgi.timeout_s"},
        {"[mail]\nsmtp_port = 70000", "mail.smtp_port"},
        {"[mail]\ntls = 'secreto'", "mail.tls"},
        {"[dgi]\nquery_url = 'file:///secreto'", "dgi.query_url"},
        {"[encryption]\nkey = 'secreto'", "encryption.key"},
        {"[passwords]\nkey = secreto", "línea 2"}};
    const TempFolder folder;
    for (const auto& [text, named] : cases) {
        const auto file = folder.put("s", text);
        EXPECT_THAT([&] { std::ignore = load_settings(file); },
                    ::testing::ThrowsMessage<FatalError>(AllOf(HasSubstr(named), Not(HasSubstr("secreto")))));
    }
}

TEST(StoredPasswordProgram, PrintsTheStoredFormAndNeedsAKey) {
    const TempFolder folder;
    const std::string command =
        "cd " + folder.path().string() + " && echo secreto | " PROGRAM_DIR "/stored-password";
    // The program looks for its settings in the working directory, hence the cd. Without a file
    // there is no key, and it exits with 1.
    EXPECT_EQ(run_command(command).exit_code, 1);
    folder.put(settings_file_name, "[passwords]\nkey = 'k'");
    // echo ends its text with a line feed, which must not become part of the password: the
    // expected form is that of the bare word.
    EXPECT_EQ(run_command(command).output, xencripta("k", "secreto") + '\n');
}

TEST(Timestamps, AreUtcOrCarryTheirOffset) {
    FakeClock clock;
    // Three hours behind UTC, 22:30:05 on the 12th is 01:30:05 on the 13th, so the date has to
    // change along with the hour.
    clock.set("2025-03-12 22:30:05");
    EXPECT_EQ(iso_datestring(clock), "2025-03-13T01:30:05Z");
    EXPECT_EQ(local_timestamp(clock), "2025-03-12T22:30:05-03:00");
}

}  // namespace
}  // namespace demonio
