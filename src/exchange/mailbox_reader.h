#pragma once

#include "platform/context.h"

namespace demonio {

enum class MailboxResult { done = 0, not_deleted = 1, login_failed = 3, no_account = 4 };

/// Saves the attachments of the company's mail into RECIBIDS, once for each mail. Then it deletes the mails
/// that brought an envelope or an acknowledgement, those of a postmaster, and those from before yesterday,
/// but never one with an attachment that is not on the disk. Gives the outcome of the last deletion or
/// failed log-in.
MailboxResult pdaemdgi8(Context& context);

}  // namespace demonio
