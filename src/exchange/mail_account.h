#pragma once

#include <optional>

#include "platform/context.h"
#include "platform/mime.h"

namespace demonio {

struct CompanyMailAccount {
    Correspondent sender;
    MailLogin login;
};

/// Nothing when the company has no mail address. The user name is what precedes the "@", unless the address
/// is marked with a leading "[" or "]": then it is the whole address, and "]" sends without authentication.
[[nodiscard]] std::optional<CompanyMailAccount> company_mail_account(Context& context);

}  // namespace demonio
