/*
 * Keeps the daemon turning until the operator ends it. Run probes DGI first, signing the day's
 * documents in the meantime, and after an answer makes full passes: sign, read mail, post the
 * outbox, ask for verdicts, send reports, answer received envelopes, rest, and do the night work
 * in its hours. Signing comes before posting, so an envelope made in a pass can go out in that
 * same pass. The steps share one context and today_, which stays fixed while a pass runs.
 */
#include "daemon/pass_loop.h"

#include <utility>

#include "daemon/dispatch.h"
#include "daemon/outbox.h"
#include "daemon/single_envelope.h"
#include "exchange/mailbox_reader.h"
#include "exchange/received_envelopes.h"
#include "refdata/dollar_rate.h"
#include "refdata/esc_check.h"
#include "reporting/cfe_follow_up.h"
#include "reporting/daily_report.h"
#include "reporting/direct_query.h"
#include "reporting/reconciliation.h"
#include "reporting/report_posting.h"
#include "signing/dgi_call.h"
#include "signing/dgi_queries.h"

namespace demonio {
namespace {

using namespace std::chrono_literals;

constexpr char probe_rut[] = "217700410015";
constexpr char resting[] = "El Demonio Descansa . . .";

constexpr Sql unsigned_of_day = R"(
    SELECT DocuTip, DocuNro FROM DOCUME {nolock}
    WHERE DocuFchEmi = ? AND DocuStatus >= 0 AND DocuStatDG = 0 ORDER BY DocuTip, DocuNro)"_sql;

constexpr Sql issued_between = R"(
    SELECT DocuTip, DocuNro, DocuStatDG, DocuSobre FROM DOCUME {nolock}
    WHERE DocuFchEmi >= ? AND DocuFchEmi <= ? AND DocuStatus >= 0 ORDER BY DocuFchEmi, DocuTip, DocuNro)"_sql;

constexpr Sql pending_since = R"(
    SELECT DocuTip, DocuNro, DocuFirmaF FROM DOCUME {nolock}
    WHERE DocuFchEmi >= ? AND DocuStatDG = 1 ORDER BY DocuFchEmi, DocuTip, DocuNro)"_sql;

DocumentKey key_of(const Row& row) {
    return {row.text("DocuTip"), row.big_integer("DocuNro")};
}

// What a pass does, by the names of its steps.
constexpr auto fetch_dollar_rate = pdaemdgi9;
constexpr auto sign_document = pdaemdgi;
constexpr auto read_mailbox = pdaemdgi8;
constexpr auto post_outbox = pdaemdgi2;
constexpr auto ask_verdict_by_token = pdaemdgi3;
constexpr auto ask_verdict_directly = pajudgi;
constexpr auto post_daily_reports = pdaemdgi4;
constexpr auto answer_received_envelopes = pdaemdgi6;
constexpr auto write_daily_report = [](Context& context, Date date) { prepdiar(context, date); };
constexpr auto reconcile_reports = pdaemdgi10;

class Run {
public:
    explicit Run(Context& context)
        : context_(context),
          person_(context.person),
          dgi_answered_(context.files.exists(skip_probe_flag_file)) {}

    void until_ended() {
        while (!ending() && !esc_.cancelled()) {
            // Once true, this stays true for the whole run; a later silence is handled inside the
            // pass, through the results of its steps.
            if (dgi_answered_) {
                pass();
            } else {
                probe();
            }
        }
    }

private:
    /// Unlike a confirmed Esc, which lets the turn finish, this leaves the rest of the turn out.
    bool ending() { return stop_keys_typed_ || person_.stop_requested(); }

    void probe() {
        person_.status("El Demonio está chequeando respuesta de DGI");
        // A missing answer becomes an empty Date, so no answer and an answer without a date both
        // count as silence.
        dgi_answered_ = !xRutFecha(context_, probe_rut).value_or(Date()).empty();
        if (dgi_answered_) {
            return;
        }
        person_.status("El Demonio no puede trabajar porque no hay respuesta de DGI");
        wait_for_stop_keys(120s);
        // begin_day does not run while probing, so the date for the scan has to be set here.
        today_ = context_.clock.today();
        // Signing needs no answer from DGI: the envelopes gather in the waiting folder until a
        // pass posts them.
        scan(unsigned_of_day, {today_}, [this](const Row& row) { sign_document(context_, key_of(row)); });
    }

