/*
 * Mails one file to a client or a supplier. DGI is asked for the start date and the address of the
 * RUT, the company's own rows are updated with them, and the mail is then composed and sent from
 * the company's account. Both public steps run through `mail_to` and `send`, with an `Addressee`
 * that carries what differs between them. The commit follows whatever the result is, so a failed
 * sending still keeps what was noted in the rows.
 */
#include "exchange/mailing.h"

#include <algorithm>

#include "base/text.h"
#include "exchange/mail_account.h"
#include "refdata/folders.h"
#include "signing/dgi_queries.h"

namespace demonio {
namespace {

constexpr std::size_t rut_width = 14;

/// What DGI lists for a company that takes electronic CFEs.
struct Listing {
    Date start;
    std::string address;
};

// Several clients may share a RUT: all of them are updated, and the highest `Nro_deudor` gives the
// name. Without a match the name is empty and the mail still goes out.
std::string update_clients(DataStore& store, const std::string& rut, const Listing& listing) {
    std::string name;
    for (const Row& client : store.rows("SELECT Nro_deudor, Nom_deudor FROM DEUDOR {updlock} "
                                        "WHERE Ruc_deudor = ? ORDER BY Ruc_deudor, Nro_deudor"_sql,
                                        {rut})) {
        // Only the stored copy of the address is cut to 50 characters; the mail goes to the whole
        // one.
        store.write("UPDATE DEUDOR SET DeudFAElec = ?, ClieMail2 = ? WHERE Nro_deudor = ?"_sql,
                    {listing.start, left(listing.address, 50), client.integer("Nro_deudor")});
        name = client.text("Nom_deudor");
    }
    return name;
}

// Works like `update_clients`, but stores the start date alone and leaves the address out.
std::string update_suppliers(DataStore& store, const std::string& rut, const Listing& listing) {
    std::string name;
    for (const Row& supplier : store.rows("SELECT Nro_acreed, Nom_acreed FROM ACREED {updlock} "
                                          "WHERE Ruc_acreed = ? ORDER BY Ruc_acreed, Nro_acreed"_sql,
                                          {rut})) {
        store.write("UPDATE ACREED SET ProvFAElec = ? WHERE Nro_acreed = ?"_sql,
                    {listing.start, supplier.integer("Nro_acreed")});
        name = supplier.text("Nom_acreed");
    }
    return name;
}

/// Where mailing to a client and mailing to a supplier differ.
struct Addressee {
    /// Notes the listing in the company's rows, and gives the name in the last of them.
    std::string (*update_rows)(DataStore&, const std::string& rut, const Listing&);
    const char* status;
    const char* text;
    // When false, a missing file shows up later as `send_failed`, after the rows have been
    // updated.
    bool reports_missing_file;
    // Whether a refused log-in is tried once more with the full address as the user name.
    bool retries_with_whole_address;
};

constexpr Addressee client{.update_rows = update_clients,
                           .status = "El Demonio está enviando Sobre al Cliente ",
                           .text = "Envío de Sobre con CFE ",
                           .reports_missing_file = true,
                           .retries_with_whole_address = false};

constexpr Addressee supplier{.update_rows = update_suppliers,
                             .status = "El Demonio está enviando Acknowledgement al Proveedor ",
                             .text = "Acknowledgement de Sobre ",
                             .reports_missing_file = false,
                             .retries_with_whole_address = true};

// The subject also ends the body of the mail. The attachment takes its name from the path.
struct Parcel {
    std::string path;
    std::string subject;
};

MailResult send(Context& context, const Addressee& kind, const Correspondent& to, const Parcel& parcel) {
    // A local copy of the account, so the retry below can change the user name for this mail
    // alone.
    auto account = company_mail_account(context);
    if (!account) {
        return MailResult::no_account;
    }
    const auto bytes = context.files.read(parcel.path);
    if (!bytes) {
        return MailResult::send_failed;
    }
    const auto raw = compose_mail({.from = account->sender,
                                   .to = to,
                                   .subject = parcel.subject,
                                   .text = kind.text + parcel.subject,
                                   .attachments = {{file_name_of(parcel.path), *bytes}},
                                   .date = context.clock.instant()});
    if (!raw) {
        return MailResult::send_failed;
    }
    Delivery delivery = context.mail.send(account->login, account->sender.address, to.address, *raw);
    // Only a failed log-in is retried. Any other failure is reported at once, as repeating it
    // could deliver the mail twice.
    if (delivery == Delivery::login_failed && kind.retries_with_whole_address) {
        account->login.user = account->sender.address;
        delivery = context.mail.send(account->login, account->sender.address, to.address, *raw);
    }
    return delivery == Delivery::sent ? MailResult::mailed : MailResult::send_failed;
}

MailResult mail_to(Context& context, const Addressee& kind, std::string_view rut, const Parcel& parcel) {
    const auto start = xRutFecha(context, rut);
    // No value means that DGI gave no answer, which must stay apart from an empty date: the outbox
    // keeps a client's copy after the first and drops it after the second.
    if (!start) {
        return MailResult::dgi_silent;
    }
    // The start day itself counts: a company that starts on 2 March is passed over on 1 March and
    // mailed on 2 March.
    if (start->empty() || *start > context.clock.today()) {
        return MailResult::not_a_receiver;
    }
    const auto address = xRutMail(context, rut);
    if (!address) {
        return MailResult::dgi_silent;
    }
    if (is_blank(*address)) {
        return MailResult::no_address;
    }
    // Tested before the rows are touched, so a missing file changes nothing in them.
    if (kind.reports_missing_file && !context.files.exists(parcel.path)) {
        return MailResult::file_missing;
    }
    // `stored_empty_date` is the floor for the date that goes into the rows; an earlier one is
    // raised to it.
    const Listing listing{std::max(*start, stored_empty_date()), trim(*address)};
    const std::string name = trim(kind.update_rows(context.store, fit(rut, rut_width), listing));
    context.person.status(kind.status + name);
    const MailResult result = send(context, kind, {name, listing.address}, parcel);
    context.person.status("");
    return result;
}

}  // namespace

MailResult pdaemdgi5(Context& context, std::string_view rut, std::string_view file_name) {
    const std::string name = trim(file_name);
    const MailResult result = mail_to(context, client, rut, {invoice_folders(context).mailed + name, name});
    context.store.commit();
    return result;
}

// Here the path is both the file to read and the subject, so the supplier sees the whole path in
// the subject and the body.
MailResult pdaemdgi7(Context& context, std::string_view rut, std::string_view path) {
    const MailResult result = mail_to(context, supplier, rut, {trim(path), trim(path)});
    context.store.commit();
    return result;
}

}  // namespace demonio
