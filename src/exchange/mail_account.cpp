/*
 * Turns the company's row into a sender and a log-in. The stored address serves for both: its
 * leading mark, if there is one, decides the user name and whether to authenticate, and is cut off
 * before the address is used.
 */
#include "exchange/mail_account.h"

#include "base/stored_password.h"
#include "base/text.h"
#include "refdata/identity.h"

namespace demonio {
namespace {

std::string mail_password(Context& context) {
    const auto user =
        context.store.first("SELECT UsuaPwd FROM USUARI {nolock} WHERE UsuaCod = ?"_sql, {mailbox_user});
    // A missing user row gives an empty password, not a failure.
    return user ? trim(xencripta(context.settings.passwords.key, user->text("UsuaPwd"))) : "";
}

}  // namespace

std::optional<CompanyMailAccount> company_mail_account(Context& context) {
    const auto company = context.store.first(
        "SELECT EmprEMailC, EmprWeb, Des_empres FROM EMPRES {nolock} WHERE Cod_empres = 0"_sql);
    if (!company || !contains(company->text("EmprEMailC"), "@")) {
        return std::nullopt;
    }
    const std::string stored = trim(company->text("EmprEMailC"));
    const bool marked = stored.starts_with('[') || stored.starts_with(']');
    const std::string address = marked ? trim(stored.substr(1)) : stored;
    return CompanyMailAccount{.sender = {trim(company->text("Des_empres")), address},
                              .login = {.host = trim(company->text("EmprWeb")),
                                        .user = marked ? address : address.substr(0, address.find('@')),
                                        .password = mail_password(context),
                                        .authenticate = !stored.starts_with(']')}};
}

}  // namespace demonio
