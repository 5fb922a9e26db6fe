/*
 * Lists the elements of the daily report once for both directions: XmlWriter runs these `elements`
 * over const structs, XmlReader over mutable ones. The walk goes from ReporteDefType through
 * `summary_members` into each summary, whose `tipocomp` is handed down to pick the counters and
 * the item tag. The order of the calls is the order of the output, while reading finds elements by
 * name.
 */
#include "documents/report.h"

#include "documents/xml_reader.h"
#include "documents/xml_writer.h"
#include "platform/files.h"

namespace demonio {
namespace {

// The middle digit gives the family, so a contingency type falls in with its normal one: 101 and
// 201 give 0, 131 and 231 give 3, but 111 gives 1.
bool is_ticket_type(int dgi_type) {
    const int tens = dgi_type / 10 % 10;
    return tens == 0 || tens == 3;
}

const char* item_name(int dgi_type) {
    // Dropping the hundreds lets 124 and 224 share case 24. Reading looks items up under the same
    // name, so items under a tag that doesn't match the type are passed over.
    switch (dgi_type % 100) {
        case 21:
        case 22:
        case 23: return "Mnts_FExp_Item";
        case 24: return "Mnts_Rem_Exp_Item";
        case 81: return "Mnts_Rem_Item";
        case 82: return "Mnts_Res_Item";
        default: return "Mnts_FyT_Item";
    }
}

template <typename Self>
concept IsSummary = Is<Self, Rsmn> || Is<Self, Rsmn_Export> || Is<Self, Rsmn_Rem> || Is<Self, Rsmn_Resg>;

// Takes the item type back out of `montos`, so that one overload serves all four kinds of
// RsmnData.
template <typename Self>
concept IsSummaryData = Is<Self, RsmnData<typename decltype(Self::montos)::value_type>>;

void date_and_branch(auto& xml, auto& item) {
    xml.element("Fecha", item.fecha);
    xml.element("CodSuc", item.codsuc);
}

}  // namespace

void elements(auto& xml, Is<RDU_Item> auto& self) {
    xml.element("Serie", self.serie);
    xml.element("NroDesde", self.nrodesde);
    xml.element("NroHasta", self.nrohasta);
}

void elements(auto& xml, Is<Mnts_FyT_Item> auto& self) {
    date_and_branch(xml, self);
    xml.element("TotMntNoGrv", self.totmntnogrv);
    xml.element("TotMntIVATasaMin", self.totmntivatasamin);
    xml.element("TotMntIVATasaBas", self.totmntivatasabas);
    xml.element("MntIVATasaMin", self.mntivatasamin);
    xml.element("MntIVATasaBas", self.mntivatasabas);
    // A rate of 0 is left out, while the amounts around it are written even at 0.
    xml.optional("IVATasaMin", self.ivatasamin);
    xml.optional("IVATasaBas", self.ivatasabas);
    xml.element("TotMntTotal", self.totmnttotal);
}

void elements(auto& xml, Is<Mnts_FExp_Item> auto& self) {
    date_and_branch(xml, self);
    xml.element("TotMntExpyAsim", self.totmntexpyasim);
    xml.element("TotMntTotal", self.totmnttotal);
}

void elements(auto& xml, Is<Mnts_Rem_Item> auto& self) {
    date_and_branch(xml, self);
}

void elements(auto& xml, Is<Mnts_Res_Item> auto& self) {
    date_and_branch(xml, self);
    xml.element("TotMntRetenido", self.totmntretenido);
}

void elements(auto& xml, IsSummaryData auto& self, int dgi_type) {
    // Matters to writing only, as XmlReader ignores the condition of `element_if`. Type 201, for
    // one, writes CantDocsMay_topeUI and CantCFCEmi but none of the other three counters.
    const bool contingency = is_contingency_type(dgi_type);
    xml.group("Montos", item_name(dgi_type), self.montos);
    xml.element_if(!contingency, "CantDocsUtil", self.cantdocsutil);
    xml.element_if(is_ticket_type(dgi_type), "CantDocsMay_topeUI", self.cantdocsmay_topeui);
    xml.element_if(contingency, "CantCFCEmi", self.cantcfcemi);
    xml.element_if(!contingency, "CantDocsAnulados", self.cantdocsanulados);
    xml.element_if(!contingency, "CantDocsEmi", self.cantdocsemi);
    xml.group("RngDocsUtil", "RDU_Item", self.rngdocsutil);
    xml.group("RngDocsAnulados", "RDA_Item", self.rngdocsanulados);
}

void elements(auto& xml, IsSummary auto& self) {
    xml.element("TipoComp", self.tipocomp);
    // Has to follow TipoComp: in reading, `tipocomp` is filled by the line above, and would
    // otherwise still be 0 here and choose Mnts_FyT_Item for every type.
    xml.element("RsmnData", self.rsmndata, self.tipocomp);
}

void elements(auto& xml, Is<ReportCaratula> auto& self) {
    xml.version(self.version);
    xml.element("RUCEmisor", self.rucemisor);
    xml.element("FechaResumen", self.fecharesumen);
    xml.element("SecEnvio", self.secenvio);
    xml.element("TmstFirmaEnv", self.tmstfirmaenv);
    xml.element("CantComprobantes", self.cantcomprobantes);
}

void elements(auto& xml, Is<ReporteDefType> auto& self) {
    xml.element("Caratula", self.caratula);
    for (const SummaryMember& summary : summary_members) {
        // The variant holds one of four member pointer types, hence the generic lambda. A summary
        // whose `tipocomp` is 0 is not written; in reading, the element's presence decides.
        std::visit(
            [&](auto member) { xml.element_if((self.*member).tipocomp != 0, summary.element, self.*member); },
            summary.member);
    }
}

std::string ReporteDefType::toxml() const {
    return XmlWriter::file("Reporte", *this);
}

bool ReporteDefType::fromxml(Files& files, std::string_view path) {
    return fromstring(readstringfromfile(files, path));
}

bool ReporteDefType::fromstring(std::string_view bytes) {
    return XmlReader::read(bytes, "Reporte", *this);
}

}  // namespace demonio
