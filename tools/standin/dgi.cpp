/*
 * Answers on one port as the web services of DGI and the central bank. The server hands each
 * request to Impl::serve(), which finds its operation by SOAP action and path, records it, applies
 * the behaviour set for it, and passes it on to the tax office or the bank. One mutex guards all
 * that the requests and the public methods share, so a test can change rulings or read results
 * while the server runs. What a setter changes holds from the next request that gets the lock.
 */
#include "standin/dgi.h"

#include <algorithm>
#include <array>
#include <mutex>

#include <fmt/core.h>

#include "standin/central_bank.h"
#include "standin/http.h"
#include "standin/signature.h"
#include "standin/tax_office.h"
#include "standin/tcp_server.h"

namespace demonio::standin {
namespace {

constexpr std::string_view production_path = "/efactura/ws_efactura";
constexpr std::string_view certification_path = "/efactura/ws_certificacion";
constexpr std::string_view test_path = "/ePrueba/ws_eprueba";
constexpr std::string_view query_path = "/efactura/ws_consultas";
constexpr std::string_view central_bank_path = "/wscotizaciones/servlet/awsbcucotizaciones";

// A web service as its callers address it. The name prefixes the operations' elements, while the
// SOAP action has its own spelling. A service with one path leaves the other two empty.
struct Service {
    std::string_view name_space;
    std::string_view name;
    std::string_view action_name;  ///< as the SOAP action spells it
    std::array<std::string_view, 3> paths;
};

constexpr Service invoicing{
    dgi_namespace, "WS_eFactura", "AWS_EFACTURA", {production_path, certification_path, test_path}};
constexpr Service queries{dgi_namespace, "WS_eFactura_Consultas", "AWS_eFactura_Consultas", {query_path}};
constexpr Service quotes{"Cotiza", "wsbcucotizaciones", "AWSBCUCOTIZACIONES", {central_bank_path}};

// One row of the table below. `wrapper` is the element expected inside the called one, and
// `answer` encloses the content of the reply. `perform` also decides how a call is checked: when
// it is null, no signature is required and the central bank answers.
struct Operation {
    Action action;
    const Service* service;
    std::string_view name;
    std::string_view wrapper;
    std::string_view answer;
    std::string (TaxOffice::*perform)(const Call&);  ///< null for the central bank's

    [[nodiscard]] std::string element() const { return fmt::format("{}.{}", service->name, name); }
};

// The size must match the number of rows. With a size too large, the rows left over would have a
// null `service`, which find_operation() dereferences.
constexpr std::array<Operation, 10> operations{{
    {Action::sobre, &invoicing, "EFACRECEPCIONSOBRE", "Datain", "Dataout", &TaxOffice::receive_envelope},
    {Action::reporte, &invoicing, "EFACRECEPCIONREPORTE", "Datain", "Dataout", &TaxOffice::receive_report},
    {Action::estado, &invoicing, "EFACCONSULTARESTADOENVIO", "Datain", "Dataout", &TaxOffice::envelope_state},
    {Action::ruc, &queries, "EFACCONSULTARRUCEMISORES", "Consultarucemisores", "Rucemisoresmail",
     &TaxOffice::receiver},
    {Action::statcfe, &queries, "EFACCONSULTARESTADOCFE", "Cfeid", "Ackconsultaestadocfe",
     &TaxOffice::cfe_state},
    {Action::statrep, &queries, "EFACCONSULTARENVIOSREPORTE", "Consultaenviosreporte",
     "Ackconsultaenviosreporte", &TaxOffice::report_sends},
    {Action::resprep, &queries, "EFACCONSULTARRESPUESTAREPORTE", "Consultarespuestareporte", "Ackrepdiario",
     &TaxOffice::report_answer},
    {Action::diacfe, &queries, "EFACCONSULTARCFERECIBIDOS", "Consultacferecibidos", "Ackconsultacferecibidos",
     &TaxOffice::received_cfes},
    {Action::envios, &queries, "EFACCONSULTARENVIOSCFE", "Cfeid", "Ackconsultaenvioscfe",
     &TaxOffice::cfe_envelopes},
    {Action::rate, &quotes, "Execute", "Entrada", "Salida", nullptr},
}};

/// The operation that the SOAP action names, when it is offered at that path.
const Operation* find_operation(const HttpRequest& request) {
    // The namespace runs straight into "action/", so the rate query is
    // "Cotizaaction/AWSBCUCOTIZACIONES.Execute". Action and path both have to match: a DGI query
    // sent to an invoicing path is not found.
    const auto* found = std::ranges::find_if(operations, [&](const Operation& operation) {
        const Service& service = *operation.service;
        return request.soap_action ==
                   fmt::format("{}action/{}.{}", service.name_space, service.action_name, operation.name) &&
               std::ranges::count(service.paths, request.path) > 0;
    });
    return found != operations.end() ? found : nullptr;
}

std::string soap_envelope(const std::string& body) {
    return fmt::format(R"(<?xml version="1.0" encoding="utf-8"?><SOAP-ENV:Envelope xmlns:SOAP-ENV="{}">)"
                       "<SOAP-ENV:Body>{}</SOAP-ENV:Body></SOAP-ENV:Envelope>",
                       soap_namespace, body);
}

// The reply's element is the operation's with "Response" added, as in
// "WS_eFactura.EFACRECEPCIONSOBREResponse". Its default namespace also covers the unprefixed
// elements inside it.
HttpAnswer soap_answer(const Operation& operation, const std::string& content) {
    return {200,
            soap_envelope(fmt::format(R"(<{0}Response xmlns="{1}">{2}</{0}Response>)", operation.element(),
                                      operation.service->name_space, tag(operation.answer, content)))};
}

// SOAP 1.1 sends its faults with HTTP status 500, whether the caller or the service is to blame.
HttpAnswer soap_fault(std::string_view code, std::string_view reason) {
    return {500,
            soap_envelope(tag("SOAP-ENV:Fault", field("faultcode", code) + field("faultstring", reason)))};
}

std::string outcome(const std::string& state, const Motive& motive) {
    return motive.code.empty()
               ? state
               : fmt::format("{} {} {} ({})", state, motive.code, motive.gloss, motive.detail);
}

}  // namespace

// The state behind Dgi. Members are built in the order of their declaration, so `options` has to
// stay before `office` and `server`, which read it.
struct Dgi::Impl {
    explicit Impl(DgiOptions given)
        : options(std::move(given)),
          office(options.schemas),
          server(
              options.port,
              [this](Connection& connection) {
                  serve_http(connection,
                             [&](const HttpRequest& request) { return serve(connection, request); });
              },
              options.tls_certificate, options.tls_key) {}

