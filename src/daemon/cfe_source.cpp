/*
 * Loads what a CFE needs of one document and holds the checks that refuse it. One query brings the
 * document with its related facts, a second its lines, and both end in a CfeSource. Texts are
 * cleaned on the way out of a row, so that a blank one counts as missing when `required` tests it.
 */
#include "daemon/cfe_source.h"

#include <utility>

#include "base/text.h"
#include "documents/xml_writer.h"

namespace demonio {
namespace {

// The inner join makes a document without its CFE_DOCUMENTO row count as not found. Debtor, branch
// and folder may be absent without losing the row, so whoever uses their columns must check them.
constexpr Sql document_with_facts = R"(
    SELECT d.DocuFchEmi, d.SucuCod, d.DocuMoneda, d.DocuCotiza, d.DocuMerca, d.DocuPorIva, d.DocuDto1,
           d.DocuDto2, d.DocuAfcTip, d.DocuAfcNro, d.DocuAfcFch, d.DocuComent,
           c.Ruc_deudor, s.SucuNom, s.SucuTel, s.SucuCDGI, f.CarpFchIni,
           v.DomFiscal, v.Ciudad, v.Departamento, v.RznSocRecep, v.DirRecep, v.CiudadRecep, v.DeptoRecep,
           v.CodPaisRecep, v.PaisRecep, v.TpoMoneda, v.ClauVenta, v.ModVenta, v.ViaTransp, v.TipoTraslado,
           v.DocMdte, v.NombreMdte, v.PaisMdte, v.NomItem, v.UniMed, v.CodRet
    FROM DOCUME AS d {nolock}
    INNER JOIN CFE_DOCUMENTO AS v {nolock} ON v.DocuTip = d.DocuTip AND v.DocuNro = d.DocuNro
    LEFT JOIN DEUDOR AS c {nolock} ON c.Nro_deudor = d.Nro_deudor
    LEFT JOIN SUCU AS s {nolock} ON s.SucuCod = d.SucuCod
    LEFT JOIN FOLDER AS f {nolock} ON f.CarpTipo = d.CarpTipo AND f.CarpNro = d.CarpNro
    WHERE d.DocuTip = ? AND d.DocuNro = ?)"_sql;

// The order by line number also puts repeated lines side by side, which the check for repeats
// relies on.
constexpr Sql lines_with_facts = R"(
    SELECT l.DocuNroLin, l.DocuNetoLi, l.DLinIndFac, l.Por_iva, l.Precio, l.DocuCantid,
           v.NomItem, v.UniMed, v.CodRet
    FROM DOCULI AS l {nolock}
    LEFT JOIN CFE_LINEA AS v {nolock}
        ON v.DocuTip = l.DocuTip AND v.DocuNro = l.DocuNro AND v.DocuNroLin = l.DocuNroLin
    WHERE l.DocuTip = ? AND l.DocuNro = ? AND l.DocuNroLin > 0
    ORDER BY l.DocuNroLin)"_sql;

std::string clean_text(const Row& row, std::string_view column) {
    // Trimming comes last, so a text of nothing but line breaks ends up empty.
    return trim(strt(signable_value(row.text(column)), "\n", " "));
}

/// `line` with the names that `row` gives it, or else those of its document.
SourceLine named(DocumentLine line, const Row& row, const Row& document) {
    // The fallback works column by column: a line with its own name but no unit takes only the
    // unit from the document.
    const auto fact = [&](std::string_view column) {
        std::string own = clean_text(row, column);
        return own.empty() ? clean_text(document, column) : own;
    };
    return {std::move(line), fact("NomItem"), fact("UniMed"), fact("CodRet")};
}

}  // namespace

std::string CfeSource::text(std::string_view column) const {
    return clean_text(row, column);
}

CfeSource read_cfe_source(Context& context, const DocumentKey& key) {
    auto document = context.store.first(document_with_facts, {key.DocuTip, key.DocuNro});
    if (!document) {
        throw CfeRefusal(CfeError::no_document, "no figura en DOCUME o en CFE_DOCUMENTO");
    }
    CfeSource source{.key = key, .row = std::move(*document)};
    // The query admits only numbers above 0, so the first line never matches this start. Numbers
    // 1, 2, 2 are refused at the third row.
    int last_line = 0;
    for (const Row& row : context.store.rows(lines_with_facts, {key.DocuTip, key.DocuNro})) {
        // A view that repeats a line would have it invoiced twice.
        require_fact(std::exchange(last_line, row.integer("DocuNroLin")) != row.integer("DocuNroLin"),
                     "CFE_LINEA repite una línea");
        source.lines.push_back(named({.DocuNetoLi = row.decimal("DocuNetoLi"),
                                      .DLinIndFac = row.integer("DLinIndFac"),
                                      .Por_iva = row.decimal("Por_iva"),
                                      .Precio = row.decimal("Precio"),
                                      .DocuCantid = row.decimal("DocuCantid")},
                                     row, source.row));
    }
    // Set before the substitute line is added, since afterwards the list is never empty.
    source.has_own_lines = !source.lines.empty();
    if (!source.has_own_lines) {
        const Decimal net = source.row.decimal("DocuMerca");
        // A DocuMerca of 500 becomes one unit at a price of 500, so quantity times price equals
        // the amount.
        source.lines.push_back(named(
            {.DocuNetoLi = net, .Por_iva = source.row.decimal("DocuPorIva"), .Precio = net, .DocuCantid = 1},
            source.row, source.row));
    }
    return source;
}

void require_fact(bool valid, std::string_view what) {
    if (!valid) {
        throw CfeRefusal(CfeError::bad_fact, "dato faltante o inválido: " + std::string(what));
    }
}

// Returns the text so that it can be checked inside an initializer. Only emptiness is tested, so
// blanks must be trimmed beforehand.
std::string required(std::string text, std::string_view what) {
    require_fact(!text.empty(), what);
    return text;
}

}  // namespace demonio
