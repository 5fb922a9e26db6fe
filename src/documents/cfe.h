// One CFE and its envelopes. Members are named after DGI's elements; dates and times are ISO texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/decimal.h"

namespace demonio {

class Files;

/// The six sub-documents of a CFE. They share their structs; the kind decides which elements are written.
enum class CfeKind { etck, efact, efact_exp, erem, erem_exp, eresg };

struct dgi_IdDoc {
    int tipocfe = 0;
    std::string serie;
    std::int64_t nro = 0;
    std::string fchemis;
    int fmapago = 0;
    int tipotraslado = 0;
    std::string clauventa;
    int modventa = 0;
    int viatransp = 0;
    std::string infoadicionaldoc;
};

struct dgi_Emisor {
    std::string rucemisor;
    std::string rznsoc;
    std::string telefono;
    std::string emisucursal;
    int cdgdgisucur = 0;
    std::string domfiscal;
    std::string ciudad;
    std::string departamento;
};

struct dgi_Receptor {
    int tipodocrecep = 0;
    std::string codpaisrecep;
    std::string docrecep;
    std::string docrecepext;
    std::string rznsocrecep;
    std::string dirrecep;
    std::string ciudadrecep;
    std::string deptorecep;
    std::string paisrecep;
};

/// A withholding. In the totals it has only its code and its value.
struct dgi_RetPerc {
    std::string codret;
    Decimal tasa;
    Decimal mntsujetoaret;
    Decimal valretperc;
};

struct dgi_Totales {
    std::string tpomoneda;
    Decimal tpocambio;
    Decimal mntnogrv;
    Decimal mntexpoyasim;
    Decimal mntnetoivatasamin;
    Decimal mntnetoivatasabasica;
    Decimal ivatasamin;
    Decimal ivatasabasica;
    Decimal mntivatasamin;
    Decimal mntivatasabasica;
    Decimal mnttotal;
    Decimal mnttotretenido;
    int cantlindet = 0;
    std::vector<dgi_RetPerc> retencperceps;
    Decimal montonf;
    Decimal mntpagar;
};

struct dgi_Encabezado {
    dgi_IdDoc iddoc;
    dgi_Emisor emisor;
    dgi_Receptor receptor;
    dgi_Totales totales;
};

struct dgi_Item_Det_Fact {
    int nrolindet = 0;
    int indfact = 0;
    std::string nomitem;
    Decimal cantidad;
    std::string unimed;
    Decimal preciounitario;
    Decimal descuentomonto;
    Decimal recargomnt;
    std::vector<dgi_RetPerc> retencperceps;
    Decimal montoitem;
};

/// A discount ("D") or a surcharge ("R") on all the lines of one billing indicator.
struct dgi_DRG_Item {
    int nrolindr = 0;
    std::string tpomovdr;
    int tpodr = 0;
    std::string glosadr;
    Decimal valordr;
    int indfactdr = 0;
};

struct dgi_Referencia {
    int nrolinref = 0;
    int indglobal = 0;
    int tpodocref = 0;
    std::string serie;
    std::int64_t nrocferef = 0;
    std::string razonref;
    std::string fechacferef;
};

struct dgi_CAEData {
    std::int64_t cae_id = 0;
    std::int64_t dnro = 0;
    std::int64_t hnro = 0;
    std::string fecvenc;
};

/// The principal on whose behalf a sale is made.
struct dgi_Compl_Fiscal_Data {
    std::string rucemisor;
    int tipodocmdte = 0;
    std::string pais;
    std::string docmdte;
    std::string nombremdte;
};

struct CfeSubDocument {
    std::string tmstfirma;
    dgi_Encabezado encabezado;
    std::vector<dgi_Item_Det_Fact> detalle;
    std::vector<dgi_DRG_Item> dscrcgglobal;
    std::vector<dgi_Referencia> referencia;
    dgi_CAEData caedata;
    std::vector<dgi_Compl_Fiscal_Data> compl_fiscal;  // one at most
};

/// One sub-document is filled: that whose `tipocfe` is above 0.
///
/// Here and in the envelopes, `fromxml` gives false and changes nothing when the file cannot be read or
/// XmlReader refuses it. Signatures are not read.
struct dgi_CFEDefType {
    std::string version = "1.0";
    CfeSubDocument etck;
    CfeSubDocument efact;
    CfeSubDocument efact_exp;
    CfeSubDocument erem;
    CfeSubDocument erem_exp;
    CfeSubDocument eresg;

    [[nodiscard]] CfeSubDocument& sub_document(CfeKind kind);

    [[nodiscard]] std::string toxml() const;
    /// The CFE element alone, without the XML declaration.
    [[nodiscard]] std::string tostring() const;
    [[nodiscard]] bool fromxml(Files& files, std::string_view path);
    [[nodiscard]] bool fromstring(std::string_view bytes);
};

struct EnvelopeCaratula {
    std::string version = "1.0";
    std::string rutreceptor;
    std::string rucemisor;
    std::int64_t idemisor = 0;
    int cantcfe = 0;
    std::string fecha;
    std::string x509certificate;
};

/// The envelope for DGI.
struct dgi_EnvioCFE {
    std::string version = "1.0";
    EnvelopeCaratula caratula;
    std::vector<dgi_CFEDefType> cfes;

    [[nodiscard]] std::string toxml() const;
    [[nodiscard]] bool fromxml(Files& files, std::string_view path);
    [[nodiscard]] bool fromstring(std::string_view bytes);
};

struct CFE_Empresas {
    dgi_CFEDefType cfe;
    std::string adenda;  // its own text, without that of elements inside it
};

/// The envelope for another company.
struct EnvioCFE_entreEmpresas {
    std::string version = "1.0";
    EnvelopeCaratula caratula;
    std::vector<CFE_Empresas> cfe_adendas;

    [[nodiscard]] std::string toxml() const;
    [[nodiscard]] bool fromxml(Files& files, std::string_view path);
    [[nodiscard]] bool fromstring(std::string_view bytes);
};

}  // namespace demonio
