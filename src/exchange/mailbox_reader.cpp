#include "exchange/mailbox_reader.h"

#include <fmt/core.h>

#include "base/text.h"
#include "exchange/mail_account.h"
#include "exchange/saved_mails.h"

namespace demonio {
namespace {

/// The name under which the whole text of a mail that cannot be read is saved.
std::string unreadable_name(const std::string& key) {
    return "correo_ilegible_" + key + ".eml";
}

/// A bounce, or a mail that exists to carry an envelope or an acknowledgement.
bool is_spent_once_saved(const IncomingMail& mail) {
    const std::string start =
        mail.attachments.empty() ? "" : to_lower(left(plain_file_name(mail.attachments.front().name), 2));
    return contains(to_lower(mail.sender_address), "postmaster") || start == "so" || start == "m_" ||
           start == "me";
}

class Sweeps {
public:
    Sweeps(Context& context, const MailLogin& login, SavedMails& saved)
        : context_(context), login_(login), saved_(saved), today_(context.clock.today()) {}

    void collect() {
        for (const std::string& id : log_in()) {
            if (!goes_on()) {
                break;
            }
            if (!saved_.knows(key_of(id))) {
                save(id);
            }
            const auto mail = saved_.safely_saved(key_of(id));
            if (mail && mail->delete_at_once && !remove(id)) {
                break;
            }
        }
        session_.reset();
    }

    void clean() {
        for (const std::string& id : log_in()) {
            if (!goes_on()) {
                break;
            }
            if (is_old_and_safe(id)) {
                remove(id);
            }
        }
        session_.reset();
    }

    [[nodiscard]] MailboxResult result() const { return result_; }

private:
    /// False when the sweep is to end at once: the mails that are left wait for the next pass. A lost
    /// connection is told of once.
    bool goes_on() {
        if (context_.person.stop_requested()) {
            return false;
        }
        if (session_->connected()) {
            return true;
        }
        if (!connection_lost_) {
            connection_lost_ = true;
            context_.person.warning(
                "Se perdió la conexión con la Bandeja de Entrada; los correos que quedan se leerán en la "
                "próxima pasada");
        }
        return false;
    }

    /// The ids of the mails; none when the log-in fails.
    std::vector<std::string> log_in() {
        if (context_.person.stop_requested()) {
            return {};
        }
        session_ = context_.mail.open_mailbox(login_);
        if (!session_) {
            result_ = MailboxResult::login_failed;
            return {};
        }
        std::vector<std::string> ids = session_->list();
        std::set<std::string> keys;
        for (const std::string& id : ids) {
            keys.insert(key_of(id));
        }
        saved_.keep_only(keys);
        return ids;
    }

    /// An id means something only in its own mailbox, and the company may change that.
    [[nodiscard]] std::string key_of(const std::string& id) const {
        return fingerprint(login_.host + '\n' + login_.user + '\n' + id);
    }

    /// A mail counts from the day of its headers, but never from one after the day on which it was first
    /// saved, which is also the day of a mail without a date: a date in the future would keep it in the
    /// mailbox for good.
    [[nodiscard]] Date day_of(const std::optional<Clock::Instant>& received) const {
        return received ? std::min(context_.clock.local_time(*received).date, today_) : today_;
    }

    void save(const std::string& id) {
        const std::size_t size = session_->size(id);
        if (size > largest_mail) {
            warn_of_size(id, size);
            return;
        }
        const auto raw = session_->receive(id);
        if (!raw) {
            if (!goes_on()) {
                return;
            }
            context_.person.status("El Demonio está Consultando Bandeja de Entrada ..");
            // Nothing of it can be kept, so it stays; the operator may have to deal with it by hand.
            context_.person.warning(described(id, size) +
                                    ", no se pudo descargar y queda en la Bandeja de Entrada");
            return;
        }
        const auto mail = parse_mail(*raw);
        const bool saved = mail
                               ? saved_.save(key_of(id), {day_of(mail->received), is_spent_once_saved(*mail)},
                                             mail->attachments)
                               : keep_unreadable(id, *raw);
        if (!saved) {
            context_.person.warning(with_failure(context_.files, "No se pudo guardar un correo recibido") +
                                    "; queda en la Bandeja de Entrada");
        }
    }