    HttpAnswer serve(Connection& connection, const HttpRequest& request) {
        // Held for the whole request, so requests are handled one after another and the helpers
        // below need no lock of their own. It is a unique_lock because a hanging request has to
        // let go early.
        std::unique_lock lock(mutex);
        const Operation* operation = find_operation(request);
        if (operation == nullptr && request.method == "POST") {
            log(fmt::format("No existe la acción \"{}\" en {}", request.soap_action, request.path));
            return soap_fault("SOAP-ENV:Client", "no such action at this address");
        }
        // A request that names no operation and is not a POST is taken for a download of the
        // bank's daily file.
        const Action action = operation != nullptr ? operation->action : Action::rate_file;
        const Document soap(request.body);
        const Element data = soap.root().find("Body").first_child().first_child();
        // Recorded before any behaviour applies, so that requests() also shows calls that were
        // refused, left hanging or dropped. A document sent as text in xmlData is kept as that
        // text, and other calls keep the XML inside their wrapper.
        requests.push_back(
            {action, request.path, data.find("xmlData") ? data.text("xmlData") : data.inner_xml()});

        // A behaviour set for the action wins over the usual one.
        switch (behaviours.contains(action) ? behaviours[action] : usual_behaviour) {
            case Behaviour::answering: break;
            case Behaviour::faulting: return soap_fault("SOAP-ENV:Server", "the service is out of order");
            case Behaviour::hanging:
                // Without this, one hanging request would block all others and every method that
                // takes the mutex. Nothing shared may be touched after it.
                lock.unlock();
                connection.wait_until_closed();
                [[fallthrough]];
            case Behaviour::silent: return {503};
        }
        const HttpAnswer answer =
            operation != nullptr ? answer_call(*operation, soap) : answer_file(request.path);
        // By now the call has taken effect: an envelope may be filed although its sender sees just
        // the 504. The count falls by one for each lost answer, and requests that a behaviour
        // ended above do not use it up.
        if (answers_to_lose[action] > 0) {
            // Cutting the connection would not do: libcurl then sends the request again by itself.
            --answers_to_lose[action];
            return {504};
        }
        return answer;
    }

    // Turns a Refusal into a SOAP fault, whether perform() throws it or the tax office does. Other
    // exceptions pass through.
    HttpAnswer answer_call(const Operation& operation, const Document& soap) {
        try {
            const std::string content = perform(operation, soap);
            log_outcome(operation);
            return soap_answer(operation, content);
        } catch (const Refusal& refusal) {
            // The last recorded request is the current one, because the mutex has been held since
            // serve() added it.
            requests.back().problem = refusal.what();
            log(fmt::format("{} rechazada: {}", operation.element(), refusal.what()));
            return soap_fault("SOAP-ENV:Client", refusal.what());
        }
    }

