/*
 * Loads the company certificate with its private key and keeps the pair in the context.
 * pgetcertemp works out the file and password, xCrypCreate decides whether the loaded certificate
 * will do, and FindCertificate checks both files and fills a new object. Only an object that
 * loaded completely reaches the context, so other code finds a complete pair or null. The dates
 * are checked at loading and again by usable_certificate. xmakecert stands apart: it uses no
 * context and only derives certificate files from a key file.
 */
#include "signing/certificate.h"

#include <fmt/core.h>

#include "base/stored_password.h"
#include "base/text.h"
#include "refdata/look_up.h"
#include "signing/conversions.h"
#include "signing/crypto_utils.h"

namespace demonio {
namespace {

constexpr char expired_since[] = "Este Certificado caducó en ";

/// A file name as it is compared and opened: trimmed, in lower case, and without `extension` at its end.
std::string base_name(std::string_view file, std::string_view extension) {
    std::string name = to_lower(trim(file));
    if (name.ends_with(extension)) {
        name.resize(name.size() - extension.size());
    }
    return name;
}

/// Why the certificate cannot be used at the time `now`; empty when it can.
std::string certificate_problem(const std::optional<X509Certificate>& certificate, std::string_view file,
                                const std::string& now) {
    if (!certificate) {
        return fmt::format("No pudo leerse el Archivo de Certificado '{}'", file);
    }
    if (certificate->serial.empty()) {
        return fmt::format("No pudo leerse el archivo de certificado '{}'", file);
    }
    // The times are compared as text, which follows their real order only while all of them share
    // one fixed-width layout that starts with the year.
    if (now < certificate->not_before) {
        return "Este Certificado recién será válido a partir de " + certificate->not_before;
    }
    return now > certificate->not_after ? expired_since + certificate->not_after : "";
}

// In "CN=X, SERIALNUMBER=RUC210000000012" the search finds the "=", and the 15 characters after it
// are "RUC210000000012". Without a match the result is a bare "RUC" and not an empty text, because
// callers of FindCertificate take empty as failure.
std::string rut_in(std::string_view subject) {
    const std::size_t at = subject.find("=RUC");
    return at == std::string_view::npos ? "RUC" : left(subject.substr(at + 1), 15);
}

}  // namespace

std::string xCryptoUtils::FindCertificate(Context& context, std::string_view file,
                                          std::string_view stored_password) {
    const auto refuse = [&context](std::string_view reason) {
        context.person.notice(reason);
        return std::string();
    };
    const auto certificate = read_certificate(readstringfromfile(context.files, file));
    const std::string problem = certificate_problem(certificate, file, iso_datestring(context.clock));
    if (!certificate || !problem.empty()) {
        return refuse(problem);
    }

    // This name is also what xCrypCreate compares to see whether the file is already loaded.
    _base = base_name(file, ".pem");
    // Without a stored password, the base name serves as the password. xencripta must undo itself:
    // here it turns the stored form into the plain one, and in pgetcertemp the plain form into the
    // stored one.
    _tit = stored_password.empty() ? _base : trim(xencripta(context.settings.passwords.key, stored_password));
    if (to_lower(trim(file)).ends_with(".pem")) {
        privkfile = _base + ".pfx";
        if (!context.files.exists(privkfile)) {
            return refuse(fmt::format("No se encuentra Archivo de Clave Privada '{}'", privkfile));
        }
        const Pkcs12 key_file = read_pkcs12(readstringfromfile(context.files, privkfile), _tit);
        // Tested before the empty key, so that a missing module is not reported as a wrong
        // password.
        if (key_file.needs_legacy_module) {
            static constexpr char old_protection[] =
                "La Clave Privada '{}' tiene una protección antigua, y no se pudo cargar el módulo "
                "\"legacy\" de OpenSSL";
            return refuse(fmt::format(old_protection, privkfile));
        }
        privatekey = key_file.private_key;
    }
    if (privatekey.empty()) {
        return refuse("No es válida la contraseña");
    }
    // After a renewal of only one of the two files, no signature would ever verify.
    if (!privatekey.matches(certificate->public_key)) {
        return refuse(
            fmt::format("La Clave Privada '{}' no corresponde al Certificado '{}'", privkfile, file));
    }

    // Nothing can be refused from here on, so these fields describe a certificate that passed
    // every check.
    _notafter = certificate->not_after;
    issuername = certificate->issuer;
    issuerserial = certificate->serial;
    x509certificate = cnvB64StrFromBytes(certificate->der);
    publickey = certificate->public_key;
    _rut = rut_in(certificate->subject);
    return _rut;
}

std::string pgetcertemp(Context& context) {
    const auto company = look_up(
        context, "SELECT Des_empres, EmprCertif, EmprCertPw FROM EMPRES {nolock} WHERE Cod_empres = 0"_sql);
    if (!company) {
        return {};
    }
    std::string file = trim(company->text("EmprCertif"));
    std::string password = trim(company->text("EmprCertPw"));
    // Windows finds a file whatever the letter case of its name, and so "EMPRESA.PEM" names one.
    if (!contains(to_lower(file), ".pem")) {
        // An empty EmprCertif becomes ".pem", which normally does not exist and so leads on to the
        // name derived below.
        file += ".pem";
    }
    if (context.files.exists(file)) {
        return xCrypCreate(context, file, password);
    }
    // The second choice comes from the company name: "NORTE SUR" gives the file "norte.pem" and
    // the password "NORTE", whose letter case is kept. A name without a space is used whole. The
    // password is put into stored form because xCrypCreate expects that.
    const std::string& name = company->text("Des_empres");
    const std::string first_word = name.substr(0, name.find(' '));
    file = to_lower(first_word) + ".pem";
    password = xencripta(context.settings.passwords.key, first_word);
    return context.files.exists(file) ? xCrypCreate(context, file, password) : "";
}

std::string xCrypCreate(Context& context, std::string_view file, std::string_view stored_password) {
    // Only the names are compared. Another password for the same file is not tried until
    // xCrypClose has released the certificate.
    if (!context._xCryptoPub || context._xCryptoPub->_base != base_name(file, ".pem")) {
        // Released before loading, so that a failure cannot leave the certificate of a different
        // file in use.
        xCrypClose(context);
        auto loaded = std::make_shared<xCryptoUtils>();
        if (loaded->FindCertificate(context, to_lower(trim(file)), trim(stored_password)).empty()) {
            return {};
        }
        context._xCryptoPub = std::move(loaded);
    }
    return context._xCryptoPub->x509certificate;
}

void xCrypClose(Context& context) {
    context._xCryptoPub.reset();
}

void xBye(Context& context) {
    xCrypClose(context);
}

xCryptoUtils* usable_certificate(Context& context) {
    // A certificate that expires while the program runs is caught here. The notice comes before
    // the release because it still needs `_notafter`. The pointer returned belongs to the context,
    // so it should not be kept across a call that may release or replace the certificate.
    if (context._xCryptoPub && iso_datestring(context.clock) >= context._xCryptoPub->_notafter) {
        context.person.notice(expired_since + context._xCryptoPub->_notafter);
        xCrypClose(context);
    }
    return context._xCryptoPub.get();
}

MakeCertResult xmakecert(Files& files, std::string_view pfx_file, std::string_view password) {
    // The extension may be given or left out: "Empresa.PFX" and "empresa" both lead to
    // "empresa.pfx".
    const std::string base = base_name(pfx_file, ".pfx");
    if (!files.exists(base + ".pfx")) {
        return MakeCertResult::no_file;
    }
    const auto certificate =
        read_pkcs12(readstringfromfile(files, base + ".pfx"), std::string(password)).certificate;
    if (!certificate) {
        return MakeCertResult::unreadable;
    }
    // The ".pem" is attempted only after the ".cer" was written, so a `not_written` result can
    // still leave a new ".cer" behind.
    const bool written =
        files.write(base + ".cer", certificate->der) && files.write(base + ".pem", certificate->pem);
    return written ? MakeCertResult::made : MakeCertResult::not_written;
}

}  // namespace demonio
