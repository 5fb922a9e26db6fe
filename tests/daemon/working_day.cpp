/*
 * Gives the sample business a mail server and a way to run the daemon for a set number of rests.
 * Documents are addressed by key, through one shared WHERE clause for reading and changing rows.
 */
#include "daemon/working_day.h"

#include <fmt/core.h>

#include "daemon/pass_loop.h"
#include "signing/certificate.h"
#include "support/documents.h"

namespace demonio {
namespace {

std::string where(const DocumentKey& key) {
    return fmt::format(" WHERE DocuTip = '{}' AND DocuNro = {}", key.DocuTip, key.DocuNro);
}

}  // namespace

// The base class is built first, so ruc is ready for the mailbox account.
WorkingDay::WorkingDay(Database database)
    : Business(database), mailbox({.accounts = {{ruc + "@example.test", mailbox_password}}}) {
    settings.mail = {mailbox.smtp_port(), mailbox.pop3_port(), MailSecurity::none};
    std::ignore = pgetcertemp(context);
}

DocumentKey WorkingDay::ticket(std::int64_t number, const std::string& series) {
    return add_document(*this, 101, number, series);
}

DocumentKey WorkingDay::invoice(std::int64_t number) {
    return add_document(*this, 111, number);
}

void WorkingDay::set(const DocumentKey& key, const std::string& assignments) {
    sql("UPDATE DOCUME SET " + assignments + where(key));
}

std::string WorkingDay::column(const DocumentKey& key, const std::string& names) {
    return query("SELECT " + names + " FROM DOCUME" + where(key));
}

void WorkingDay::run_turns(int count) {
    // With count 2 the first long rest passes and the second types 666. Start from 1 or more: from
    // 0 the countdown never meets zero.
    person.on_wait = [&](std::chrono::milliseconds time) {
        if ((time == std::chrono::minutes(1) || time == std::chrono::minutes(2)) && --count == 0) {
            person.type("666");
        }
    };
    pdemorv(context);
    // The callback refers to this call's count, so it must not outlive it.
    person.on_wait = nullptr;
}

}  // namespace demonio
