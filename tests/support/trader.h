#pragma once

#include "signing/certificate.h"
#include "support/business.h"
#include "support/real_mail.h"

namespace demonio {

/// The sample company with its certificate loaded and a mailbox of its own on the real servers.
class Trader : public Business {
public:
    explicit Trader(Database database = Database::sqlite,
                    const std::string& company_ruc = sandbox::company_ruc)
        : Business(database, company_ruc) {
        settings.mail = real_mail_servers();
        set_account(box.address);
        EXPECT_NE(pgetcertemp(context), "");
    }

    void set_account(const std::string& address, const std::string& password = "secreto") {
        sandbox::store_passwords(other, settings.passwords.key, certificate_password, password);
        sql("UPDATE EMPRES SET EmprEMailC = '" + address + "';");
    }

    RealMailbox box;
};

}  // namespace demonio
