/*
 * Builds one stored document into an unsigned CFE, or gives an error code and a warning to the
 * operator. The source row and its lines are read first, then the CAE, whose type picks the
 * sub-document and decides which sections and checks apply. One helper fills each section and
 * throws CfeRefusal at the first fact that fails, so nothing half built leaves `pcargacfe`. The
 * items come from fill_detail once the header stands, and the reference is settled after them
 * because it can depend on what they hold.
 */
#include "daemon/cfe_builder.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/identity_card.h"
#include "base/text.h"
#include "daemon/cfe_detail.h"
#include "documents/xml_writer.h"
#include "refdata/cae.h"
#include "refdata/cfe_type.h"
#include "refdata/company.h"
#include "refdata/currencies.h"
#include "refdata/payment_terms.h"
#include "refdata/rate_basis.h"
#include "refdata/vat.h"

namespace demonio {
namespace {

bool is_export(CfeKind kind) {
    return kind == CfeKind::efact_exp || kind == CfeKind::erem_exp;
}

bool is_remito(CfeKind kind) {
    return kind == CfeKind::erem || kind == CfeKind::erem_exp;
}

// Both length limits are inclusive, so an empty text fails wherever `shortest` is at least 1.
// Accented letters fail a test for 'A' to 'Z'.
bool consists_of(std::string_view text, char low, char high, std::size_t shortest, std::size_t longest) {
    return text.size() >= shortest && text.size() <= longest &&
           std::ranges::all_of(text, [=](char character) { return low <= character && character <= high; });
}

bool is_ruc(std::string_view text) {
    return consists_of(text, '0', '9', 12, 12);
}

// Accepts one or two capitals, or a digit from 1 to 9 and one capital: "A", "AB" and "1A" pass,
// while "0A", "12" and "1" do not. The leading digit is cut off only when the text has two
// characters, so what is left still has one to test.
bool is_series(std::string_view text) {
    const bool digit_first = text.size() == 2 && text[0] >= '1' && text[0] <= '9';
    return consists_of(text.substr(digit_first ? 1 : 0), 'A', 'Z', 1, 2);
}

bool is_cfe_number(std::int64_t number) {
    return number >= 1 && number <= 9'999'999;
}

bool is_cfe_date(Date date) {
    return date >= Date(2011, 10, 1) && date <= Date(2050, 12, 31);
}

// Hands the code back so that a caller can check and assign it in one expression. `what` is the
// name that the operator reads in the refusal.
int required_code(int code, std::initializer_list<int> allowed, std::string_view what) {
    require_fact(std::ranges::count(allowed, code) > 0, what);
    return code;
}

// Call this before using anything else in the result of a lookup, so that a cancellation is
// reported as one and not as missing data.
void refuse_if_cut_short(bool cut_short) {
    if (cut_short) {
        throw CfeRefusal(CfeError::cancelled, "cancelado por el operador");
    }
}

/// A person's or a firm's identity document.
struct Identity {
    // The values go into the CFE as the document type code, so they cannot be renumbered.
    enum Type { ruc = 2, identity_card = 3, other = 4 };
    Type type;
    std::string country;
    std::string number;
};

// Tries the RUC first, then the identity card, and takes the rest as `other`. Twelve digits with
// country "UY" are a RUC; the same digits with another country are `other`. The first two types
// carry bare digits, without blanks, dots or hyphens, but `other` keeps the document as it was
// stored.
Identity identity_of(const std::string& document, const std::string& country) {
    require_fact(consists_of(country, 'A', 'Z', 2, 2) || country == "99", "código de país");
    std::string digits = document;
    std::erase_if(digits, [](char character) { return contains(" .-", {&character, 1}); });
    if (country == "UY" && is_ruc(digits)) {
        return {Identity::ruc, country, digits};
    }
    // The last digit is the check digit, worked out from those before it. A number that fails the
    // check is not refused here: it falls through to `other`.
    if (country == "UY" && consists_of(digits, '0', '9', 7, 8) &&
        pchdced(digits.substr(0, digits.size() - 1)) == digits.back() - '0') {
        return {Identity::identity_card, country, digits};
    }
    return {Identity::other, country, document};
}

dgi_IdDoc identification(Context& context, const CfeSource& source, int dgi_type, CfeKind kind) {
    const Row& row = source.row;
    dgi_IdDoc id{.tipocfe = dgi_type,
                 .serie = trim(source.key.series()),
                 .nro = source.key.DocuNro,
                 .fchemis = pdgidate(row.date("DocuFchEmi")),
                 .infoadicionaldoc = source.key.InfoAdicionalDoc()};
    require_fact(is_series(id.serie), "serie");
    require_fact(is_cfe_date(row.date("DocuFchEmi")), "fecha de emisión");
    // A key that signing alters would never lead DGI's answer back to the row.
    require_fact(signable_value(id.infoadicionaldoc) == id.infoadicionaldoc, "código del tipo de documento");
    // A remito states its kind of transfer, a resguardo neither that nor a payment form, and the
    // rest a payment form. The export block below stands apart from this choice because an export
    // remito needs both.
    if (is_remito(kind)) {
        id.tipotraslado = required_code(row.integer("TipoTraslado"), {1, 2}, "tipo de traslado");
    } else if (kind != CfeKind::eresg) {
        const PaymentTerms terms = pgetforma(context, source.key);
        refuse_if_cut_short(terms.cut_short);
        id.fmapago = static_cast<int>(terms.form);
    }
    if (is_export(kind)) {
        // The report dates an export by its folder, and one impossible date would void the whole day's.
        const Date opened = row.date("CarpFchIni");
        require_fact(opened.empty() || is_cfe_date(opened), "fecha de inicio de la carpeta");
        // Upper case comes before the test, so "fob" is accepted as "FOB". "N/A" needs its own
        // comparison because of its slash.
        id.clauventa = to_upper(source.text("ClauVenta"));
        require_fact(consists_of(id.clauventa, 'A', 'Z', 1, 3) || id.clauventa == "N/A", "cláusula de venta");
        id.modventa =
            required_code(row.integer("ModVenta"), {1, 2, 3, 4, 80, 90, 91, 99}, "modalidad de venta");
        id.viatransp = required_code(row.integer("ViaTransp"), {1, 2, 3, 8, 9}, "vía de transporte");
    }
    return id;
}

dgi_Emisor issuer(Context& context, const CfeSource& source) {
    // The branch code known to DGI wins when it is positive; otherwise the branch's own number
    // serves. With SucuCDGI 0 and SucuCod 4, the CFE declares 4.
    const int at_dgi = source.row.integer("SucuCDGI");
    dgi_Emisor emisor{.rucemisor = pgetruc(context),
                      .rznsoc = required(trim(signable_value(pgetnemp(context))), "nombre de la empresa"),
                      .telefono = source.text("SucuTel"),
                      .emisucursal = source.text("SucuNom"),
                      .cdgdgisucur = at_dgi > 0 ? at_dgi : source.row.integer("SucuCod"),
                      .domfiscal = required(source.text("DomFiscal"), "domicilio de la sucursal"),
                      .ciudad = required(source.text("Ciudad"), "ciudad de la sucursal"),
                      .departamento = required(source.text("Departamento"), "departamento de la sucursal")};
    require_fact(is_ruc(emisor.rucemisor), "RUC de la empresa");
    // The daily report finds a document by its branch, and one negative code would make all of it invalid.
    require_fact(!source.text("SucuCod").empty() && emisor.cdgdgisucur >= 0 && emisor.cdgdgisucur <= 9999,
                 "número de la sucursal");
    return emisor;
}

dgi_Receptor receiver(const CfeSource& source, CfeKind kind) {
    const std::string document = source.text("Ruc_deudor");
    // An e-ticket without a document goes out with no receiver at all, even if the row has a name
    // or an address.
    if (kind == CfeKind::etck && document.empty()) {
        return {};
    }
    dgi_Receptor receptor{.rznsocrecep = source.text("RznSocRecep"),
                          .dirrecep = source.text("DirRecep"),
                          .ciudadrecep = source.text("CiudadRecep"),
                          .deptorecep = source.text("DeptoRecep"),
                          .paisrecep = source.text("PaisRecep")};
    // Only a document that is present is classified, so the country code is not checked without
    // one. An `other` number has a field of its own; a RUC or an identity card shares the second
    // one.
    if (!document.empty()) {
        const Identity identity = identity_of(document, source.text("CodPaisRecep"));
        receptor.tipodocrecep = identity.type;
        receptor.codpaisrecep = identity.country;
        (identity.type == Identity::other ? receptor.docrecepext : receptor.docrecep) = identity.number;
    }
    // The demands grow with the kind: an e-invoice needs a RUC, a resguardo any document, and each
    // kind but the e-ticket a name, an address and a city. An export may thus lack a document, but
    // not those three.
    require_fact(kind != CfeKind::efact || receptor.tipodocrecep == Identity::ruc, "RUC del receptor");
    require_fact(kind != CfeKind::eresg || !document.empty(), "documento del receptor");
    if (kind != CfeKind::etck) {
        require_fact(!receptor.rznsocrecep.empty(), "nombre del receptor");
        require_fact(!receptor.dirrecep.empty(), "dirección del receptor");
        require_fact(!receptor.ciudadrecep.empty(), "ciudad del receptor");
    }
    return receptor;
}

dgi_Compl_Fiscal_Data principal(const CfeSource& source, const std::string& issuer_ruc) {
    const Identity identity =
        identity_of(required(source.text("DocMdte"), "documento del mandante"), source.text("PaisMdte"));
    // These values are matched by position, so they must follow the order of the fields in
    // dgi_Compl_Fiscal_Data.
    return {issuer_ruc, identity.type, identity.country, identity.number,
            required(source.text("NombreMdte"), "nombre del mandante")};
}

/// Names the affected CFE, by the type that it was signed as. For anything else, such as a paper invoice, DGI
/// takes a global reference.
dgi_Referencia reference(Context& context, const CfeSource& source) {
    const DocumentKey affected{source.row.text("DocuAfcTip"), source.row.big_integer("DocuAfcNro")};
    const std::string series = trim(affected.series());
    // The type is looked up only for an electronic key; 0 stands for no CFE type and leads to the
    // global reference.
    const int dgi_type = affected.electronic() ? dgi_type_of(context, affected) : 0;
    if (cfe_type(dgi_type) && is_series(series) && is_cfe_number(affected.DocuNro)) {
        const Date date = source.row.date("DocuAfcFch");
        // An affected date outside the CFE range is sent as empty; it does not refuse the
        // document.
        return {.nrolinref = 1,
                .tpodocref = dgi_type,
                .serie = series,
                .nrocferef = affected.DocuNro,
                .fechacferef = is_cfe_date(date) ? pdgidate(date) : ""};
    }
    // A numbered document is still named in the reason: type "FAC" and number 1234 give "Ajusta
    // FAC 1234". Without a positive number the general wording is used.
    return {.nrolinref = 1,
            .indglobal = 1,
            .razonref = affected.DocuNro > 0
                            ? fmt::format("Ajusta {} {}", trim(affected.DocuTip), affected.DocuNro)
                            : "Ajusta comprobantes anteriores"};
}

/// A note always adjusts an earlier document; a remito or a resguardo does when one of its items says so.
bool adjusts_another(const CfeSubDocument& cfe, const CfeType& type) {
    if (!is_remito(type.kind) && type.kind != CfeKind::eresg) {
        return type.note;
    }
    // Only fill_detail sets `indfact`, so this needs finished items. On a remito or a resguardo it
    // stays 0 unless the item reduces or adjusts something earlier.
    return std::ranges::any_of(cfe.detalle, [](const dgi_Item_Det_Fact& item) { return item.indfact != 0; });
}

dgi_CAEData authorisation(const Cae& cae) {
    // A number of 0 means that no CAE was found, which has its own error code, so it is told apart
    // before the range is checked.
    if (cae.number == 0) {
        throw CfeRefusal(CfeError::no_cae, "no hay CAE vigente para su serie y número");
    }
    require_fact(is_cfe_number(cae.first) && is_cfe_number(cae.last), "rango del CAE");
    return {cae.number, cae.first, cae.last, pdgidate(cae.expiry)};
}

// The exchange rate and the date of the VAT rates are both drawn from this one basis, which keeps
// them consistent.
RateBasis rate_basis(const CfeSource& source, int dgi_type) {
    return {.DocuTip = source.key.DocuTip,
            .dgi_type = dgi_type,
            .DocuFchEmi = source.row.date("DocuFchEmi"),
            .DocuAfcFch = source.row.date("DocuAfcFch"),
            .CarpFchIni = source.row.date("CarpFchIni"),
            .DocuMoneda = source.row.integer("DocuMoneda"),
            .DocuCotiza = source.row.decimal("DocuCotiza")};
}

dgi_Totales currency(Context& context, const CfeSource& source, const RateBasis& basis) {
    dgi_Totales totals{.tpomoneda = source.text("TpoMoneda")};
    require_fact(consists_of(totals.tpomoneda, 'A', 'Z', 3, 3), "código ISO de la moneda");
    if (basis.DocuMoneda != peso) {
        const auto quotation = [&context](int code, Date date) {
            return pxchange(context, 1, code, peso, date);
        };
        // Rounding comes before both limits, so they judge the figure that is declared: 0.0004
        // becomes 0 and is refused as no rate, and 9999.9996 becomes 10000 and is refused as too
        // high. A document in pesos skips all this and states no rate.
        totals.tpocambio = basis.exchange_rate(quotation).rounded(3);
        if (totals.tpocambio == 0) {
            throw CfeRefusal(CfeError::no_rate, "no hay cotización de su moneda");
        }
        require_fact(totals.tpocambio < 10'000, "cotización");
    }
    return totals;
}

AmountRules amount_rules(Context& context, const CfeSource& source, CfeKind kind, Date vat_date) {
    AmountRules rules{.DocuTip = source.key.DocuTip,
                      .export_type = is_export(kind),
                      .DocuDto1 = source.row.decimal("DocuDto1"),
                      .DocuDto2 = source.row.decimal("DocuDto2")};
    // Exports and remitos do not read the VAT table, so a gap in it cannot stop them. The other
    // kinds need both rates, even if their lines use just one.
    if (!is_export(kind) && !is_remito(kind)) {
        const VatTable vat = pcargar(context, vat_date);
        if (!vat.basic || !vat.minimum) {
            throw CfeRefusal(CfeError::no_rate, "no hay tasas de IVA vigentes");
        }
        rules.basic_percent = vat.basic->IvaPor;
        rules.minimum_percent = vat.minimum->IvaPor;
    }
    return rules;
}

BuiltCfe build(Context& context, const DocumentKey& key) {
    const CfeSource source = read_cfe_source(context, key);
    const Cae cae = pgetcae(context, key);
    refuse_if_cut_short(cae.cut_short);
    const auto type = cfe_type(cae.dgi_type);
    if (!type) {
        throw CfeRefusal(CfeError::unknown_type, fmt::format("tipo de CFE {} desconocido", cae.dgi_type));
    }
    const CfeKind kind = type->kind;
    const RateBasis basis = rate_basis(source, cae.dgi_type);

    BuiltCfe built;
    CfeSubDocument& cfe = built.cfe.sub_document(kind);
    cfe.caedata = authorisation(cae);
    // This assigns the whole header, totals included, so it must precede fill_detail, whose sums
    // it would otherwise wipe out. The initializers run in the order written, so with several bad
    // facts the operator hears of the earliest section's first.
    cfe.encabezado = {.iddoc = identification(context, source, cae.dgi_type, kind),
                      .emisor = issuer(context, source),
                      .receptor = receiver(source, kind),
                      .totales = kind == CfeKind::erem ? dgi_Totales() : currency(context, source, basis)};
    fill_detail(cfe, kind, source, amount_rules(context, source, kind, basis.reference_date()));
    if (adjusts_another(cfe, *type)) {
        cfe.referencia = {reference(context, source)};
    }
    if (type->for_third_party) {
        cfe.compl_fiscal = {principal(source, cfe.encabezado.emisor.rucemisor)};
    }
    // One reading of the clock serves both copies, so the caller's timestamp always equals the one
    // inside the CFE.
    built.timestamp = cfe.tmstfirma = local_timestamp(context.clock);
    return built;
}

}  // namespace

// Only a CfeRefusal becomes a result; any other exception passes through to the caller. The result
// of a refusal is a new object, so no section filled before it survives.
BuiltCfe pcargacfe(Context& context, const DocumentKey& key) {
    try {
        return build(context, key);
    } catch (const CfeRefusal& refusal) {
        context.person.warning(fmt::format("No se puede emitir {}: {}", key.label(), refusal.what()));
        return {.error = refusal.error};
    }
}

}  // namespace demonio
