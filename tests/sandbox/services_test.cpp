#include "sandbox/services.h"

#include <csignal>
#include <cstdio>

#include <fmt/core.h>

#include "base/stored_password.h"
#include "base/text.h"
#include "platform/curl_handle.h"
#include "sandbox/working_folder.h"
#include "signing/certificate.h"
#include "signing/dgi_queries.h"
#include "support/workplace.h"

namespace demonio {
namespace {

std::string next_line(FILE* output) {
    std::array<char, 256> line{};
    return std::fgets(line.data(), line.size(), output) != nullptr ? line.data() : "";
}

CURLcode open_mailbox(Context& context) {
    const auto user = context.store.first("SELECT UsuaPwd FROM USUARI {nolock} WHERE UsuaCod = 666"_sql);
    CurlHandle curl;
    curl.prepare({.url = fmt::format("pop3://127.0.0.1:{}", context.settings.mail.pop3_port),
                  .protocols = "pop3",
                  .time_limit = std::chrono::seconds(60),
                  .largest_answer = 100});
    curl.set(CURLOPT_USERNAME, sandbox::company_ruc);
    curl.set(CURLOPT_PASSWORD,
             xencripta(context.settings.passwords.key, user.value().text("UsuaPwd")).c_str());
    return curl.perform();
}

TEST(SandboxServices, AnswerANewWorkingFolderUntilTheyAreStopped) {
    Workplace place;
    const std::filesystem::path& folder = place.folder.path();
    place.store.disconnect();
    place.other.disconnect();
    std::filesystem::remove_all(folder);
    sandbox::init(folder, place.clock);
    const Settings::Database by_full_path = place.settings.database;
    place.settings = load_settings(folder / settings_file_name);
    place.settings.database = by_full_path;
    place.store.connect();

    FILE* const server = popen(
        fmt::format("echo $$; exec '{}/sandbox' serve '{}'", PROGRAM_DIR, folder.string()).c_str(), "r");
    const auto process = static_cast<pid_t>(leading_integer(next_line(server)));
    ASSERT_GT(process, 0);

    EXPECT_THAT(next_line(server), ::testing::StartsWith("Correo para")) << "the sample supplier's";
    EXPECT_THAT(next_line(server), ::testing::StartsWith("Servicios listos"));
    EXPECT_NE(pgetcertemp(place.context), "");
    EXPECT_EQ(xRutFecha(place.context, "219999830019"), Date(2013, 5, 20));
    EXPECT_EQ(open_mailbox(place.context), CURLE_OK);

    kill(process, SIGTERM);
    EXPECT_THAT(next_line(server), ::testing::HasSubstr("EFACCONSULTARRUCEMISORES"));
    EXPECT_EQ(pclose(server), 0);
}

}  // namespace
}  // namespace demonio
