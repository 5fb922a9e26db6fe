/*
 * Acts as the tax authority in memory: it files envelopes and daily reports, judges them, and
 * answers later queries from what it filed. A filing method stores the submission, asks a judge
 * method for a motive, and takes an empty motive code as acceptance. The judges run their checks
 * in a fixed order and the first failure decides. Queries about one CFE go through an index from
 * its id to positions in the envelope list, so envelopes must be appended and never removed or
 * reordered. The rulings, which a test sets, add rejections and override answers.
 */
#include "standin/tax_office.h"

#include <algorithm>

#include <fmt/core.h>

#include "standin/acknowledgements.h"
#include "standin/signature.h"
#include "standin/text.h"

namespace demonio::standin {
namespace {

constexpr const char* wrong_file_format = "Formato del archivo no es el indicado";
constexpr const char* invalid_envelope = "No cumple validaciones según Formato de sobre";
constexpr const char* invalid_report = "No cumple validaciones según Formato de Reporte";
constexpr const char* on_request = "Rechazado a pedido";

// Serves both a rejection on arrival and an answer that a ruling turns into BE later.
Motive cfe_rejected_on_request() {
    return {"E14", "Irregularidades detectadas", on_request};
}

// Uses up one pending rejection. The count is tested before it is lowered, so it can't go
// negative: 2 gives true and leaves 1, while 0 gives false and stays 0.
bool take_one(int& count) {
    return count > 0 && count-- > 0;
}

// A type or number that doesn't begin with digits becomes 0, and received_cfes takes type 0 to
// mean any type.
CfeId read_id(Element parent) {
    return {static_cast<int>(to_number(parent.text("TipoCFE"))), parent.text("Serie"),
            to_number(parent.text("Nro"))};
}

// Leaves the state and motive alone; receive_envelope sets them, and only when the envelope itself
// is accepted.
Cfe read_cfe(Element element) {
    return {.id = read_id(element.find("IdDoc")),
            .issuer = element.text("RUCEmisor"),
            .issue_date = element.text("FchEmis"),
            .signed_at = element.text("TmstFirma"),
            .digest = element.text("DigestValue")};
}

/// Empty when the document is what `name` says.
std::string root_problem(const Document& document, std::string_view name) {
    // The parser's own problem comes first, since a document that failed to parse has no root to
    // look at.
    if (!document.problem().empty()) {
        return document.problem();
    }
    const bool fine = document.root().is(cfe_namespace, name) && document.root().find("Caratula");
    return fine ? "" : fmt::format("it is not a {} with a Caratula", name);
}

// A seeded send has no taxpayer and matches everyone, so it also takes up its sequence for
// everyone in sequence_is_free.
bool is_send_of(const FiledReport& report, const std::string& taxpayer) {
    return report.taxpayer.empty() || report.taxpayer == taxpayer;
}

std::string id_fields(const CfeId& id) {
    return field("TipoCFE", id.type) + field("Serie", id.series) + field("Nro", id.number);
}

}  // namespace

std::string TaxOffice::receive_envelope(const Call& call) {
    // The envelope is filed before it is judged, so judge_envelope meets it in its search for
    // duplicates. Its state is set only afterwards, which keeps it from matching itself.
    FiledEnvelope& envelope = envelopes_.emplace_back();
    envelope.receipt = next_receipt_++;
    envelope.text = call.data.text("xmlData");
    envelope.taxpayer = call.taxpayer;
    envelope.received_at = call.now;
    envelope.ready_at = call.now + rulings_.query_delay;

    const Document document(envelope.text);
    // Validated once for the whole envelope. The errors are then split by place: judge_envelope
    // takes those outside the CFEs, and judge_cfe those inside its own CFE.
    const auto errors = validate(document, "EnvioCFE.xsd");
    const auto elements = document.root().find_all("CFE");
    envelope.issuer = document.root().text("RUCEmisor");
    envelope.sender_id = to_number(document.root().text("Idemisor"));
    envelope.motive = judge_envelope(envelope, document, errors);
    envelope.state = envelope.motive.code.empty() ? "AS" : "BS";
    // The CFEs of a rejected envelope are filed and indexed too, but without a state, so arrivals
    // finds them while received_cfes skips them.
    for (const Element element : elements) {
        Cfe cfe = read_cfe(element);
        if (envelope.state == "AS") {
            // The envelope already counts as accepted here and its earlier CFEs are indexed, so a
            // second CFE with the same id in one envelope is refused as a duplicate. This CFE
            // isn't indexed yet and can't match itself.
            cfe.motive = judge_cfe(cfe, element, call.taxpayer, errors);
            cfe.state = cfe.motive.code.empty() ? "AE" : "BE";
        }
        // Stores positions, not pointers, because both vectors move their items as they grow. It
        // must come before the push_back, which empties cfe and changes the size that serves as
        // its position.
        cfe_places_.emplace(cfe.id, std::pair(envelopes_.size() - 1, envelope.cfes.size()));
        envelope.cfes.push_back(std::move(cfe));
    }
    return field("xmlData", envelope_acknowledgement(envelope));
}

// The checks go from the whole to the details, so later ones can count on a cover being there.
Motive TaxOffice::judge_envelope(const FiledEnvelope& envelope, const Document& document,
                                 const std::vector<SchemaError>& errors) {
    if (const auto problem = root_problem(document, "EnvioCFE"); !problem.empty()) {
        return {"S01", wrong_file_format, problem};
    }
    const Element cover = document.root().find("Caratula");
    const auto cfes = document.root().find_all("CFE");
    for (const auto& error : errors) {
        // An error inside a CFE rejects that CFE alone. An error with no element, such as an
        // unreadable schema, lies in no CFE and so rejects the envelope.
        if (std::ranges::none_of(cfes, [&](Element cfe) { return cfe.contains(error.element); })) {
            return {"S04", invalid_envelope, error.message};
        }
    }
    // A cover that says 3 over 2 CFEs gives S05 with "Contiene 2".
    if (to_number(cover.text("CantCFE")) != std::ssize(cfes)) {
        return {"S05", "No coinciden cantidad CFE de carátula y contenido",
                fmt::format("Contiene {}", cfes.size())};
    }
    // Certificates are compared as decoded bytes, so different line breaks in their Base64 don't
    // matter. A CFE without a certificate of its own passes.
    const std::string certificate = from_base64(cover.text("X509Certificate"));
    for (const Element cfe : cfes) {
        if (const Element own = cfe.find("X509Certificate"); own && from_base64(own.text()) != certificate) {
            return {"S06", "No coinciden certificado de sobre y comprobantes", "CFE " + cfe.text("Nro")};
        }
    }
    // The sender's own number can't tell envelopes apart: it repeats between series, and between days.
    for (const auto& held : envelopes_) {
        // Only accepted envelopes count, so a rejected one can be sent again unchanged.
        if (held.state == "AS" && held.sender_id == envelope.sender_id && held.text == envelope.text) {
            return {"S08", "Sobre enviado ya existe en los registros de DGI",
                    fmt::format("Sobre {}", held.receipt)};
        }
    }
    // Comes last, so an envelope that fails by itself doesn't use up a requested rejection.
    return take_one(rulings_.envelopes_to_reject) ? Motive{"S04", invalid_envelope, on_request} : Motive{};
}

Motive TaxOffice::judge_cfe(const Cfe& cfe, Element element, const std::string& taxpayer,
                            const std::vector<SchemaError>& errors) const {
    if (const auto problem = signature_problem(element); !problem.empty()) {
        return {"E04", "Firma electrónica no es válida", problem};
    }
    for (const auto& error : errors) {
        if (element.contains(error.element)) {
            return {"E05", "No cumple validaciones de Formato comprobantes", error.message};
        }
    }
    // Only an accepted copy blocks the id; after a rejection the same number can be sent again.
    for (const auto& earlier : on_record(cfe.id, taxpayer)) {
        if (earlier.cfe.state == "AE") {
            return {"E02", "Tipo y Nº de CFE ya existe en los registros",
                    fmt::format("Sobre {}", earlier.envelope.receipt)};
        }
    }
    return rulings_.cfes_to_reject.contains(cfe.id) ? cfe_rejected_on_request() : Motive{};
}

std::string TaxOffice::envelope_state(const Call& call) {
    const Document query(call.data.text("xmlData"));
    if (!query.root().is(dgi_namespace, "ConsultaCFE")) {
        throw Refusal("the data is not a ConsultaCFE");
    }
    const auto found =
        std::ranges::find(envelopes_, to_number(query.root().text("IdReceptor")), &Envelope::receipt);
    // An unknown receipt, a rejected envelope and a wrong token all get the same refusal.
    if (found == envelopes_.end() || found->state != "AS" || token_of(*found) != query.root().text("Token")) {
        throw Refusal("no envelope has that IdReceptor and Token");
    }
    // The ready time is cut to whole seconds: a token ready at 10:00:05.7 already works at
    // 10:00:05.0.
    if (call.now < std::chrono::floor<std::chrono::seconds>(found->ready_at)) {
        throw Refusal("the token can't be used before " + iso_time(found->ready_at));
    }
    // The rulings change a copy, so they shape this answer but not the filed states that judge_cfe
    // and cfe_state read.
    FiledEnvelope envelope = *found;
    for (Cfe& cfe : envelope.cfes) {
        if (const auto ruled = rulings_.cfe_answers.find(cfe.id); ruled != rulings_.cfe_answers.end()) {
            cfe.state = ruled->second.by_token;
            cfe.motive = cfe.state == "BE" ? cfe_rejected_on_request() : Motive{};
        }
    }
    return field("xmlData", cfe_acknowledgement(envelope, call.now));
}

// Equal keys of a multimap keep their insertion order, so the oldest arrival comes first. The
// results refer into envelopes_ and must not be kept past the next receive_envelope, which can
// move its items.
std::vector<TaxOffice::Arrival> TaxOffice::arrivals(const CfeId& id) const {
    std::vector<Arrival> found;
    for (auto [place, end] = cfe_places_.equal_range(id); place != end; ++place) {
        const FiledEnvelope& envelope = envelopes_[place->second.first];
        found.push_back({envelope, envelope.cfes[place->second.second]});
    }
    return found;
}

std::vector<TaxOffice::Arrival> TaxOffice::on_record(const CfeId& id, const std::string& taxpayer) const {
    std::vector<Arrival> found;
    // Keeps the order of arrivals, so the last one found is the newest; cfe_state relies on that.
    std::ranges::copy_if(arrivals(id), std::back_inserter(found), [&](const Arrival& arrival) {
        return arrival.envelope.state == "AS" && arrival.envelope.taxpayer == taxpayer;
    });
    return found;
}

std::string TaxOffice::cfe_state(const Call& call) {
    const CfeId id = read_id(call.data);
    const auto found = on_record(id, call.taxpayer);
    if (found.empty()) {
        return field("EstadoCFE", "") + field("Fechahora", "0000-00-00T00:00:00");
    }
    // An accepted arrival outweighs a later rejected one: BE, AE, BE answers AE. With none
    // accepted, the newest decides.
    const auto accepted =
        std::ranges::find_if(found, [](const Arrival& one) { return one.cfe.state == "AE"; });
    const Arrival& deciding = accepted != found.end() ? *accepted : found.back();
    const auto ruled = rulings_.cfe_answers.find(id);
    // A ruling replaces the state but not the time, and has no effect on a CFE that isn't on
    // record.
    return field("EstadoCFE",
                 ruled != rulings_.cfe_answers.end() ? ruled->second.direct : deciding.cfe.state) +
           field("Fechahora", iso_time(deciding.envelope.received_at));
}

std::string TaxOffice::cfe_envelopes(const Call& call) {
    std::string list;
    for (const auto& [envelope, cfe] : on_record(read_id(call.data), call.taxpayer)) {
        list +=
            tag("DatosSobres", field("IdEmisor", envelope.sender_id) + field("IdReceptor", envelope.receipt) +
                                   field("Token", token_of(envelope)));
    }
    return list;
}

std::string TaxOffice::received_cfes(const Call& call) {
    const std::string issuer = call.data.text("RUCEmisor");
    const int type = read_id(call.data).type;
    // The dates are compared as text, which gives the right order only for year-month-day. Ten
    // characters drop the time, so "2024-03-01T00:00:00" becomes "2024-03-01", and both ends of
    // the range are included.
    const std::string from = call.data.text("FechaDesde").substr(0, 10);
    const std::string to = call.data.text("FechaHasta").substr(0, 10);
    std::string list;
    for (const auto& envelope : envelopes_) {
        for (const Cfe& cfe : envelope.cfes) {
            // Selects by issuer, whoever sent the envelope. A CFE without a state came in a
            // rejected envelope.
            if (!cfe.state.empty() && cfe.issuer == issuer && (type == 0 || cfe.id.type == type) &&
                from <= cfe.issue_date && cfe.issue_date <= to) {
                list +=
                    tag("DatosCFE", field("RUCEmisor", issuer) + id_fields(cfe.id) +
                                        field("FechaEmision", cfe.issue_date) + field("Estado", cfe.state));
            }
        }
    }
    return list;
}

std::string TaxOffice::receiver(const Call& call) {
    const std::string ruc = call.data.text("Filtro_eFacDocNro");
    std::optional<Receiver> listed;
    // A ruling wins over the default, and one that holds no receiver hides a RUC that would
    // otherwise be listed.
    if (const auto ruled = rulings_.receivers.find(ruc); ruled != rulings_.receivers.end()) {
        listed = ruled->second;
    } else if (is_ruc(ruc)) {
        listed = {"2013-05-20", ruc + "@example.test"};
    }
    if (!listed) {
        return {};
    }
    return tag("DatosEmisor", field("RUC", ruc) + field("FECHA_INICIO", listed->start_date + "T00:00:00") +
                                  field("MAIL", listed->mail));
}

std::string TaxOffice::receive_report(const Call& call) {
    FiledReport report;
    report.receipt = next_receipt_++;
    report.text = call.data.text("xmlData");
    report.taxpayer = call.taxpayer;
    report.received_at = call.now;

    const Document document(report.text);
    const Element cover = document.root().find("Caratula");
    report.issuer = cover.text("RUCEmisor");
    report.sender_id = to_number(cover.text("IDEmisor"));
    report.date = cover.text("FechaResumen");
    report.sequence = static_cast<int>(to_number(cover.text("SecEnvio")));
    // Decided before the report is filed, so it isn't compared with itself. It is kept apart from
    // the verdict: a report refused for its signature is still listed if its sequence was free.
    report.listed = sequence_is_free(report);
    report.motive = judge_report(report, document);
    report.state = report.motive.code.empty() ? "AR" : "BR";
    reports_.push_back(report);
    return field("xmlData", report_acknowledgement(report));
}

std::vector<SchemaError> TaxOffice::validate(const Document& document, std::string_view schema) const {
    return schemas_ ? document.validate(*schemas_, schema) : std::vector<SchemaError>{};
}

Motive TaxOffice::judge_report(const FiledReport& report, const Document& document) {
    if (const auto problem = root_problem(document, "Reporte"); !problem.empty()) {
        return {"R01", wrong_file_format, problem};
    }
    if (const auto problem = signature_problem(document.root()); !problem.empty()) {
        return {"R03", "Firma o Certificado electrónicos no son válidos", problem};
    }
    if (const auto errors = validate(document, "ReporteDiarioCFE.xsd"); !errors.empty()) {
        return {"R04", invalid_report, errors.front().message};
    }
    if (!report.listed) {
        return {"R05", "La secuencia indicada en el reporte no es correcta",
                fmt::format("Secuencia {}", report.sequence)};
    }
    // A report rejected here stays listed, so report_sends shows it, but its sequence can be used
    // again.
    return take_one(rulings_.reports_to_reject) ? Motive{"R04", invalid_report, on_request} : Motive{};
}

bool TaxOffice::sequence_is_free(const FiledReport& report) const {
    // The sequence must be above each one that the date holds without a rejection; gaps are
    // allowed. With 1 accepted and 2 rejected, 2 and 5 are free but 1 is not. Text without a
    // number reads as 0, which is never free.
    return report.sequence > 0 && std::ranges::none_of(reports_, [&](const FiledReport& held) {
               return is_send_of(held, report.taxpayer) && held.date == report.date &&
                      !held.state.starts_with('B') && held.sequence >= report.sequence;
           });
}

void TaxOffice::seed_report(const std::string& date, const std::string& state, Moment now) {
    int last = 0;
    for (const auto& held : reports_) {
        // Counts rejected sends and those of every taxpayer, so the seeded sequence is new to all:
        // after 1 and 3 it is 4.
        if (held.listed && held.date == date) {
            last = std::max(last, held.sequence);
        }
    }
    // The state is filed as given, without a judgement, and the taxpayer stays empty.
    FiledReport report{{.receipt = next_receipt_++, .date = date, .sequence = last + 1, .state = state}};
    report.received_at = now;
    reports_.push_back(report);
}

std::string TaxOffice::report_sends(const Call& call) {
    const std::string date = call.data.text("FechaResumen");
    // A missing or unreadable sequence becomes 0, which asks for all the sends of the date.
    const long sequence = to_number(call.data.text("Secuencia"));
    std::string list;
    for (const auto& report : reports_) {
        if (!report.listed || !is_send_of(report, call.taxpayer) || report.date != date) {
            continue;
        }
        const std::string send =
            tag("DatosReporte", field("IdReceptor", report.receipt) + field("Secuencia", report.sequence) +
                                    field("Estado", report.state));
        if (sequence == 0) {
            list += send;
        } else if (sequence == report.sequence) {
            list = send;  // a rejected sequence can be used again, and then its newest send counts
        }
    }
    return list;
}

// An unknown receipt and another taxpayer's report both give an empty answer.
std::string TaxOffice::report_answer(const Call& call) {
    const auto found = std::ranges::find(reports_, to_number(call.data.text("IdReceptor")), &Report::receipt);
    return found != reports_.end() && is_send_of(*found, call.taxpayer) ? report_verdict(*found) : "";
}

}  // namespace demonio::standin
