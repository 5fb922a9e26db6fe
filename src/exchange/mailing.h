// Mailing files to other companies, at the address that DGI lists for them. Both steps end with a commit and
// never move the file; the outbox decides that from the result.
#pragma once

#include <string_view>

#include "platform/context.h"

namespace demonio {

/// For a copy, the outbox drops it after `mailed`, `not_a_receiver` and `no_address`, and keeps it for the
/// next pass after any other; an acknowledgement is kept after anything but `mailed`.
enum class MailResult {
    mailed,          // the mail went out, and the rows are updated
    not_a_receiver,  // DGI says that the RUT takes no electronic CFEs, or not yet
    no_address,      // DGI lists no mail address for the RUT
    send_failed,     // the mail server refused it, or the file could not be read
    no_account,      // the company's mailbox is not set up
    file_missing,    // there is no such file in ENVIADS
    dgi_silent,      // DGI did not say whether the RUT takes CFEs
};

/// Mails a file of ENVIADS to a client, and notes DGI's start date and address in the client's rows.
[[nodiscard]] MailResult pdaemdgi5(Context& context, std::string_view rut, std::string_view file_name);

/// Mails the acknowledgement at `path` to a supplier, and notes DGI's start date in the supplier's rows.
/// A file that cannot be read gives `send_failed`.
[[nodiscard]] MailResult pdaemdgi7(Context& context, std::string_view rut, std::string_view path);

}  // namespace demonio
