/*
 * Sends a query as the "estado" call and picks out of the answer the details that match one CFE by
 * type and number. Putting the query on the status line is a separate step, left to the caller.
 */
#include "reporting/token_query.h"

#include "base/text.h"
#include "base/xml_text.h"
#include "signing/dgi_call.h"

namespace demonio {

std::vector<CfeVerdict> ask_by_token(Context& context, std::string_view query, int dgi_type,
                                     std::int64_t number) {
    const std::string answer = xcall(context, "estado", query);
    std::int64_t details_left = leading_integer(value_of(answer, "CantenSobre"));
    std::vector<CfeVerdict> verdicts;
    for (const std::string& detail : all_tokens(answer, "ACKCFE_Det")) {
        // CantenSobre limits how many details are read, whether they match or not: with 2, the
        // third takes the counter to -1 and ends the loop.
        if (--details_left < 0) {
            break;
        }
        if (leading_integer(value_of(detail, "TipoCFE")) == dgi_type &&
            leading_integer(value_of(detail, "NroCFE")) == number) {
            // Several details can match, and each gives a verdict; choosing among them is up to
            // the caller.
            verdicts.push_back({.Estado = value_of(detail, "Estado"),
                                .TmstCFE = value_of(detail, "TmstCFE"),
                                .MotivosRechazoCF = value_of(detail, "MotivosRechazoCF")});
        }
    }
    return verdicts;
}

void show_query(Operator& person, const DocumentKey& key) {
    person.status("Consultando Estado de Comprobante " + key.label());
}

}  // namespace demonio