    /// Its whole text is saved as its one attachment, under a name that no step takes up, so that the mail
    /// can leave the mailbox like any other.
    bool keep_unreadable(const std::string& id, const std::string& raw) {
        return saved_.save(key_of(id), {day_of(receipt_of(raw))}, {{unreadable_name(key_of(id)), raw}});
    }

    /// Such a mail stays in the mailbox, for a person to deal with.
    void warn_of_size(const std::string& id, std::size_t size) {
        context_.person.warning(fmt::format("{}, supera los {} MB admitidos y queda en la Bandeja de Entrada",
                                            described(id, size), largest_mail / megabyte));
    }

    /// "Un correo de 2 MB, de ventas@example.test, del 01/03/25": what a person needs to find it.
    std::string described(const std::string& id, std::size_t size) {
        constexpr std::size_t kilobyte = 1 << 10;
        std::string text = size >= megabyte
                               ? fmt::format("Un correo de {} MB", (size + megabyte - 1) / megabyte)
                           : size > 0 ? fmt::format("Un correo de {} KB", (size + kilobyte - 1) / kilobyte)
                                      : std::string("Un correo");
        if (const auto headers = session_->headers(id)) {
            const std::string sender = shown_sender(*headers);
            text += sender.empty() ? "" : ", de " + sender;
            // As the mail gives it, for a person to find it by.
            const auto received = receipt_of(*headers);
            text += received ? ", del " + short_date(context_.clock.local_time(*received).date) : "";
        }
        return text;
    }

    static constexpr std::size_t megabyte = 1 << 20;

    bool is_old_and_safe(const std::string& id) {
        if (saved_.knows(key_of(id))) {
            const auto mail = saved_.safely_saved(key_of(id));
            return mail && mail->received < today_ - 1;
        }
        // The collecting sweep did not save it, so only a mail with nothing to save may go.
        if (session_->size(id) > largest_mail) {
            return false;
        }
        const auto raw = session_->receive(id);
        const auto mail = raw ? parse_mail(*raw) : std::nullopt;
        if (!mail) {
            context_.person.status("El Demonio está Limpiando la Bandeja de Entrada ...");
        }
        return mail && mail->attachments.empty() && day_of(mail->received) < today_ - 1;
    }

    bool remove(const std::string& id) {
        result_ = session_->remove(id) ? MailboxResult::done : MailboxResult::not_deleted;
        return result_ == MailboxResult::done;
    }

    Context& context_;
    const MailLogin& login_;
    SavedMails& saved_;
    const Date today_;
    std::unique_ptr<MailboxSession> session_;
    MailboxResult result_ = MailboxResult::done;
    bool connection_lost_ = false;
};

MailboxResult read_mailbox(Context& context) {
    const InvoiceFolders folders = invoice_folders(context);
    const auto account = company_mail_account(context);
    if (!account) {
        return MailboxResult::no_account;
    }
    // Another file may hold the name, and a failure may leave the renaming to a later pass.
    const auto tell_where_unreadable_mail_went = [&context](const PublishedFile& file) {
        if (file.name == unreadable_name(file.origin)) {
            context.person.warning("Correo ilegible guardado en RECIBIDS como " + file_name_of(file.path));
        }
    };
    auto saved =
        SavedMails::load(context.files, folders, context.clock.today(), tell_where_unreadable_mail_went);
    if (!saved) {
        context.person.warning(
            with_failure(context.files, "No se pudo leer el registro de correos recibidos"));
        return MailboxResult::not_deleted;
    }
    Sweeps sweeps(context, account->login, *saved);
    sweeps.collect();
    sweeps.clean();
    return sweeps.result();
}

}  // namespace

MailboxResult pdaemdgi8(Context& context) {
    context.person.status("El Demonio está Consultando Bandeja de Entrada ");
    const MailboxResult result = read_mailbox(context);
    context.person.status("");
    return result;
}

}  // namespace demonio
