#include "platform/curl_web_service.h"

#include <gmock/gmock.h>

#include "base/text.h"
#include "platform/curl_handle.h"
#include "standin/dgi.h"
#include "support/temp_folder.h"

namespace demonio {
namespace {

// Sends one fixed SOAP request for a rate. `server` and `url` are separate, so a test can send the
// request to one address while claiming to ask another server.
std::string ask_rate(WebService& web, Server server, const std::string& url) {
    return web.callws(
        server, url, "Cotizaaction/AWSBCUCOTIZACIONES.Execute", "",
        R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/" xmlns="Cotiza"><s:Body>)"
        "<wsbcucotizaciones.Execute><Entrada/></wsbcucotizaciones.Execute></s:Body></s:Envelope>");
}

TEST(CurlWebService, OverHttpsOnlyATrustedServersTimelyAnswerCounts) {
    const TempFolder folder;
    const auto server = make_certificate(folder, "server");
    standin::Dgi dgi({.tls_certificate = server, .tls_key = folder.path() / "server.key"});
    const std::string url = dgi.central_bank_url();
    const auto elsewhere = make_certificate(folder, "elsewhere");
    Settings settings;
    int waits = 0;
    std::vector<std::string> warnings;
    // The first callback runs while an answer is awaited and the second receives warnings. Both
    // write to locals declared above, which must outlive `web`.
    CurlWebService web(
        settings, [&waits] { ++waits; }, [&warnings](std::string_view text) { warnings.emplace_back(text); });

    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "") << "an unknown authority";
    settings.central_bank.ca_file = elsewhere;
    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "") << "the authority of another server";
    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "") << "the same again";
    settings.central_bank.ca_file = server;
    // The authority is now the right one, but the address says localhost while the certificate was
    // made for another name, so the host check alone refuses it.
    EXPECT_EQ(ask_rate(web, Server::central_bank, strt(url, "127.0.0.1", "localhost")), "") << "another name";
    // All four refusals came during the TLS handshake, before any of the request was sent.
    EXPECT_THAT(dgi.requests(), ::testing::IsEmpty());
    const auto distrusted = [](const std::string& authorities) {
        return "No es de confianza el certificado que presenta el Banco Central: ninguna autoridad " +
               authorities + " lo respalda, o pertenece a otro servidor";
    };
    // Four refusals give three warnings: the repeated one is silent, while a change of authority
    // file is told anew.
    EXPECT_THAT(warnings,
                ::testing::ElementsAre(distrusted("del sistema"),
                                       distrusted("de central_bank.ca_file (" + elsewhere.string() + ")"),
                                       distrusted("de central_bank.ca_file (" + server.string() + ")")));
    warnings.clear();
    EXPECT_NE(ask_rate(web, Server::central_bank, url), "");

    dgi.set_behaviour(standin::Behaviour::faulting);
    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "");

    dgi.set_behaviour(standin::Behaviour::hanging);
    // The limit that counts here is the one in the `dgi` section, although the central bank is
    // asked. `waits` is zeroed so that it counts this call alone.
    settings.dgi.timeout_s = 1;
    waits = 0;
    EXPECT_EQ(ask_rate(web, Server::central_bank, url), "");
    EXPECT_GT(waits, 0);

    dgi.set_behaviour(standin::Behaviour::answering);
    settings.dgi.timeout_s = 60;
    // The same object works again after a fault and a timeout, so neither leaves anything behind
    // that spoils the next call.
    EXPECT_NE(ask_rate(web, Server::central_bank, url), "");
    EXPECT_THAT(warnings, ::testing::IsEmpty()) << "only a failure at TLS is told";
}

TEST(CurlWebService, EachServerTrustsTheAuthoritiesOfItsOwnSection) {
    const TempFolder folder;
    const auto server = make_certificate(folder, "server");
    const auto elsewhere = make_certificate(folder, "elsewhere");  // such as DGI's own authority
    const standin::Dgi dgi({.tls_certificate = server, .tls_key = folder.path() / "server.key"});
    struct Section {
        Server server;
        // Gives a reference, so the caller can assign the authority file of that section. A lambda
        // without captures converts to this plain function pointer.
        std::string& (*authorities)(Settings&);
        std::string warning;  // when the server's certificate is refused
    };
    const auto refused = [&elsewhere](const std::string& name, const std::string& setting) {
        return "No es de confianza el certificado que presenta " + name + ": ninguna autoridad de " +
               setting + " (" + elsewhere.string() + ") lo respalda, o pertenece a otro servidor";
    };
    const Section sections[] = {
        {Server::dgi, [](Settings& settings) -> std::string& { return settings.dgi.ca_file; },
         refused("DGI", "dgi.ca_file")},
        {Server::central_bank,
         [](Settings& settings) -> std::string& { return settings.central_bank.ca_file; },
         refused("el Banco Central", "central_bank.ca_file")},
        {Server::provider, [](Settings& settings) -> std::string& { return settings.provider.ca_file; },
         refused("el proveedor de CFE", "provider.ca_file")}};
    for (const Section& trusting : sections) {
        Settings settings;
        // Every section first gets the wrong authority, and the trusting one is then corrected, so
        // the order matters. Leaving the others empty would make their warnings speak of the
        // system's authorities instead of their own setting.
        for (const Section& other : sections) {
            other.authorities(settings) = elsewhere;
        }
        trusting.authorities(settings) = server;
        std::vector<std::string> warnings;
        // A new service for each round, since one that had already told a refusal would keep
        // silent about the same one later.
        CurlWebService web(settings, {}, [&warnings](std::string_view text) { warnings.emplace_back(text); });
        for (const Section& asking : sections) {
            warnings.clear();
            const bool refused_it = asking.server != trusting.server;
            // All three ask the same address, so only the `server` argument can select the
            // authorities. Of the nine pairs, the three where asking and trusting are the same get
            // an answer, and each of the other six gives exactly its own warning.
            EXPECT_EQ(ask_rate(web, asking.server, dgi.central_bank_url()).empty(), refused_it)
                << static_cast<int>(asking.server) << " with the authorities of "
                << static_cast<int>(trusting.server);
            EXPECT_EQ(warnings, refused_it ? std::vector{asking.warning} : std::vector<std::string>{});
        }
    }
}

TEST(CurlWebService, ReadsNoLocalFileAndNoOversizedAnswer) {
    const TempFolder folder;
    const Settings settings;
    // The file exists and has text in it, so an empty body means that the scheme was refused and
    // not that nothing was found.
    EXPECT_EQ(CurlWebService(settings)
                  .get(Server::central_bank, "file://" + folder.put("secret", "text").string())
                  .body,
              "");

    const standin::Dgi dgi;
    CurlHandle curl;
    // Uses the handle directly to see curl's own error code. The file is longer than the 10 bytes
    // allowed, and curl reports a write error when the receiving side does not take all it is
    // handed. The limit of 60 s keeps a timeout from being the cause.
    curl.prepare({.url = dgi.central_bank_files_url() + "/Cotizaciones/oicot120325.txt",
                  .protocols = "http",
                  .time_limit = std::chrono::seconds(60),
                  .largest_answer = 10});
    EXPECT_EQ(curl.perform(), CURLE_WRITE_ERROR);
}

}  // namespace
}  // namespace demonio
