#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "exchange/drafts.h"
#include "platform/mime.h"
#include "refdata/folders.h"

namespace demonio {

struct SavedMail {
    Date received;
    bool delete_at_once = false;
};

/// An attachment that reached RECIBIDS.
struct PublishedFile {
    std::string origin;  // the key of its mail
    std::string name;    // the attachment's own
    std::string path;    // that holds it: beside the name, when another file held that
};

/// The record of the mails whose attachments have been saved, kept on the disk for as long as they are in the
/// mailbox. It is why a mail is downloaded, and its envelope answered, only once. A mail's `key` is a
/// `fingerprint`.
class SavedMails {
public:
    /// Also completes the saves that a failure interrupted. `published` is told of every attachment that
    /// reaches RECIBIDS, also of one that a failure left to this pass. A mail recorded as kept on a day after
    /// `today` counts as kept today, and is recorded so: the clock may have been ahead. Nothing when there is
    /// a record but it cannot be read.
    [[nodiscard]] static std::optional<SavedMails> load(
        Files& files, const InvoiceFolders& folders, Date today,
        std::function<void(const PublishedFile&)> published = {});

    [[nodiscard]] bool knows(const std::string& key) const { return mails_.contains(key); }
    /// Nothing unless every attachment of the mail has reached RECIBIDS.
    [[nodiscard]] std::optional<SavedMail> safely_saved(const std::string& key) const;

    /// False when something could not be written. No attachment appears unless the mail is known afterwards.
    [[nodiscard]] bool save(const std::string& key, SavedMail mail,
                            const std::vector<Attachment>& attachments);
    /// Forgets the mails that have left the mailbox, and keeps whatever had been written of them.
    void keep_only(const std::set<std::string>& keys);

private:
    SavedMails(Files& files, const InvoiceFolders& folders,
               std::function<void(const PublishedFile&)> published);

    bool write_record();
    void publish_drafts();

    Files& files_;
    std::string record_path_;
    std::string received_folder_;
    std::map<std::string, SavedMail> mails_;
    std::vector<Draft> drafts_;  // those that are due to get their own names
    std::vector<Draft> unrecorded_drafts_;
    std::function<void(const PublishedFile&)> published_;
};

}  // namespace demonio
