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

class Run {
public:
    explicit Run(Context& context)
        : context_(context),
          person_(context.person),
          dgi_answered_(context.files.exists(skip_probe_flag_file)) {}

    void until_ended() {
        while (!ending() && !esc_.cancelled()) {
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
        dgi_answered_ = !xRutFecha(context_, probe_rut).value_or(Date()).empty();
        if (dgi_answered_) {
            return;
        }
        person_.status("El Demonio no puede trabajar porque no hay respuesta de DGI");
        wait_for_stop_keys(120s);
        today_ = context_.clock.today();
        scan(unsigned_of_day, {today_}, [this](const Row& row) { pdaemdgi(context_, key_of(row)); });
    }

    void pass() {
        person_.status("El Demonio Despierta . . .");
        begin_day();
        dispatch_due_documents();
        unless_ending(pdaemdgi8);
        if (!ending() && pdaemdgi2(context_) == OutboxResult::done) {
            follow_pending_documents();
        }
        unless_ending(pdaemdgi4);
        unless_ending(pdaemdgi6);
        context_.store.commit();
        if (!ending()) {
            person_.status(resting);
            wait_for_stop_keys(60s);
        }
        if (!ending()) {
            night_work();
        }
    }

    void begin_day() {
        const Date previous_day = std::exchange(today_, context_.clock.today());
        if (today_ > previous_day) {
            person_.status("El Demonio está Consultando Cotización del día");
            pdaemdgi9(context_);
            reconciled_ = false;
        }
    }

    void dispatch_due_documents() {
        // First what a failure left half done, which the scan below may no longer reach.
        for (const DocumentKey& key : unfinished_envelopes(context_)) {
            if (!ending()) {
                pdaemdgi(context_, key);
            }
        }
        scan(issued_between, {yesterday() - 3, today_}, [this](const Row& row) {
            const DocumentKey key = key_of(row);
            if (key.series().starts_with(' ') && lacks_envelope(row)) {
                pdaemdgi(context_, key);
            }
        });
    }

    void follow_pending_documents() {
        bool direct_query_answers = true;
        scan(pending_since, {yesterday() - 30}, [&](const Row& row) {
            if (row.date("DocuFirmaF") >= yesterday()) {
                pdaemdgi3(context_, key_of(row));
            } else if (direct_query_answers) {
                direct_query_answers = pajudgi(context_, key_of(row)).result != AdjustmentResult::dgi_silent;
            }
        });
    }

    void night_work() {
        const std::string time = context_.clock.now().time_text();
        if (time > "02:00:00" && time < "03:00:00") {
            person_.status("El Demonio está cerrando el día");
            prepdiar(context_, yesterday());
        } else if (time > "03:00:00" && time < "04:00:00" && !reconciled_) {
            pdaemdgi10(context_);
            reconciled_ = true;
        } else {
            return;
        }
        context_.store.commit();
        person_.status(resting);
        std::ignore = person_.wait_for_key(600s);
    }

    void wait_for_stop_keys(std::chrono::seconds time) {
        stop_keys_typed_ = person_.wait_for_key(time) == '6' && person_.wait_for_key(1s) == '6' &&
                           person_.wait_for_key(1s) == '6';
    }

    template <typename Step>
    void unless_ending(Step step) {
        if (!ending()) {
            static_cast<void>(step(context_));
        }
    }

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
    EscCheck esc_{person_};
    bool dgi_answered_;
    bool stop_keys_typed_ = false;
    bool reconciled_ = false;
    Date today_;
};

}  // namespace

void pdemorv(Context& context) {
    Run(context).until_ended();
}

}  // namespace demonio
