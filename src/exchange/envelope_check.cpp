/*
 * Decides whether a received envelope can be answered at all, and builds the unsigned answers: one
 * for the envelope as a whole and one with a detail for each CFE. A CFE is first matched to a
 * rule, which tells where its sub-document is and whether its totals count; its identification is
 * then copied and its totals and receiver are checked. The builders keep no state and work on
 * copies of the caller's header. Ask `can_be_acknowledged` first, since the builders do not check
 * those limits themselves.
 */
#include "exchange/envelope_check.h"

#include <algorithm>
#include <array>

#include <fmt/core.h>

#include "documents/dgi_types.h"

namespace demonio {
namespace {

// The member pointer lets one code path read whichever sub-document the CFE uses. Where
// `has_totals` is false, the totals are not compared.
struct KindRule {
    CfeSubDocument dgi_CFEDefType::*sub_document;
    bool has_totals;
};

/// The first that has a CFE type counts, and the last when none has.
constexpr std::array<KindRule, 6> kind_rules{{
    {&dgi_CFEDefType::efact, true},
    {&dgi_CFEDefType::eresg, false},
    {&dgi_CFEDefType::erem, false},
    {&dgi_CFEDefType::efact_exp, true},
    {&dgi_CFEDefType::erem_exp, false},
    {&dgi_CFEDefType::etck, true},
}};

// The search stops one short of the end, so a failed search yields the last rule and not an
// iterator past the array. The dereference is therefore valid for a CFE without a type too.
const KindRule& rule_for(const dgi_CFEDefType& cfe) {
    return *std::find_if(kind_rules.begin(), kind_rules.end() - 1, [&cfe](const KindRule& rule) {
        return (cfe.*rule.sub_document).encabezado.iddoc.tipocfe > 0;
    });
}

// Both sums must match exactly. With `mntnetoivatasabasica` 100, `mntivatasabasica` 22, `montonf`
// 3 and the rest 0, `mnttotal` must be 122 and `mntpagar` 125.
bool adds_up(const dgi_Totales& totals) {
    const Decimal net =
        totals.mntnetoivatasabasica + totals.mntnogrv + totals.mntnetoivatasamin + totals.mntexpoyasim;
    const Decimal total = net + totals.mntivatasamin + totals.mntivatasabasica;
    return total == totals.mnttotal && total + totals.mnttotretenido + totals.montonf == totals.mntpagar;
}

/// Empty when the CFE is in order.
std::string objection_to(const dgi_Encabezado& heading, const KindRule& rule, const std::string& own_rut) {
    // The totals are judged before the receiver, so a CFE that fails both is told of its totals
    // alone.
    if (rule.has_totals && !adds_up(heading.totales)) {
        return "Error en Totales del Comprobante";
    }
    return heading.receptor.docrecep.starts_with(own_rut) ? "" : "RUT Receptor no coincide";
}

/// What the schema would refuse of the CFE's identification is left out, as it may be.
dgiACKCFEdefTypeACKCFE_Det identified(int ordinal, const CfeSubDocument& document) {
    const dgi_IdDoc& id = document.encabezado.iddoc;
    // The values go by position and must follow the order of the struct's fields. Each detail
    // starts out accepted, and `check_cfe` overturns that when there is an objection.
    return {ordinal,
            is_cfe_type(id.tipocfe) ? id.tipocfe : 0,
            is_cfe_series(id.serie) ? id.serie : "",
            is_cfe_number(id.nro) ? id.nro : 0,
            is_dgi_date(id.fchemis) ? id.fchemis : "",
            is_dgi_moment(document.tmstfirma) ? document.tmstfirma : "",
            "AE"};
}

dgiACKCFEdefTypeACKCFE_Det check_cfe(const dgi_CFEDefType& cfe, int ordinal, const std::string& own_rut) {
    const KindRule& rule = rule_for(cfe);
    const CfeSubDocument& document = cfe.*rule.sub_document;
    dgiACKCFEdefTypeACKCFE_Det detail = identified(ordinal, document);
    if (const std::string objection = objection_to(document.encabezado, rule, own_rut); !objection.empty()) {
        detail.estado = "BE";
        detail.motivosrechazocfs.push_back(
            {"E05", "No cumple validaciones de Formato comprobantes", objection});
    }
    return detail;
}

}  // namespace

bool can_be_acknowledged(const EnvioCFE_entreEmpresas& envelope) {
    const EnvelopeCaratula& header = envelope.caratula;
    // An announced count of 0 passes here. As the envelope holds at least one CFE,
    // `check_envelope` then rejects it for the mismatch.
    return !envelope.cfe_adendas.empty() && is_dgi_ruc(header.rucemisor) &&
           header.idemisor >= -largest_dgi_id && header.idemisor <= largest_dgi_id && header.cantcfe >= 0 &&
           header.cantcfe <= most_cfes_in_envelope;
}

dgiACKSobredefType check_envelope(const EnvioCFE_entreEmpresas& envelope, const AckCaratula& header,
                                  const std::string& query_token) {
    const int announced = envelope.caratula.cantcfe;
    const auto found = std::ssize(envelope.cfe_adendas);
    dgiACKSobredefType answer{.caratula = {header, announced}};
    if (announced == found) {
        answer.detalle.estado = "AS";
        // The token and the time of receipt are given with an acceptance only; a rejection carries
        // a reason instead.
        answer.detalle.paramconsulta = {query_token, header.fechrecibido};
    } else {
        answer.detalle.estado = "BS";
        answer.detalle.motivosrechazos.push_back(
            {"S05", "No coinciden cantidad CFE de carátula y contenido",
             fmt::format("Caratula: {:4} Contenido: {:4}", announced, found)});
    }
    return answer;
}

dgiACKCFEdefType check_cfes(const EnvioCFE_entreEmpresas& envelope, const AckCaratula& header) {
    dgiACKCFEdefType answer{.caratula = {header}};
    auto& counts = answer.caratula;
    for (const CFE_Empresas& item : envelope.cfe_adendas) {
        // The counter is raised before use, so it numbers the CFEs from 1 and ends as their total.
        // Three CFEs of which the second is rejected get the ordinals 1, 2 and 3, and leave 2
        // accepted, 1 rejected and 3 answered.
        answer.ackcfe_dets.push_back(check_cfe(item.cfe, ++counts.cantensobre, header.rucreceptor));
        ++(answer.ackcfe_dets.back().estado == "AE" ? counts.cantcfeaceptados : counts.cantcferechazados);
    }
    counts.cantresponden = counts.cantcfeaceptados + counts.cantcferechazados;
    return answer;
}

}  // namespace demonio
