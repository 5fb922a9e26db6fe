#pragma once

#include "platform/context.h"

namespace demonio {

/// No caller acts on it: every mail that stays is looked at again on the next pass.
enum class MailboxResult {
    done,          // the last deletion succeeded, or none was due
    not_deleted,   // a deletion failed, which ended its sweep
    login_failed,  // a sweep could not log in
    no_account,    // the mailbox address has no "@": nothing was tried
};

/// Saves the attachments of the company's mail into RECIBIDS, once for each mail, and the whole text of a
/// mail that cannot be read. Then it deletes the mails that brought an envelope or an acknowledgement, those
/// of a postmaster, and those from before yesterday, but never one whose content is not on the disk. A mail
/// above `largest_mail` is left in the mailbox with a warning. A stop request, or a connection that is lost
/// for good, ends a sweep, and the mails that are left wait for the next pass. Gives the outcome of the last
/// deletion or failed log-in.
MailboxResult pdaemdgi8(Context& context);

}  // namespace demonio
