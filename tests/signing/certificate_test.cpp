/*
 * Checks how the company's certificate is found, read, kept, released and refused. pgetcertemp
 * loads it through the EMPRES row into context._xCryptoPub and gives it as base64, or gives an
 * empty string; xCrypCreate does so for a named file, and xBye releases it. A certificate needs a
 * .pem file and a .pfx file of the same name whose private key matches. xmakecert makes the .pem
 * and a .cer out of the .pfx alone. The openssl command provides the expected values and the older
 * kinds of key file.
 */
#include <fmt/format.h>

#include "signing/crypto_utils.h"
#include "signing/dgi_call.h"
#include "signing/signing_fixture.h"
#include "signing/xml_signature.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Certificate = SigningFixture;

TEST_F(Certificate, IsReadOnceAndKeptUntilReleased) {
    const std::string base64 = pgetcertemp(context);

    EXPECT_EQ(base64, shell("openssl x509 -in empresa.pem -outform der | base64 -w0"));
    EXPECT_EQ(context._xCryptoPub->_rut, "RUC" + ruc);
    EXPECT_EQ(context._xCryptoPub->issuername, "CN=ALMACÉN DEL PUERTO S.A.,serialNumber=RUC" + ruc + ",C=UY");
    EXPECT_EQ(context._xCryptoPub->issuerserial, "20130520");

    // The file is damaged on disk while the certificate is loaded: the second call must answer
    // from memory, and only after xBye does the damage show.
    folder.put("empresa.pem", "damaged");
    EXPECT_EQ(pgetcertemp(context), base64);
    EXPECT_THAT(person.notices, IsEmpty());
    xBye(context);
    EXPECT_EQ(pgetcertemp(context), "");
}

TEST_F(Certificate, IsFoundByTheCompanyRowOrElseByTheCompanysName) {
    auto order = certificate_order();
    order.ruc = "";
    // The password is the path trimmed and in lower case, without an extension. The column holds
    // the same path with a leading space and other capitals, so both the file and the password
    // depend on that treatment.
    order.password = "certs\\firma";
    put_certificate(order, "Certs/FIRMA");
    sql("UPDATE EMPRES SET EmprCertif = ' CERTS\\Firma', EmprCertPw = '';");
    ASSERT_NE(pgetcertemp(context), "") << "without a password, the path is one";
    EXPECT_EQ(context._xCryptoPub->_rut, "RUC");
    xBye(context);
    sql("UPDATE EMPRES SET EmprCertif = 'CERTS\\FIRMA.PEM';");
    EXPECT_NE(pgetcertemp(context), "") << "an extension in capitals";

    sql("UPDATE EMPRES SET EmprCertif = 'gone', Des_empres = 'Acme Sociedad Anonima';");
    // Neither the named file nor one for the company's name exists yet. That is no error to tell
    // the user about, as the empty notices at the end confirm.
    EXPECT_EQ(pgetcertemp(context), "");

    order.password = "Acme";
    put_certificate(order, "acme");
    // Acme, the start of the company's name, finds the files regardless of case and also serves as
    // the password, there with its capital.
    EXPECT_NE(pgetcertemp(context), "");
    EXPECT_THAT(person.notices, IsEmpty());
}

TEST_F(Certificate, EachFailureHasItsOwnNoticeAndLeavesNoneLoaded) {
    using Order = sandbox::CertificateOrder;
    // Makes a certificate that differs from the good one in a single property, so that each case
    // can fail for one reason only.
    const auto with = [this](std::string Order::*member, const std::string& value) {
        auto order = certificate_order();
        order.*member = value;
        return sandbox::make_certificate(order);
    };
    const auto good = sandbox::make_certificate(certificate_order());
    // The order matters: the second case expects otro.pfx to be missing, so it must come before
    // the cases that write one. The dates lie one second to either side of the clock, which stands
    // at 13:00:00.
    const std::vector<std::pair<sandbox::CertificateFiles, std::string>> cases{
        {{"damaged", ""}, "No pudo leerse el Archivo de Certificado 'otro.pem'"},
        {{good.pem, ""}, "No se encuentra Archivo de Clave Privada 'otro.pfx'"},
        {with(&Order::not_before, "20250312130001Z"),
         "Este Certificado recién será válido a partir de 2025-03-12T13:00:01Z"},
        {with(&Order::not_after, "20250312125959Z"), "Este Certificado caducó en 2025-03-12T12:59:59Z"},
        {with(&Order::password, "another"), "No es válida la contraseña"},
        {{good.pem, with(&Order::private_key, sandbox::make_private_key()).pfx},
         "La Clave Privada 'otro.pfx' no corresponde al Certificado 'otro.pem'"},
    };
    for (const auto& [content, notice] : cases) {
        // Loads the good certificate first, so that the null pointer below proves that a failed
        // load also drops the one held before.
        ASSERT_NE(pgetcertemp(context), "");
        folder.put("otro.pem", content.pem);
        if (!content.pfx.empty()) {
            folder.put("otro.pfx", content.pfx);
        }
        person.notices.clear();
        // The capitals and the trailing space are accepted, and the notices give the name as
        // otro.pem.
        EXPECT_EQ(xCrypCreate(context, "OTRO.pem ", query("SELECT EmprCertPw FROM EMPRES")), "");
        EXPECT_THAT(person.notices, ElementsAre(notice));
        EXPECT_EQ(context._xCryptoPub, nullptr);
    }
}

