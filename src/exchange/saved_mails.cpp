/*
 * Saves a mail's attachments in two stages: all are written as drafts, then the record on the disk
 * names the mail, and only then do the drafts get their own names. After an interruption, load
 * publishes the drafts of recorded mails and sets the others aside until keep_only is told which
 * mails are still in the mailbox. A draft that cannot be renamed stays in drafts_, is tried again
 * at each later publishing, and keeps its mail from counting as safely saved.
 */
#include "exchange/saved_mails.h"

#include <algorithm>
#include <sstream>
#include <utility>

#include <fmt/core.h>

#include "base/text.h"

namespace demonio {

SavedMails::SavedMails(Files& files, const InvoiceFolders& folders,
                       std::function<void(const PublishedFile&)> published)
    : files_(files),
      record_path_(folders.waiting + ".casilla"),
      received_folder_(folders.received),
      published_(std::move(published)) {}

std::optional<SavedMails> SavedMails::load(Files& files, const InvoiceFolders& folders, Date today,
                                           std::function<void(const PublishedFile&)> published) {
    SavedMails saved(files, folders, std::move(published));
    // A missing record reads as an empty one, which is also how write_record leaves it when no
    // mail is known.
    const auto record = files.exists(saved.record_path_) ? files.read(saved.record_path_) : "";
    if (!record) {
        return std::nullopt;
    }
    std::istringstream lines(*record);
    bool from_the_future = false;
    for (std::string key, date, fate; lines >> key >> date >> fate;) {
        const Date received = pgetisodate(date);
        from_the_future = from_the_future || today < received;
        saved.mails_[key] = {std::min(received, today), fate == "delete"};
    }
    // Else the mail would count from that day again at every pass, and stay in the mailbox for good.
    if (from_the_future) {
        saved.write_record();
    }
    for (const Draft& draft : drafts_in(files, folders.received)) {
        (saved.knows(draft.origin) ? saved.drafts_ : saved.unrecorded_drafts_).push_back(draft);
    }
    saved.publish_drafts();
    return saved;
}

std::optional<SavedMail> SavedMails::safely_saved(const std::string& key) const {
    if (!knows(key) || std::ranges::count(drafts_, key, &Draft::origin) > 0) {
        return std::nullopt;
    }
    return mails_.at(key);
}

bool SavedMails::save(const std::string& key, SavedMail mail, const std::vector<Attachment>& attachments) {
    std::vector<Draft> drafts;
    // Namesakes are numbered here: on the disk, each would be compared with all those before it.
    std::map<std::string, std::set<std::string_view>> contents_by_name;
    for (const Attachment& attachment : attachments) {
        const std::string name = attachment.name.empty() ? "adjunto" : plain_file_name(attachment.name);
        // Names that differ only in case count as the same. With different bytes, "a.pdf" and then
        // "A.pdf" give two drafts, the second numbered 2; with the same bytes, the second is
        // skipped.
        auto& namesakes = contents_by_name[to_lower(name)];
        if (!namesakes.insert(attachment.bytes).second) {
            continue;
        }
        drafts.push_back({received_folder_, key, std::to_string(drafts.size()),
                          namesakes.size() > 1 ? numbered_name(name, namesakes.size()) : name});
        if (!files_.write(drafts.back().path(), attachment.bytes)) {
            return false;
        }
    }
    mails_[key] = mail;
    if (!write_record()) {
        // Taken back so that the mail stays unknown and can be saved again.
        mails_.erase(key);
        return false;
    }
    drafts_.insert(drafts_.end(), drafts.begin(), drafts.end());
    publish_drafts();
    // False here still leaves the mail recorded, with its remaining drafts due for the next
    // publishing.
    return safely_saved(key).has_value();
}

void SavedMails::keep_only(const std::set<std::string>& keys) {
    // A mail that is gone cannot be saved anew, so its drafts are all there is of it.
    for (const Draft& draft : std::exchange(unrecorded_drafts_, {})) {
        if (!keys.contains(draft.origin)) {
            drafts_.push_back(draft);
        }
    }
    publish_drafts();

    // A mail with drafts still due stays in the record, so that the next load knows them as its
    // own.
    const auto is_gone = [&](const auto& entry) {
        return !keys.contains(entry.first) && safely_saved(entry.first);
    };
    if (std::erase_if(mails_, is_gone) > 0) {
        write_record();
    }
}

// Writes one line for each mail, such as "key 2013-03-15 keep". Load splits at white space, so a
// key must contain none.
bool SavedMails::write_record() {
    std::string record;
    for (const auto& [key, mail] : mails_) {
        record +=
            fmt::format("{} {} {}\n", key, pdgidate(mail.received), mail.delete_at_once ? "delete" : "keep");
    }
    return record.empty() ? files_.remove(record_path_) : files_.write(record_path_, record);
}

void SavedMails::publish_drafts() {
    // The move happens inside the test: a draft leaves the list only once it has its final path,
    // which may differ from the name asked for.
    std::erase_if(drafts_, [this](const Draft& draft) {
        const auto path = move_beside(files_, draft.path(), draft.folder + draft.name);
        if (path && published_) {
            published_({draft.origin, draft.name, *path});
        }
        return path.has_value();
    });
}

}  // namespace demonio