    std::string perform(const Operation& operation, const Document& soap) {
        const bool for_dgi = operation.perform != nullptr;
        // Calls to DGI must carry a valid signature, while for the central bank it is enough that
        // the XML can be parsed.
        if (const auto problem = for_dgi ? soap_signature_problem(soap) : soap.problem(); !problem.empty()) {
            throw Refusal(problem);
        }
        const Element called = soap.root().find("Body").first_child();
        const Element data = called.first_child();
        const std::string_view name_space = operation.service->name_space;
        // The SOAP action chose the operation, and the body must agree with it in both names and
        // in the namespace. A report sent under the action for envelopes is refused here.
        if (!called.is(name_space, operation.element()) || !data.is(name_space, operation.wrapper)) {
            throw Refusal(
                fmt::format("the body is not {} around {}", operation.element(), operation.wrapper));
        }
        // The signer's RUC and the present moment travel with the call, so the office works with
        // the clock from the options, which a test can set.
        return for_dgi ? (office.*operation.perform)({signer_ruc(soap), data, options.now()})
                       : bank.answer(data);
    }

    [[nodiscard]] HttpAnswer answer_file(const std::string& path) const {
        log("GET " + path);
        const auto file = bank.file(path);
        return {file ? 200 : 404, file.value_or(""), "text/plain"};
    }

    // Runs after the operation and under the same lock, so the last envelope or report in the
    // office is the one just received.
    void log_outcome(const Operation& operation) const {
        if (operation.action == Action::sobre) {
            const FiledEnvelope& envelope = office.envelopes().back();
            log(fmt::format("Sobre {}: {}", envelope.sender_id, outcome(envelope.state, envelope.motive)));
            for (const Cfe& cfe : envelope.cfes) {
                // A CFE with an empty state has no verdict to print.
                if (!cfe.state.empty()) {
                    log(fmt::format("CFE {} {} {}: {}", cfe.id.type, cfe.id.series, cfe.id.number,
                                    outcome(cfe.state, cfe.motive)));
                }
            }
        } else if (operation.action == Action::reporte) {
            const Report& report = office.reports().back();
            log(fmt::format("Reporte {} secuencia {}: {}", report.date, report.sequence,
                            outcome(report.state, report.motive)));
        } else {
            log(operation.element());
        }
    }

    // Requests are logged while the mutex is held, and that mutex is not recursive. So the
    // callback must not call a method of Dgi that locks it.
    void log(const std::string& line) const {
        if (options.log) {
            options.log(line);
        }
    }

    // Asks the server for the port instead of the options, since the system may have chosen it.
    [[nodiscard]] std::string url(std::string_view path) const {
        return fmt::format("{}://127.0.0.1:{}{}", options.tls_certificate.empty() ? "http" : "https",
                           server.port(), path);
    }

    const DgiOptions options;
    // Guards the members below it except the server. `options` is constant and can be read without
    // it.
    std::mutex mutex;
    TaxOffice office;
    CentralBank bank;
    Behaviour usual_behaviour = Behaviour::answering;
    std::map<Action, Behaviour> behaviours;
    // How many answers are still to be lost for each action. An action that is missing here counts
    // as 0.
    std::map<Action, int> answers_to_lose;
    std::vector<Request> requests;
    TcpServer server;  // last, so that its threads run only while the rest exists
};

Dgi::Dgi(DgiOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here because unique_ptr can delete Impl only where its definition is known.
Dgi::~Dgi() = default;

int Dgi::port() const {
    return impl_->server.port();
}

std::string Dgi::production_url() const {
    return impl_->url(production_path);
}

std::string Dgi::certification_url() const {
    return impl_->url(certification_path);
}

std::string Dgi::test_url() const {
    return impl_->url(test_path);
}

std::string Dgi::query_url() const {
    return impl_->url(query_path);
}

std::string Dgi::central_bank_url() const {
    return impl_->url(central_bank_path);
}

std::string Dgi::central_bank_files_url() const {
    // No path is added: the caller appends that of the daily file, which CentralBank::file()
    // expects from "/Cotizaciones" on.
    return impl_->url("");
}

// Also forgets the behaviours of single actions, so an exception for one action has to be set
// after this call.
void Dgi::set_behaviour(Behaviour behaviour) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->usual_behaviour = behaviour;
    impl_->behaviours.clear();
}

void Dgi::set_behaviour(Action action, Behaviour behaviour) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->behaviours[action] = behaviour;
}

