#pragma once

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "standin/dgi.h"
#include "standin/xml.h"

namespace demonio::standin {

using Moment = std::chrono::system_clock::time_point;

/// A request that DGI answers with a SOAP fault.
struct Refusal : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// A request whose signature has been verified.
struct Call {
    std::string taxpayer;  ///< the RUC of its signer
    Element data;          ///< the wrapper around `xmlData`, or around a query's filters
    Moment now;
};

struct FiledEnvelope : Envelope {
    std::string taxpayer;
    std::string issuer;
    long sender_id = 0;
    Moment received_at;
    Moment ready_at;  ///< from when its token can be used
};

struct FiledReport : Report {
    std::string taxpayer;  ///< empty in a seeded send, which every taxpayer is shown
    std::string issuer;
    long sender_id = 0;
    Moment received_at;
    bool listed = true;  ///< a send refused for its sequence is not one of its date's sends
};

/// What a test has decided in DGI's place.
struct Rulings {
    struct Answers {
        std::string by_token;
        std::string direct;
    };

    int envelopes_to_reject = 0;
    int reports_to_reject = 0;
    std::set<CfeId> cfes_to_reject;
    std::map<CfeId, Answers> cfe_answers;
    std::chrono::seconds query_delay{0};
    std::map<std::string, std::optional<Receiver>> receivers;
};

/// DGI's rules and memory. Each action returns the content of its answer element, or throws a Refusal.
class TaxOffice {
public:
    explicit TaxOffice(std::optional<std::filesystem::path> schemas) : schemas_(std::move(schemas)) {}

    std::string receive_envelope(const Call& call);
    std::string receive_report(const Call& call);
    std::string envelope_state(const Call& call);
    std::string receiver(const Call& call);
    std::string cfe_state(const Call& call);
    std::string cfe_envelopes(const Call& call);
    std::string received_cfes(const Call& call);
    std::string report_sends(const Call& call);
    std::string report_answer(const Call& call);

    void seed_report(const std::string& date, const std::string& state, Moment now);
    [[nodiscard]] Rulings& rulings() { return rulings_; }
    [[nodiscard]] const std::vector<FiledEnvelope>& envelopes() const { return envelopes_; }
    [[nodiscard]] const std::vector<FiledReport>& reports() const { return reports_; }

    /// Where a CFE stands in `envelopes`.
    struct Arrival {
        const FiledEnvelope& envelope;
        const Cfe& cfe;
    };
    /// Every time that the CFE came, from any taxpayer and in any envelope.
    [[nodiscard]] std::vector<Arrival> arrivals(const CfeId& id) const;

private:
    /// The arrivals in the taxpayer's accepted envelopes.
    [[nodiscard]] std::vector<Arrival> on_record(const CfeId& id, const std::string& taxpayer) const;
    Motive judge_envelope(const FiledEnvelope& envelope, const Document& document,
                          const std::vector<SchemaError>& errors);
    [[nodiscard]] Motive judge_cfe(const Cfe& cfe, Element element, const std::string& taxpayer,
                                   const std::vector<SchemaError>& errors) const;
    Motive judge_report(const FiledReport& report, const Document& document);
    [[nodiscard]] bool sequence_is_free(const FiledReport& report) const;

    /// The errors of `document` against `schema`; none when no schemas were given.
    [[nodiscard]] std::vector<SchemaError> validate(const Document& document, std::string_view schema) const;

    std::optional<std::filesystem::path> schemas_;
    Rulings rulings_;
    std::vector<FiledEnvelope> envelopes_;
    std::multimap<CfeId, std::pair<std::size_t, std::size_t>> cfe_places_;
    std::vector<FiledReport> reports_;
    long next_receipt_ = 10'000'001;
};

}  // namespace demonio::standin
