// Mailing files to other companies, at the address that DGI lists for them. Both steps end with a commit and
// never move the file; the outbox decides that from the result.
#pragma once

#include <string_view>

#include "platform/context.h"

namespace demonio {

enum class MailResult {
    mailed = 0,
    not_a_receiver = 1,  // DGI says that the RUT takes no electronic CFEs, or not yet
    no_address = 2,
    send_failed = 3,
    no_account = 4,
    file_missing = 5,
    dgi_silent = 6,
};

/// Mails a file of ENVIADS to a client, and notes DGI's start date and address in the client's rows.
[[nodiscard]] MailResult pdaemdgi5(Context& context, std::string_view rut, std::string_view file_name);

/// Mails the acknowledgement at `path` to a supplier, and notes DGI's start date in the supplier's rows.
/// A file that cannot be read gives `send_failed`.
[[nodiscard]] MailResult pdaemdgi7(Context& context, std::string_view rut, std::string_view path);

}  // namespace demonio