TEST_F(Certificate, InItsLastSecondItLoadsButSignsAndSendsNothing) {
    auto order = certificate_order();
    // Valid for exactly the second at which the clock stands. Loading accepts that limit, but
    // signing and sending already count it as expired.
    order.not_before = order.not_after = "20250312130000Z";
    put_certificate(order);
    const std::string expired = "Este Certificado caducó en 2025-03-12T13:00:00Z";

    ASSERT_NE(pgetcertemp(context), "");
    EXPECT_EQ(xCryptoSign(context, 1, "<CFE></CFE>", "CFE", 0), "");
    EXPECT_EQ(xcall(context, "ruc", ""), "") << "released, so without a second notice";
    // The refused signature released the certificate, so it is loaded again to see xcall itself
    // refuse. That makes two notices, and no request leaves.
    ASSERT_NE(pgetcertemp(context), "");
    EXPECT_EQ(xcall(context, "ruc", ""), "");

    EXPECT_THAT(person.notices, ElementsAre(expired, expired));
    EXPECT_THAT(dgi.requests(), IsEmpty());
}

TEST_F(Certificate, ComesOutOfAKeyFileWithTheOlderProtection) {
    folder.put("key.pem", certificate_order().private_key);
    // With -legacy, openssl protects the file with older algorithms, which OpenSSL 3 keeps in a
    // separate module.
    shell("openssl pkcs12 -export -legacy -in empresa.pem -inkey key.pem -out vieja.pfx -passout pass:vieja");

    EXPECT_EQ(xmakecert(files, "ninguna.pfx", "vieja"), MakeCertResult::no_file);
    // The name is found without its extension: the result is unreadable, for the wrong password,
    // and not no_file.
    EXPECT_EQ(xmakecert(files, "vieja", "wrong"), MakeCertResult::unreadable);
    EXPECT_EQ(xmakecert(files, " Vieja.PFX", "vieja"), MakeCertResult::made);

    EXPECT_EQ(shell("openssl x509 -inform der -in vieja.cer"), files.read("empresa.pem"));
    EXPECT_EQ(files.read("vieja.pem"), files.read("empresa.pem"));
    // The empty password works because the file was exported with vieja, its own name without the
    // extension.
    EXPECT_NE(xCrypCreate(context, "vieja.pem", ""), "");
}

TEST_F(Certificate, AKeyFileWithTheOlderProtectionNamesTheModuleThatItNeeds) {
    folder.put("key.pem", certificate_order().private_key);
    shell(fmt::format(
        "openssl pkcs12 -export -legacy -in empresa.pem -inkey key.pem -out empresa.pfx -passout pass:{}",
        certificate_password));
    // An empty folder, so OpenSSL finds no legacy module when it is told to look there.
    const std::filesystem::path no_modules = folder.path() / "no_modules";
    std::filesystem::create_directory(no_modules);

    // OpenSSL looks for its modules once in a process, so the computer that lacks them is a fresh process,
    // which runs this test again up to here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child process ends with 0 only if the certificate did not load, and prints the notices
    // to stderr, where the matcher reads them. _Exit ends it without running destructors.
    EXPECT_EXIT(
        {
            ::setenv("OPENSSL_MODULES", no_modules.c_str(), 1);
            const bool loaded = !pgetcertemp(context).empty();
            std::cerr << fmt::format("{}", fmt::join(person.notices, "\n"));
            std::_Exit(loaded ? 1 : 0);
        },
        ::testing::ExitedWithCode(0),
        ::testing::HasSubstr("La Clave Privada 'empresa.pfx' tiene una protección antigua, y no se pudo "
                             "cargar el módulo \"legacy\" de "
                             "OpenSSL"));
    // The variable was set in the child only, so this process still finds the module and reads the
    // same file.
    EXPECT_NE(pgetcertemp(context), "");
}

}  // namespace
}  // namespace demonio
