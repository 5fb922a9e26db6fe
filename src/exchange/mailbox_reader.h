#pragma once

#include "platform/context.h"

namespace demonio {

enum class MailboxResult { done = 0, not_deleted = 1, login_failed = 3, no_account = 4 };

/// Saves the attachments of the company's mail into RECIBIDS, once for each mail, and the whole text of a
/// mail that cannot be read. Then it deletes the mails that brought an envelope or an acknowledgement, those
/// of a postmaster, and those from before yesterday, but never one whose content is not on the disk. A mail
/// above `largest_mail` is left in the mailbox with a warning. Gives the outcome of the last deletion or
/// failed log-in.
MailboxResult pdaemdgi8(Context& context);

}  // namespace demonio
