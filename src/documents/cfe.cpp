/*
 * Maps a CFE and its two envelopes to XML and back through one set of elements templates. Each
 * template takes the writer or the reader as xml, and a struct that is const when written and
 * mutable when read, so one list of names and order serves both directions. A call enters through
 * toxml, tostring or fromstring and descends from the root struct to its parts. The CfeKind is
 * picked from sub_documents at the CFE level and handed down to the header, totals and lines,
 * where it decides which elements apply.
 */
#include "documents/cfe.h"

#include <array>

#include "documents/xml_reader.h"
#include "documents/xml_writer.h"
#include "platform/files.h"

namespace demonio {
namespace {

// Ties a kind to its element name and to the member that holds it. The pointer to member lets a
// loop or an index reach the sub-document without a switch.
struct SubDocumentName {
    CfeKind kind;
    const char* element;
    CfeSubDocument dgi_CFEDefType::*member;
};

// Rows must stay in the order of CfeKind, since sub_document uses the enum value as the index:
// erem is 3 and must find the fourth row. The row order is also the order in which the elements of
// a CFE are visited. A new kind needs a row here and a larger array size.
constexpr std::array<SubDocumentName, 6> sub_documents{{
    {CfeKind::etck, "eTck", &dgi_CFEDefType::etck},
    {CfeKind::efact, "eFact", &dgi_CFEDefType::efact},
    {CfeKind::efact_exp, "eFact_Exp", &dgi_CFEDefType::efact_exp},
    {CfeKind::erem, "eRem", &dgi_CFEDefType::erem},
    {CfeKind::erem_exp, "eRem_Exp", &dgi_CFEDefType::erem_exp},
    {CfeKind::eresg, "eResg", &dgi_CFEDefType::eresg},
}};

// True for erem_exp, which carries prices and a total although it is a remito. MntPagar therefore
// needs a further test of its own in the totals.
bool has_prices(CfeKind kind) {
    return kind != CfeKind::erem && kind != CfeKind::eresg;
}

}  // namespace

void elements(auto& xml, Is<dgi_IdDoc> auto& self) {
    xml.element("TipoCFE", self.tipocfe);
    xml.element("Serie", self.serie);
    xml.element("Nro", self.nro);
    xml.element("FchEmis", self.fchemis);
    xml.optional("FmaPago", self.fmapago);
    xml.optional("TipoTraslado", self.tipotraslado);
    xml.optional("ClauVenta", self.clauventa);
    xml.optional("ModVenta", self.modventa);
    xml.optional("ViaTransp", self.viatransp);
    xml.optional("InfoAdicionalDoc", self.infoadicionaldoc, 150);
}

void elements(auto& xml, Is<dgi_Emisor> auto& self) {
    xml.element("RUCEmisor", self.rucemisor);
    xml.element("RznSoc", self.rznsoc, 150);
    xml.optional("Telefono", self.telefono, 20);
    xml.optional("EmiSucursal", self.emisucursal, 20);
    xml.element("CdgDGISucur", self.cdgdgisucur);
    xml.element("DomFiscal", self.domfiscal, 70);
    xml.element("Ciudad", self.ciudad, 30);
    xml.element("Departamento", self.departamento, 30);
}

void elements(auto& xml, Is<dgi_Receptor> auto& self) {
    xml.optional("TipoDocRecep", self.tipodocrecep);
    xml.optional("CodPaisRecep", self.codpaisrecep);
    xml.optional("DocRecep", self.docrecep);
    xml.optional("DocRecepExt", self.docrecepext, 20);
    xml.optional("RznSocRecep", self.rznsocrecep, 150);
    xml.optional("DirRecep", self.dirrecep, 70);
    xml.optional("CiudadRecep", self.ciudadrecep, 30);
    xml.optional("DeptoRecep", self.deptorecep, 30);
    xml.optional("PaisRecep", self.paisrecep, 30);
}

// The flag is true for a withholding inside an item and false for one in the totals, where the
// taxed amount is left out. Tasa does not depend on the flag.
void elements(auto& xml, Is<dgi_RetPerc> auto& self, bool of_a_line) {
    xml.element("CodRet", self.codret);
    xml.optional("Tasa", self.tasa, 3);
    xml.element_if(of_a_line, "MntSujetoaRet", self.mntsujetoaret);
    xml.element("ValRetPerc", self.valretperc);
}

void elements(auto& xml, Is<dgi_Totales> auto& self, CfeKind kind) {
    const bool exported = kind == CfeKind::efact_exp || kind == CfeKind::erem_exp;
    xml.optional("TpoMoneda", self.tpomoneda);
    xml.optional("TpoCambio", self.tpocambio, 3);
    xml.optional("MntNoGrv", self.mntnogrv);
    // Export kinds show this amount even at zero; the other kinds only when there is one.
    xml.element_if(exported || self.mntexpoyasim != 0, "MntExpoyAsim", self.mntexpoyasim);
    xml.optional("MntNetoIvaTasaMin", self.mntnetoivatasamin);
    xml.optional("MntNetoIVATasaBasica", self.mntnetoivatasabasica);
    xml.optional("IVATasaMin", self.ivatasamin, 3);
    xml.optional("IVATasaBasica", self.ivatasabasica, 3);
    // The net amount, not the tax, decides whether the tax appears. A net of 100 with a tax of 0
    // still gives MntIVATasaMin, while a net of 0 drops it whatever the tax holds. The basic rate
    // below follows the same rule.
    xml.element_if(self.mntnetoivatasamin != 0, "MntIVATasaMin", self.mntivatasamin);
    xml.element_if(self.mntnetoivatasabasica != 0, "MntIVATasaBasica", self.mntivatasabasica);
    xml.element_if(has_prices(kind), "MntTotal", self.mnttotal);
    // A resguardo states its withheld total even when it is zero.
    xml.element_if(kind == CfeKind::eresg || self.mnttotretenido != 0, "MntTotRetenido", self.mnttotretenido);
    xml.element("CantLinDet", self.cantlindet);
    xml.element("RetencPercep", self.retencperceps, false);
    xml.optional("MontoNF", self.montonf);
    // Narrower than the test for MntTotal: etck, efact and efact_exp get both elements, erem_exp
    // gets only MntTotal, and erem and eresg get neither.
    xml.element_if(has_prices(kind) && kind != CfeKind::erem_exp, "MntPagar", self.mntpagar);
}

void elements(auto& xml, Is<dgi_Encabezado> auto& self, CfeKind kind) {
    xml.element("IdDoc", self.iddoc);
    xml.element("Emisor", self.emisor);
    xml.optional("Receptor", self.receptor);
    xml.element("Totales", self.totales, kind);
}

// Two tests shape a line. For eresg it has no name, quantity, unit or prices, which leaves mainly
// its withholdings; for erem it names the goods but has no unit price or amount; the other kinds
// have both.
void elements(auto& xml, Is<dgi_Item_Det_Fact> auto& self, CfeKind kind) {
    const bool names_goods = kind != CfeKind::eresg;
    xml.element("NroLinDet", self.nrolindet);
    xml.optional("IndFact", self.indfact);
    xml.element_if(names_goods, "NomItem", self.nomitem, 80);
    xml.element_if(names_goods, "Cantidad", self.cantidad, 3);
    xml.element_if(names_goods, "UniMed", self.unimed, 4);
    xml.element_if(has_prices(kind), "PrecioUnitario", self.preciounitario, 6);
    xml.optional("DescuentoMonto", self.descuentomonto);
    xml.optional("RecargoMnt", self.recargomnt);
    xml.element("RetencPercep", self.retencperceps, true);
    xml.element_if(has_prices(kind), "MontoItem", self.montoitem);
}

void elements(auto& xml, Is<dgi_DRG_Item> auto& self) {
    xml.element("NroLinDR", self.nrolindr);
    xml.element("TpoMovDR", self.tpomovdr);
    xml.element("TpoDR", self.tpodr);
    xml.element("GlosaDR", self.glosadr, 100);
    xml.element("ValorDR", self.valordr);
    xml.element("IndFactDR", self.indfactdr);
}

void elements(auto& xml, Is<dgi_Referencia> auto& self) {
    xml.element("NroLinRef", self.nrolinref);
    xml.optional("IndGlobal", self.indglobal);
    xml.optional("TpoDocRef", self.tpodocref);
    xml.optional("Serie", self.serie);
    xml.optional("NroCFERef", self.nrocferef);
    xml.optional("RazonRef", self.razonref, 90);
    xml.optional("FechaCFEref", self.fechacferef);
}

void elements(auto& xml, Is<dgi_CAEData> auto& self) {
    xml.element("CAE_ID", self.cae_id);
    xml.element("DNro", self.dnro);
    xml.element("HNro", self.hnro);
    xml.element("FecVenc", self.fecvenc);
}

void elements(auto& xml, Is<dgi_Compl_Fiscal_Data> auto& self) {
    xml.element("RUCEmisor", self.rucemisor);
    xml.element("TipoDocMdte", self.tipodocmdte);
    xml.element("Pais", self.pais);
    xml.element("DocMdte", self.docmdte, 20);
    xml.element("NombreMdte", self.nombremdte, 150);
}

// Only the header and the lines vary with the kind, so it is passed to those two alone. The lists
// go through group, which takes the name of the enclosing element and then that of each entry; for
// the references both names are the same.
void elements(auto& xml, Is<CfeSubDocument> auto& self, CfeKind kind) {
    xml.element("TmstFirma", self.tmstfirma);
    xml.element("Encabezado", self.encabezado, kind);
    xml.group("Detalle", "Item", self.detalle, kind);
    xml.group("DscRcgGlobal", "DRG_Item", self.dscrcgglobal);
    xml.group("Referencia", "Referencia", self.referencia);
    xml.element("CAEData", self.caedata);
    xml.group("Compl_Fiscal", "Compl_Fiscal_Data", self.compl_fiscal);
}

void elements(auto& xml, Is<dgi_CFEDefType> auto& self) {
    xml.version(self.version);
    for (const auto& [kind, element, member] : sub_documents) {
        // A tipocfe above 0 marks a sub-document as filled. If only efact has one, eFact is the
        // only element written and the other five members are passed over, whatever else they
        // hold. Applying the member pointer to self keeps its constness, so the same line works
        // for writing and for reading.
        xml.element_if((self.*member).encabezado.iddoc.tipocfe > 0, element, self.*member, kind);
    }
}

// Shared by both envelopes. CantCFE comes from the field and not from the length of the list, so
// whoever adds a CFE must keep it in step.
void elements(auto& xml, Is<EnvelopeCaratula> auto& self) {
    xml.version(self.version);
    xml.element("RutReceptor", self.rutreceptor);
    xml.element("RUCEmisor", self.rucemisor);
    xml.element("Idemisor", self.idemisor);
    xml.element("CantCFE", self.cantcfe);
    xml.element("Fecha", self.fecha);
    xml.element("X509Certificate", self.x509certificate);
}

void elements(auto& xml, Is<dgi_EnvioCFE> auto& self) {
    xml.version(self.version);
    xml.element("Caratula", self.caratula);
    xml.element("CFE", self.cfes);
}

// The adenda stands beside the CFE element and not inside it, so it is absent from what
// dgi_CFEDefType writes by itself.
void elements(auto& xml, Is<CFE_Empresas> auto& self) {
    xml.element("CFE", self.cfe);
    xml.optional("Adenda", self.adenda);
}

void elements(auto& xml, Is<EnvioCFE_entreEmpresas> auto& self) {
    xml.version(self.version);
    xml.element("Caratula", self.caratula);
    xml.element("CFE_Adenda", self.cfe_adendas);
}

// Gives a reference into this object, valid only as long as the object is. Choosing a sub-document
// does not mark it as filled: the caller must still set its tipocfe, or it will not be written. A
// value outside the enum makes `at` throw std::out_of_range.
CfeSubDocument& dgi_CFEDefType::sub_document(CfeKind kind) {
    return this->*sub_documents.at(static_cast<std::size_t>(kind)).member;
}

// The elements templates are defined in this source and not declared in the header, so the calls
// that instantiate them, here and in the methods below, have to stay with them.
std::string dgi_CFEDefType::toxml() const {
    return XmlWriter::file("CFE", *this);
}

std::string dgi_CFEDefType::tostring() const {
    return XmlWriter::fragment("CFE", *this);
}

// The bytes go straight on to fromstring, so a single false covers both an unreadable file and
// refused contents; the caller can't tell them apart.
bool dgi_CFEDefType::fromxml(Files& files, std::string_view path) {
    return fromstring(readstringfromfile(files, path));
}

bool dgi_CFEDefType::fromstring(std::string_view bytes) {
    return XmlReader::read(bytes, "CFE", *this);
}

std::string dgi_EnvioCFE::toxml() const {
    return XmlWriter::file("EnvioCFE", *this);
}

bool dgi_EnvioCFE::fromxml(Files& files, std::string_view path) {
    return fromstring(readstringfromfile(files, path));
}

bool dgi_EnvioCFE::fromstring(std::string_view bytes) {
    return XmlReader::read(bytes, "EnvioCFE", *this);
}

std::string EnvioCFE_entreEmpresas::toxml() const {
    return XmlWriter::file("EnvioCFE_entreEmpresas", *this);
}

bool EnvioCFE_entreEmpresas::fromxml(Files& files, std::string_view path) {
    return fromstring(readstringfromfile(files, path));
}

// The root name must be the one that toxml writes for this type. It differs from that of the DGI
// envelope, whose list holds bare CFE elements instead of CFE_Adenda pairs.
bool EnvioCFE_entreEmpresas::fromstring(std::string_view bytes) {
    return XmlReader::read(bytes, "EnvioCFE_entreEmpresas", *this);
}

}  // namespace demonio
