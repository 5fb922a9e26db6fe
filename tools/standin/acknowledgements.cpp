#include "standin/acknowledgements.h"

#include <algorithm>
#include <array>
#include <ctime>

#include <fmt/core.h>

#include "standin/text.h"

namespace demonio::standin {
namespace {

std::string document(std::string_view root, const std::string& content) {
    return fmt::format(R"(<?xml version="1.0" encoding="UTF-8"?><{0} xmlns="{1}" version="1.0">{2})"
                       R"(<Signature xmlns="{3}"></Signature></{0}>)",
                       root, cfe_namespace, content, signature_namespace);
}

// An issuer that is not a RUC is replaced by twelve zeros, so the element keeps its form even when
// the sender's text was unusable.
std::string parties(const std::string& issuer) {
    return field("RUCReceptor", "214844360018") +
           field("RUCEmisor", is_ruc(issuer) ? issuer : "000000000000");
}

// Serves envelopes and reports alike, as both have a receipt, a moment of arrival and a sender's
// number. That number comes from the sender, so it is held between 0 and ten digits; -5 becomes 0.
template <typename Filed>
std::string reception(std::string_view kind, const Filed& filed) {
    return field("NomArch", fmt::format("{}_{}.xml", kind, filed.receipt)) +
           field("FecHRecibido", iso_time(filed.received_at)) +
           field("IDEmisor", std::clamp(filed.sender_id, 0L, 9'999'999'999L)) +
           field("IDReceptor", filed.receipt);
}

std::string envelope_heading(const FiledEnvelope& envelope) {
    return parties(envelope.issuer) + field("IDRespuesta", envelope.receipt) + reception("Sob", envelope);
}

// An empty motive code means that there is nothing to explain, and the state stands alone.
std::string verdict(const std::string& state, std::string_view motive_tag, const Motive& motive) {
    if (motive.code.empty()) {
        return field("Estado", state);
    }
    // The schemas allow 500 characters; the cut must not split one.
    std::size_t size = std::min<std::size_t>(motive.detail.size(), 500);
    // Bytes of the form 10xxxxxx continue a UTF-8 character. If a two-byte "ñ" fills bytes 499 and
    // 500, byte 500 is such a one, so the size drops to 499 and the whole letter is left out. For
    // a shorter text the loop looks at the closing null character and ends at once.
    while ((motive.detail[size] & 0xC0) == 0x80) {
        --size;
    }
    return field("Estado", state) +
           tag(motive_tag, field("Motivo", motive.code) + field("Glosa", motive.gloss) +
                               field("Detalle", motive.detail.substr(0, size)));
}

// Leaves out an element with no value. The numbers arrive as text, so a type or number of 0 counts
// as missing too.
std::string optional_field(std::string_view name, const std::string& value) {
    return value.empty() || value == "0" ? "" : field(name, value);
}

std::string cfe_detail(long ordinal, const Cfe& cfe) {
    return tag("ACKCFE_Det",
               field("Nro_ordinal", ordinal) + optional_field("TipoCFE", std::to_string(cfe.id.type)) +
                   optional_field("Serie", cfe.id.series) +
                   optional_field("NroCFE", std::to_string(cfe.id.number)) +
                   optional_field("FechaCFE", cfe.issue_date) + optional_field("TmstCFE", cfe.signed_at) +
                   verdict(cfe.state, "MotivosRechazoCF", cfe.motive));
}

}  // namespace

// strftime writes the offset as "-0300", and the colon goes in before the last two digits to make
// "-03:00". localtime_r fills a local variable, whereas localtime would share one between threads.
std::string iso_time(Moment moment) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
    std::tm local{};
    localtime_r(&seconds, &local);
    std::array<char, 40> buffer{};
    std::string text(buffer.data(), std::strftime(buffer.data(), buffer.size(), "%FT%T%z", &local));
    return text.insert(text.size() - 2, ":");
}

// The token follows from the receipt alone, so it can be worked out again from a filed envelope
// and need not be stored.
std::string token_of(const Envelope& envelope) {
    return to_base64(fmt::format("token {}", envelope.receipt));
}

std::string envelope_acknowledgement(const FiledEnvelope& envelope) {
    const std::string heading = envelope_heading(envelope) +
                                field("CantidadCFE", std::min<long>(std::ssize(envelope.cfes), 250)) +
                                field("Tmst", iso_time(envelope.received_at));
    std::string detail = verdict(envelope.state, "MotivosRechazo", envelope.motive);
    // A token to ask for the CFEs' states is given just for an envelope in state "AS", together
    // with the moment from which the answer is ready.
    if (envelope.state == "AS") {
        detail += tag("ParamConsulta",
                      field("Token", token_of(envelope)) + field("Fechahora", iso_time(envelope.ready_at)));
    }
    return document("ACKSobre", tag("Caratula", heading) + tag("Detalle", detail));
}

// Every CFE whose state is not "AE" counts as rejected, even one with an empty state: of three
// CFEs with two in "AE", the heading says 2 accepted and 1 rejected. The heading bears `now`, not
// the time of arrival.
std::string cfe_acknowledgement(const FiledEnvelope& envelope, Moment now) {
    const long count = std::ssize(envelope.cfes);
    const long accepted = std::ranges::count(envelope.cfes, "AE", &Cfe::state);
    std::string content =
        tag("Caratula", envelope_heading(envelope) + field("CantenSobre", count) +
                            field("CantResponden", count) + field("CantCFEAceptados", accepted) +
                            field("CantCFERechazados", count - accepted) + field("Tmst", iso_time(now)));
    for (long i = 0; i < count; ++i) {
        // Ordinals count from 1, in the order in which the envelope holds the CFEs.
        content += cfe_detail(i + 1, envelope.cfes[i]);
    }
    return document("ACKCFE", content);
}

std::string report_verdict(const FiledReport& report) {
    return tag("Caratula", parties(report.issuer) + reception("Rep", report) +
                               field("Tmst", iso_time(report.received_at))) +
           tag("Detalle", verdict(report.state, "MotivosRechazo", report.motive));
}

std::string report_acknowledgement(const FiledReport& report) {
    return document("ACKRepDiario", report_verdict(report));
}

}  // namespace demonio::standin
