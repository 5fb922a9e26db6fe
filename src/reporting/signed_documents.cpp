#include "reporting/signed_documents.h"

namespace demonio {
namespace {

RateBasis basis_of(const Row& row) {
    return {.DocuTip = row.text("DocuTip"),
            .DocuFchEmi = row.date("DocuFchEmi"),
            .DocuAfcFch = row.date("DocuAfcFch"),
            .CarpFchIni = row.date("CarpFchIni"),
            .DocuMoneda = row.integer("DocuMoneda")};
}

SignedDocument document_of(const Row& row) {
    RateBasis basis = basis_of(row);
    basis.DocuCotiza = row.decimal("DocuCotiza");
    return {.basis = std::move(basis),
            .DocuNro = row.big_integer("DocuNro"),
            .DocuStatDG = static_cast<DgiState>(row.integer("DocuStatDG")),
            .SucuCod = row.integer("SucuCod"),
            .SucuCDGI = row.integer("SucuCDGI"),
            .Ruc_deudor = row.text("Ruc_deudor"),
            .CateTip = row.integer("CateTip"),
            .DocuMerca = row.decimal("DocuMerca"),
            .DocuPorIva = row.decimal("DocuPorIva"),
            .DocuDto1 = row.decimal("DocuDto1"),
            .DocuDto2 = row.decimal("DocuDto2")};
}

DocumentLine line_of(const Row& row) {
    return {.DocuNetoLi = row.decimal("DocuNetoLi"),
            .DLinIndFac = row.integer("DLinIndFac"),
            .Por_iva = row.decimal("Por_iva"),
            .Precio = row.decimal("Precio"),
            .DocuCantid = row.decimal("DocuCantid")};
}

}  // namespace

std::vector<DocumentKey> signed_keys(DataStore& store, Date date) {
    std::vector<DocumentKey> keys;
    store.run(R"(SELECT DocuTip, DocuNro FROM DOCUME {nolock}
                 WHERE DocuFirmaF = ? AND (DocuStatus >= 0 OR DocuStatus = -8)
                 ORDER BY DocuTip, SucuCod, DocuNro)"_sql,
              {date}, OnLock::repeat, [&](const Row& row) {
                  keys.push_back({row.text("DocuTip"), row.big_integer("DocuNro")});
              });
    return keys;
}

std::vector<RateBasis> distinct_rate_bases(DataStore& store, Date date) {
    std::vector<RateBasis> bases;
    store.run(R"(SELECT DISTINCT d.DocuTip, d.DocuMoneda, d.DocuFchEmi, d.DocuAfcFch, f.CarpFchIni
                 FROM DOCUME AS d {nolock}
                 LEFT JOIN FOLDER AS f {nolock} ON f.CarpTipo = d.CarpTipo AND f.CarpNro = d.CarpNro
                 WHERE d.DocuFirmaF = ? AND (d.DocuStatus >= 0 OR d.DocuStatus = -8))"_sql,
              {date}, OnLock::repeat, [&](const Row& row) { bases.push_back(basis_of(row)); });
    return bases;
}

void for_each_signed_document(DataStore& store, Date date,
                              const std::function<void(const SignedDocument&)>& on_document) {
    constexpr Sql documents_with_lines = R"(
        SELECT d.DocuTip, d.DocuNro, l.DocuNroLin, l.DocuNetoLi, l.DLinIndFac, l.Por_iva, l.Precio, l.DocuCantid,
               d.DocuStatDG, d.DocuFchEmi, d.DocuAfcFch, d.SucuCod, d.DocuMoneda, d.DocuCotiza, d.DocuMerca,
               d.DocuPorIva, d.DocuDto1, d.DocuDto2, f.CarpFchIni, c.Ruc_deudor, c.CateTip, s.SucuCDGI
        FROM DOCUME AS d {nolock}
        LEFT JOIN FOLDER AS f {nolock} ON f.CarpTipo = d.CarpTipo AND f.CarpNro = d.CarpNro
        LEFT JOIN DEUDOR AS c {nolock} ON c.Nro_deudor = d.Nro_deudor
        LEFT JOIN SUCU AS s {nolock} ON s.SucuCod = d.SucuCod
        LEFT JOIN DOCULI AS l {nolock} ON l.DocuTip = d.DocuTip AND l.DocuNro = d.DocuNro AND l.DocuNroLin > 0
        WHERE d.DocuFirmaF = ? AND (d.DocuStatus >= 0 OR d.DocuStatus = -8)
        ORDER BY d.DocuTip, d.SucuCod, d.DocuNro, l.DocuNroLin)"_sql;

    std::optional<SignedDocument> document;
    const auto hand_over = [&] {
        if (document) {
            on_document(*document);
        }
    };
    store.run(documents_with_lines, {date}, OnLock::repeat, [&](const Row& row) {
        if (!document || document->key() != DocumentKey{row.text("DocuTip"), row.big_integer("DocuNro")}) {
            hand_over();
            document = document_of(row);
        }
        if (row.integer("DocuNroLin") > 0) {
            document->lines.push_back(line_of(row));
        }
    });
    hand_over();
}

}  // namespace demonio
