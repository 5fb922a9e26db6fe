#pragma once

#include <chrono>
#include <compare>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "standin/checks.h"

namespace demonio::standin {

/// DGI's nine actions, and the central bank's rate query and daily file.
enum class Action { sobre, reporte, estado, ruc, statcfe, statrep, resprep, diacfe, envios, rate, rate_file };

/// How a service behaves. In any way but `answering` it does nothing with the request.
enum class Behaviour {
    answering,
    silent,   ///< fails at once: status 503 and no body
    hanging,  ///< never answers; holds the connection until the client or the stand-in ends it
    faulting  ///< answers a SOAP fault
};

struct CfeId {
    int type = 0;
    std::string series;
    long number = 0;

    auto operator<=>(const CfeId&) const = default;  // NOLINT(modernize-use-nullptr): a false alarm
};

/// A request that arrived, answered or not.
struct Request {
    Action action{};
    std::string path;
    std::string data;     ///< the text of `xmlData`, or a query's filter elements as they were written
    std::string problem;  ///< why the request itself was refused with a SOAP fault; else empty
};

/// Why a document was rejected.
struct Motive {
    std::string code;  ///< "S08", "E04", "R05"...; empty when it was accepted
    std::string gloss;
    std::string detail;
};

struct Cfe {
    CfeId id;
    std::string issuer;
    std::string issue_date;
    std::string signed_at;
    std::string digest;
    std::string state;  ///< "AE" or "BE"; empty in a rejected envelope
    Motive motive;
};

struct Envelope {
    long receipt = 0;  ///< DGI's number for it
    std::string text;
    std::string state;  ///< "AS" or "BS"
    Motive motive;
    std::vector<Cfe> cfes;
};

struct Report {
    long receipt = 0;
    std::string text;  ///< empty in a seeded send
    std::string date;
    int sequence = 0;
    std::string state;  ///< "AR", "BR", or what was seeded
    Motive motive;
};

/// What DGI lists for a firm that takes electronic CFEs.
struct Receiver {
    std::string start_date;
    std::string mail;
};

struct DgiOptions {
    int port = 0;  ///< 0 takes any free one
    /// Called on the stand-in's threads, while a request is being answered.
    std::function<std::chrono::system_clock::time_point()> now = std::chrono::system_clock::now;
    /// A document whose schema is not there is refused. None: nothing is validated, which only a benchmark
    /// asks for, so that the stand-in's work doesn't weigh on the daemon's figures.
    std::optional<std::filesystem::path> schemas = schema_folder();
    std::filesystem::path tls_certificate;  ///< with `tls_key`, the PEM files to serve HTTPS with
    std::filesystem::path tls_key;
    std::function<void(const std::string&)> log;  ///< gets one line an event, never two at a time
};

/// DGI and the central bank, on 127.0.0.1. It checks what it is sent as DGI would, remembers it, and answers
/// from that memory; its own answers carry an empty signature. Taxpayers are told apart by the RUC of the
/// certificate that signs the request. Any thread may call any member. Dates are "YYYY-MM-DD".
class Dgi {
public:
    /// Listens when it returns. Throws std::runtime_error when the port or the TLS files can't be used.
    explicit Dgi(DgiOptions options = {});
    ~Dgi();

    [[nodiscard]] int port() const;
    [[nodiscard]] std::string production_url() const;
    [[nodiscard]] std::string certification_url() const;
    [[nodiscard]] std::string test_url() const;
    [[nodiscard]] std::string query_url() const;
    [[nodiscard]] std::string central_bank_url() const;
    /// Scheme, host and port; the files are below "/Cotizaciones/".
    [[nodiscard]] std::string central_bank_files_url() const;

    /// For every action, the central bank's included.
    void set_behaviour(Behaviour behaviour);
    void set_behaviour(Action action, Behaviour behaviour);
    /// The next request takes effect, but its caller gets status 504 and no body. Calls add up.
    void lose_next_answer(Action action);

    void reject_next_envelope();
    void reject_next_report();
    /// The CFE gets "BE" whenever it arrives from now on.
    void reject_cfe(const CfeId& id);
    /// Once the CFE has arrived, the query by token and the direct query give these states for it.
    void set_cfe_answers(const CfeId& id, const std::string& by_token, const std::string& direct);
    /// How long after an envelope's arrival its token can be used; at first, no time.
    void set_query_delay(std::chrono::seconds delay);
    /// Adds one send of the date's report for each state ("AR", "BR", "DR"...), with the next sequences.
    void seed_reports(const std::string& date, const std::vector<std::string>& states);

    /// At first every RUC of 12 digits is listed, since 2013-05-20 and with the address "RUC@example.test".
    void set_receiver(const std::string& ruc, const Receiver& receiver);
    void unlist_receiver(const std::string& ruc);

    /// The dollar rate of the dates that have none of their own; at first 40.125. A rate of 0 is no rate.
    void set_default_rate(double rate);
    /// The daily file lists it as both the buying and the selling rate of "USD".
    void set_rate(const std::string& date, double rate);

    /// In order of arrival, like `envelopes` and `reports`, which include the rejected ones.
    [[nodiscard]] std::vector<Request> requests() const;
    [[nodiscard]] std::vector<Request> requests(Action action) const;
    [[nodiscard]] int connections() const;
    [[nodiscard]] std::vector<Envelope> envelopes() const;
    [[nodiscard]] std::vector<Report> reports() const;
    /// "AE" when it was ever accepted, else "BE"; empty when no accepted envelope carried it.
    [[nodiscard]] std::string cfe_state(const CfeId& id) const;
    /// The distinct digests it arrived with, in any envelope. More than one: it was signed twice.
    [[nodiscard]] std::vector<std::string> cfe_versions(const CfeId& id) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace demonio::standin
