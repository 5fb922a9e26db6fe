/*
 * Puts questions to DGI by writing the arguments as filter elements and passing them to `xcall`
 * under the matching action. Values are escaped on the way in, because `xcall` sends query data as
 * markup. The two questions about a firm share one request form and pick a single value from the
 * answer, keeping a blank value apart from a missing answer. The others return the answer element
 * as it comes.
 */
#include "signing/dgi_queries.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "signing/dgi_call.h"

namespace demonio {
namespace {

/// Escaped, because a value can come from a received mail and the company signs the request.
std::string filter(std::string_view name, std::string_view value) {
    // Only the value is escaped, so the name has to be a literal element name.
    return fmt::format("<dgi:{0}>{1}</dgi:{0}>", name, xml_escape(value));
}

// Type 101, series " A " and number 7 give TipoCFE 101, Serie A and Nro 7, in that order.
std::string cfe_filter(int cfe_type, std::string_view series, std::int64_t number) {
    return filter("TipoCFE", std::to_string(cfe_type)) + filter("Serie", trim(series)) +
           filter("Nro", std::to_string(number));
}

/// One value of what DGI lists for a firm; nothing when DGI did not answer.
std::optional<std::string> listed_value(Context& context, std::string_view rut, std::string_view name) {
    const std::string number = trim(rut);
    // Answered without a request, and as a blank value instead of a failure, so a caller does not
    // take it for a question worth repeating.
    if (!starts_with_digit(number)) {
        return "";
    }
    const std::string answer =
        xcall(context, "ruc",
              filter("Filtro_eFacDocNro", number) + filter("Filtro_eFacDenominacion", "") +
                  filter("Filtro_eFacRUCEmisorAudFchHora", "2013-05-20T15:18:58Z"));
    // `xcall` is also empty when no certificate is usable, so nothing may have been sent at all.
    if (answer.empty()) {
        return std::nullopt;
    }
    // The answer is still markup here, so an address with an escaped ampersand becomes plain text
    // only at this step.
    return xml_unescape(value_of(answer, name));
}

}  // namespace

std::optional<Date> xRutFecha(Context& context, std::string_view rut) {
    const auto start = listed_value(context, rut, "FECHA_INICIO");
    // A blank value is converted too and gives the empty date; only a missing answer gives
    // nothing.
    return start ? std::optional(pgetisodate(*start)) : std::nullopt;
}

std::optional<std::string> xRutMail(Context& context, std::string_view rut) {
    return listed_value(context, rut, "MAIL");
}

std::string xStatCFE(Context& context, int cfe_type, std::string_view series, std::int64_t number) {
    return xcall(context, "statcfe", cfe_filter(cfe_type, series, number));
}

std::string xEnviosCFE(Context& context, int cfe_type, std::string_view series, std::int64_t number) {
    return xcall(context, "envios", cfe_filter(cfe_type, series, number));
}

// An empty sequence still sends its element, with nothing in it.
std::string xStatRep(Context& context, std::string_view date, std::string_view sequence) {
    return xcall(
        context, "statrep",
        filter("FechaResumen", trim(date)) + filter("Secuencia", trim(sequence)) + filter("IdEmisor", "0"));
}

std::string xRespRep(Context& context, std::string_view receipt) {
    return xcall(context, "resprep", filter("IdReceptor", receipt));
}

std::string xDiaCFE(Context& context, std::string_view issuer_ruc, int cfe_type, std::string_view from,
                    std::string_view to) {
    // The question is about a type and not one CFE, so the shared filter gets an empty series and
    // the number 0.
    return xcall(context, "diacfe",
                 filter("RUCEmisor", issuer_ruc) + cfe_filter(cfe_type, "", 0) +
                     filter("FechaDesde", trim(from)) + filter("FechaHasta", trim(to)));
}

}  // namespace demonio
