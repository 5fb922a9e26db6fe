/*
 * Turns the two acknowledgement structs into XML text. Each toxml hands its struct and root name
 * to XmlWriter, and the elements overloads describe one struct each, descending from the root
 * through the header to the details. The order of the calls inside an overload is the order of the
 * elements in the document, so lines here can't be moved freely.
 */
#include "documents/acknowledgements.h"

#include "documents/xml_writer.h"

namespace demonio {
namespace {

// Leaves out tmst although both headers inherit it: each header puts its own counts first and
// closes with Tmst.
void opening_elements(XmlWriter& xml, const AckCaratula& self) {
    xml.element("RUCReceptor", self.rucreceptor);
    xml.element("RUCEmisor", self.rucemisor);
    xml.element("IDRespuesta", self.idrespuesta);
    xml.element("NomArch", self.nomarch, 40);
    xml.element("FecHRecibido", self.fechrecibido);
    xml.element("IDEmisor", self.idemisor);
    xml.element("IDReceptor", self.idreceptor);
}

}  // namespace

// Also serves the reasons of a single CFE, because dgiRechazoCFE_PartesType is an alias of this
// type.
void elements(XmlWriter& xml, const dgiRechazoSobreType& self) {
    xml.element("Motivo", self.motivo);
    xml.element("Glosa", self.glosa);
    xml.optional("Detalle", self.detalle);
}

void elements(XmlWriter& xml, const dgiACKSobredefType::Caratula& self) {
    opening_elements(xml, self);
    xml.element("CantidadCFE", self.cantidadcfe);
    xml.element("Tmst", self.tmst);
}

void elements(XmlWriter& xml, const dgiACKSobredefType::ParamConsulta& self) {
    xml.element("Token", self.token);
    xml.element("Fechahora", self.fechahora);
}

void elements(XmlWriter& xml, const dgiACKSobredefType::Detalle& self) {
    xml.element("Estado", self.estado);
    xml.element("MotivosRechazo", self.motivosrechazos);
    // The token alone decides: a fechahora set beside an empty token is not written.
    xml.element_if(!self.paramconsulta.token.empty(), "ParamConsulta", self.paramconsulta);
}

void elements(XmlWriter& xml, const dgiACKSobredefType& self) {
    xml.version(self.version);
    xml.element("Caratula", self.caratula);
    xml.element("Detalle", self.detalle);
}

// The counts are written as the caller set them; none is derived from the size of ackcfe_dets, so
// both must be filled to agree.
void elements(XmlWriter& xml, const dgiACKCFEdefType::Caratula& self) {
    opening_elements(xml, self);
    xml.element("CantenSobre", self.cantensobre);
    xml.element("CantResponden", self.cantresponden);
    xml.element("CantCFEAceptados", self.cantcfeaceptados);
    xml.element("CantCFERechazados", self.cantcferechazados);
    xml.element("Tmst", self.tmst);
}

void elements(XmlWriter& xml, const dgiACKCFEdefTypeACKCFE_Det& self) {
    xml.element("Nro_ordinal", self.nro_ordinal);
    xml.optional("TipoCFE", self.tipocfe);
    xml.optional("Serie", self.serie);
    xml.optional("NroCFE", self.nrocfe);
    xml.optional("FechaCFE", self.fechacfe);
    xml.optional("TmstCFE", self.tmstcfe);
    xml.element("Estado", self.estado);
    xml.element("MotivosRechazoCF", self.motivosrechazocfs);
}

void elements(XmlWriter& xml, const dgiACKCFEdefType& self) {
    xml.version(self.version);
    xml.element("Caratula", self.caratula);
    xml.element("ACKCFE_Det", self.ackcfe_dets);
}

std::string dgiACKSobredefType::toxml() const {
    return XmlWriter::file("ACKSobre", *this);
}

std::string dgiACKCFEdefType::toxml() const {
    return XmlWriter::file("ACKCFE", *this);
}

}  // namespace demonio
