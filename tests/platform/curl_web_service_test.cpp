#include "platform/curl_web_service.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "platform/curl_handle.h"
#include "standin/dgi.h"
#include "support/temp_folder.h"

namespace demonio {
namespace {

std::string ask_rate(WebService& web, Server server, const std::string& url) {
    return web.callws(
        server, url, "Cotizaaction/AWSBCUCOTIZACIONES.Execute", "",
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" xmlns="Cotiza"><s:Body>)"
        "<wsbcucotizaciones.Execute><Entrada/></wsbcucotizaciones.Execute></s:Body></s:Envelope>");
}

/// A server's certificate and key for 127.0.0.1, which no authority of the system stands behind.
std::filesystem::path make_certificate(const TempFolder& folder, const std::string& name) {
    EXPECT_EQ(
        run_command(
            fmt::format("cd {} && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes "
                        "-subj /CN=server -addext subjectAltName=IP:127.0.0.1 -keyout {}.key -out {}.pem",
                        folder.path().string(), name, name))
            .exit_code,
        0);
    return folder.path() / (name + ".pem");
}

TEST(CurlWebService, OverHttpsOnlyATrustedServersTimelyAnswerCounts) {
    const TempFolder folder;
    const auto server = make_certificate(folder, "server");
    standin::Dgi dgi({.tls_certificate = server, .tls_key = folder.path() / "server.key"});
    const std::string url = dgi.central_bank_url();
    Settings settings;
    int waits = 0;
    CurlWebService web(settings, [&waits] { ++waits; });

    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "") << "an unknown authority";
    settings.central_bank.ca_file = server;
    EXPECT_EQ(ask_rate(web, Server::central_bank, strt(url, "127.0.0.1", "localhost")), "") << "another name";
    EXPECT_THAT(dgi.requests(), ::testing::IsEmpty());
    EXPECT_NE(ask_rate(web, Server::central_bank, url), "");

    dgi.set_behaviour(standin::Behaviour::faulting);
    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "");

    dgi.set_behaviour(standin::Behaviour::hanging);
    settings.dgi.timeout_s = 1;
    waits = 0;
    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "");
    EXPECT_GT(waits, 0);

    dgi.set_behaviour(standin::Behaviour::answering);
    settings.dgi.timeout_s = 60;
    EXPECT_NE(ask_rate(web, Server::central_bank, url), "");
}

TEST(CurlWebService, EachServerTrustsTheAuthoritiesOfItsOwnSection) {
    const TempFolder folder;
    const auto server = make_certificate(folder, "server");
    const auto elsewhere = make_certificate(folder, "elsewhere");  // such as DGI's own authority
    const standin::Dgi dgi({.tls_certificate = server, .tls_key = folder.path() / "server.key"});
    const std::pair<Server, std::string& (*)(Settings&)> sections[] = {
        {Server::dgi, [](Settings& settings) -> std::string& { return settings.dgi.ca_file; }},
        {Server::central_bank,
         [](Settings& settings) -> std::string& { return settings.central_bank.ca_file; }},
        {Server::provider, [](Settings& settings) -> std::string& { return settings.provider.ca_file; }}};
    for (const auto& [trusting, authorities] : sections) {
        Settings settings;
        for (const auto& [other, other_authorities] : sections) {
            other_authorities(settings) = elsewhere;
        }
        authorities(settings) = server;
        CurlWebService web(settings);
        for (const auto& [asking, _] : sections) {
            EXPECT_EQ(ask_rate(web, asking, dgi.central_bank_url()).empty(), asking != trusting)
                << static_cast<int>(asking) << " with the authorities of " << static_cast<int>(trusting);
        }
    }
}

TEST(CurlWebService, ReadsNoLocalFileAndNoOversizedAnswer) {
    const TempFolder folder;
    const Settings settings;
    EXPECT_EQ(CurlWebService(settings)
                  .get(Server::central_bank, "file://" + folder.put("secret", "text").string())
                  .body,
              "");

    const standin::Dgi dgi;
    CurlHandle curl;
    curl.prepare({.url = dgi.central_bank_files_url() + "/Cotizaciones/oicot120325.txt",
                  .protocols = "http",
                  .time_limit = std::chrono::seconds(60),
                  .largest_answer = 10});
    EXPECT_EQ(curl.perform(), CURLE_WRITE_ERROR);
}

}  // namespace
}  // namespace demonio
