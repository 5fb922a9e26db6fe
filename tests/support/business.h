#pragma once

#include "sandbox/self_signed.h"
#include "sandbox/working_folder.h"
#include "standin/dgi.h"
#include "support/workplace.h"

namespace demonio {

/// The sample company as the daemon finds it once started: user 667 logged in at PC01 in branch 1, EFACTUR
/// with its subfolders, the certificate files, and a DGI and central bank of its own on the fake clock.
/// The certificate is not loaded until `pgetcertemp` is called. The mailbox address is "<RUC>@example.test".
class Business : public Workplace {
public:
    static constexpr char certificate_password[] = "clave-de-prueba";
    static constexpr char mailbox_password[] = "buzon-2025";

    explicit Business(Database database = Database::sqlite, std::string company_ruc = sandbox::company_ruc);
    explicit Business(std::string company_ruc) : Business(Database::sqlite, std::move(company_ruc)) {}

    /// What the company's certificate was made from; a test changes it and calls `put_certificate`.
    [[nodiscard]] sandbox::CertificateOrder certificate_order() const;
    /// Writes `base`.pem and `base`.pfx.
    void put_certificate(const sandbox::CertificateOrder& order, const std::string& base = "empresa") const;

    const std::string ruc;
    standin::Dgi dgi;
};

}  // namespace demonio
