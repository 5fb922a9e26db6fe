#include "platform/curl_web_service.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "platform/curl_handle.h"
#include "standin/dgi.h"
#include "support/temp_folder.h"

namespace demonio {
namespace {

std::string ask_rate(WebService& web, const std::string& url) {
    return web.callws(
        url, "Cotizaaction/AWSBCUCOTIZACIONES.Execute", "",
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" xmlns="Cotiza"><s:Body>)"
        "<wsbcucotizaciones.Execute><Entrada/></wsbcucotizaciones.Execute></s:Body></s:Envelope>");
}

TEST(CurlWebService, OverHttpsOnlyATrustedServersTimelyAnswerCounts) {
    const TempFolder folder;
    ASSERT_EQ(run_command(
                  "cd " + folder.path().string() +
                  " && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=server"
                  " -addext subjectAltName=IP:127.0.0.1 -keyout key.pem -out server.pem")
                  .exit_code,
              0);
    standin::Dgi dgi({.tls_certificate = folder.path() / "server.pem", .tls_key = folder.path() / "key.pem"});
    const std::string url = dgi.central_bank_url();
    Settings settings;
    int waits = 0;
    CurlWebService web(settings, [&waits] { ++waits; });

    EXPECT_EQ(ask_rate(web, url), "") << "an unknown authority";
    settings.dgi.ca_file = folder.path() / "server.pem";
    EXPECT_EQ(ask_rate(web, strt(url, "127.0.0.1", "localhost")), "") << "another name";
    EXPECT_THAT(dgi.requests(), ::testing::IsEmpty());
    EXPECT_NE(ask_rate(web, url), "");

    dgi.set_behaviour(standin::Behaviour::faulting);
    EXPECT_EQ(ask_rate(web, url), "");

    dgi.set_behaviour(standin::Behaviour::hanging);
    settings.dgi.timeout_s = 1;
    waits = 0;
    EXPECT_EQ(ask_rate(web, url), "");
    EXPECT_GT(waits, 0);

    dgi.set_behaviour(standin::Behaviour::answering);
    settings.dgi.timeout_s = 60;
    EXPECT_NE(ask_rate(web, url), "");
}

TEST(CurlWebService, ReadsNoLocalFileAndNoOversizedAnswer) {
    const TempFolder folder;
    const Settings settings;
    EXPECT_EQ(CurlWebService(settings).get("file://" + folder.put("secret", "text").string()).body, "");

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