    void pass() {
        person_.status("El Demonio Despierta . . .");
        begin_day();
        sign_due_documents();
        unless_ending(read_mailbox);
        // After a silent post the verdict queries are left out, as they would go to the same
        // silent service.
        if (!ending() && post_outbox(context_) == OutboxResult::done) {
            follow_pending_documents();
        }
        unless_ending(post_daily_reports);
        unless_ending(answer_received_envelopes);
        // Committing before the rest leaves no transaction open, and no row locked, while the
        // daemon waits.
        context_.store.commit();
        if (!ending()) {
            person_.status(resting);
            wait_for_stop_keys(60s);
        }
        if (!ending()) {
            night_work();
        }
    }

    /// On a new day, the dollar rate first.
    void begin_day() {
        // The exchange stores the new date and hands back the old one. A pass that runs past
        // midnight keeps the date it began with, and the next one notices the change.
        const Date previous_day = std::exchange(today_, context_.clock.today());
        if (today_ > previous_day) {
            person_.status("El Demonio está Consultando Cotización del día");
            fetch_dollar_rate(context_);
            reconciled_ = false;
        }
    }

    /// Each document of the last days that has no envelope yet gets its CFE signed and enveloped.
    void sign_due_documents() {
        // First what a failure left half done, which the scan below may no longer reach.
        for (const DocumentKey& key : unfinished_envelopes(context_)) {
            // This loop does not go through scan, so it has to look for a stop by itself.
            if (!ending()) {
                sign_document(context_, key);
            }
        }
        // On 10 March this covers issue dates from 6 to 10 March.
        scan(issued_between, {yesterday() - 3, today_}, [this](const Row& row) {
            const DocumentKey key = key_of(row);
            if (key.series().starts_with(' ') && lacks_envelope(row)) {
                sign_document(context_, key);
            }
        });
    }

    /// Asks DGI for the verdict on each CFE that waits for one: by token while it is recent, else directly.
    void follow_pending_documents() {
        bool direct_query_answers = true;
        // On 31 March this reaches back to the last day of February.
        scan(pending_since, {yesterday() - 30}, [&](const Row& row) {
            // On 10 March, a CFE signed on the 9th is asked for by token and one signed on the 8th
            // directly.
            if (row.date("DocuFirmaF") >= yesterday()) {
                ask_verdict_by_token(context_, key_of(row));
            } else if (direct_query_answers) {
                direct_query_answers =
                    ask_verdict_directly(context_, key_of(row)).result != AdjustmentResult::dgi_silent;
            }
        });
    }

    /// Between two and three, yesterday's daily report; once between three and four, the reconciliation of
    /// earlier ones.
    void night_work() {
        const std::string time = context_.clock.now().time_text();
        // The times are compared as text, which works only with two-digit hours: "2:30:00" would
        // sort after "03:00:00". Both bounds are exclusive.
        if (time > "02:00:00" && time < "03:00:00") {
            person_.status("El Demonio está cerrando el día");
            // No flag guards this, unlike the reconciliation, so each pass that gets here within
            // the hour writes the report again.
            write_daily_report(context_, yesterday());
        } else if (time > "03:00:00" && time < "04:00:00" && !reconciled_) {
            reconcile_reports(context_);
            reconciled_ = true;
        } else {
            return;
        }
        context_.store.commit();
        person_.status(resting);
        // Any key ends this rest early, and "666" is not recognised during it.
        std::ignore = person_.wait_for_key(600s);
    }

    void wait_for_stop_keys(std::chrono::seconds time) {
        // The first key has the whole rest to arrive, the other two a second each. The chain stops
        // at the first mismatch, so a different key ends the rest without ending the run.
        stop_keys_typed_ = person_.wait_for_key(time) == '6' && person_.wait_for_key(1s) == '6' &&
                           person_.wait_for_key(1s) == '6';
    }

    template <typename Step>
    void unless_ending(Step step) {
        if (!ending()) {
            static_cast<void>(step(context_));
        }
    }

    // Leaves at a stop or a confirmed Esc, which until_ended then sees through ending() or
    // esc_.cancelled(). A row may have changed since it was read; sign_document therefore takes
    // only the key and reads the row again.
    template <typename Handler>
    void scan(Sql statement, const DataStore::Parameters& parameters, const Handler& handle) {
        for (const Row& row : context_.store.rows(statement, parameters)) {
            if (ending()) {
                return;
            }
            handle(row);
            if (esc_.after_row()) {
                return;
            }
        }
    }

    [[nodiscard]] Date yesterday() const { return today_ - 1; }

    Context& context_;
    Operator& person_;
    // Built from person_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    EscCheck esc_{person_};
    bool dgi_answered_;
    bool stop_keys_typed_ = false;
    // begin_day clears this on a new day, which allows one reconciliation per night.
    bool reconciled_ = false;
    Date today_;
};

}  // namespace

void pdemorv(Context& context) {
    Run(context).until_ended();
}

}  // namespace demonio