// Calls add up: two of them lose the next two answers to that action.
void Dgi::lose_next_answer(Action action) {
    const std::scoped_lock lock(impl_->mutex);
    ++impl_->answers_to_lose[action];
}

// Adds to a count, so calling it twice asks for two rejections.
void Dgi::reject_next_envelope() {
    const std::scoped_lock lock(impl_->mutex);
    ++impl_->office.rulings().envelopes_to_reject;
}

void Dgi::reject_next_report() {
    const std::scoped_lock lock(impl_->mutex);
    ++impl_->office.rulings().reports_to_reject;
}

// Goes by the id and not by a count, so it can be called before the CFE arrives.
void Dgi::reject_cfe(const CfeId& id) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->office.rulings().cfes_to_reject.insert(id);
}

// A second call for the same id replaces both answers.
void Dgi::set_cfe_answers(const CfeId& id, const std::string& by_token, const std::string& direct) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->office.rulings().cfe_answers[id] = {by_token, direct};
}

void Dgi::set_query_delay(std::chrono::seconds delay) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->office.rulings().query_delay = delay;
}

// Files one report for each state, in the given order. The lock spans the loop, so no request can
// see just a part of them.
void Dgi::seed_reports(const std::string& date, const std::vector<std::string>& states) {
    const std::scoped_lock lock(impl_->mutex);
    for (const auto& state : states) {
        impl_->office.seed_report(date, state, impl_->options.now());
    }
}

void Dgi::set_receiver(const std::string& ruc, const Receiver& receiver) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->office.rulings().receivers[ruc] = receiver;
}

void Dgi::unlist_receiver(const std::string& ruc) {
    const std::scoped_lock lock(impl_->mutex);
    // Stores an empty value instead of erasing the entry, which keeps a RUC taken off the list
    // apart from one that was not mentioned.
    impl_->office.rulings().receivers[ruc] = std::nullopt;
}

void Dgi::set_default_rate(double rate) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->bank.default_rate = rate;
}

// The date is written "YYYY-MM-DD", the form in which the bank looks it up. A rate of 0 leaves
// that day without one.
void Dgi::set_rate(const std::string& date, double rate) {
    const std::scoped_lock lock(impl_->mutex);
    impl_->bank.rates[date] = rate;
}

// Returns a copy, since the server's threads may add to the list as soon as the lock is released.
std::vector<Request> Dgi::requests() const {
    const std::scoped_lock lock(impl_->mutex);
    return impl_->requests;
}

std::vector<Request> Dgi::requests(Action action) const {
    // The other overload takes the lock and copies. Locking here as well would block for good.
    auto chosen = requests();
    std::erase_if(chosen, [&](const Request& request) { return request.action != action; });
    return chosen;
}

// The server counts these itself, so the mutex is not taken.
int Dgi::connections() const {
    return impl_->server.connections();
}

std::vector<Envelope> Dgi::envelopes() const {
    const std::scoped_lock lock(impl_->mutex);
    // Copies each filed envelope into the public type, so the result stays valid while more
    // arrive.
    return {impl_->office.envelopes().begin(), impl_->office.envelopes().end()};
}

std::vector<Report> Dgi::reports() const {
    const std::scoped_lock lock(impl_->mutex);
    return {impl_->office.reports().begin(), impl_->office.reports().end()};
}

// Once an arrival was accepted the answer stays "AE"; until then the latest state that is not
// empty counts. Arrivals with "", "BE", "AE" and "BE" give "AE". The result is empty when the CFE
// has not arrived or has no verdict yet.
std::string Dgi::cfe_state(const CfeId& id) const {
    const std::scoped_lock lock(impl_->mutex);
    std::string state;
    for (const auto& arrival : impl_->office.arrivals(id)) {
        if (state != "AE" && !arrival.cfe.state.empty()) {
            state = arrival.cfe.state;
        }
    }
    return state;
}

// Lists each digest once, in the order of first arrival: digests A, B, A give A, B. More than one
// entry means that the same id was sent with different content.
std::vector<std::string> Dgi::cfe_versions(const CfeId& id) const {
    const std::scoped_lock lock(impl_->mutex);
    std::vector<std::string> digests;
    for (const auto& arrival : impl_->office.arrivals(id)) {
        if (std::ranges::count(digests, arrival.cfe.digest) == 0) {
            digests.push_back(arrival.cfe.digest);
        }
    }
    return digests;
}

}  // namespace demonio::standin
