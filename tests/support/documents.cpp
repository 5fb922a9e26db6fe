/*
 * Inserts a document and its three lines straight into the tables, with the type code that VDTIPO
 * gives for the DGI type. The sample company must be there first, or the lookup comes back empty
 * and it throws.
 */
#include "support/documents.h"

#include <fmt/core.h>

namespace demonio {

DocumentKey add_document(Workplace& place, int dgi_type, std::int64_t number, std::string_view series) {
    const std::string type_code =
        place.query(fmt::format("SELECT MIN(VDTiTip) FROM VDTIPO WHERE VDocuDGI = {}", dgi_type));
    if (type_code.empty()) {
        throw std::logic_error(fmt::format("VDTIPO has no type {}; is the sample company there?", dgi_type));
    }
    const DocumentKey key{type_code + std::string(series), number};
    // The tens digit tells tickets from the rest: 101 gives 0 and 131 gives 3, both tickets, while
    // 111 gives 1 and needs the firm, inserted only once.
    const int tens = dgi_type % 100 / 10;
    const bool ticket = tens == 0 || tens == 3;
    if (!ticket) {
        place.sql(fmt::format(R"(INSERT INTO DEUDOR (Nro_deudor, Nom_deudor, Ruc_deudor, CateTip)
                                 VALUES ({}, 'FERRETERÍA EL ÑANDÚ S.A.', '{}', 1) ON CONFLICT DO NOTHING)",
                              firm_debtor, firm_ruc));
    }
    place.sql(fmt::format(R"(
        INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, Nro_deudor) VALUES ('{0}', {1}, '{2}', {3});
        INSERT INTO DOCULI (DocuTip, DocuNro, DocuNroLin, DocuCantid, Precio, DocuNetoLi, Por_iva)
        VALUES ('{0}', {1}, 1, 2, 50, 100, 22), ('{0}', {1}, 2, 1, 50, 50, 10), ('{0}', {1}, 3, 4, 5, 20, 0))",
                          key.DocuTip, number, pdgidate(place.clock.today()), ticket ? 0 : firm_debtor));
    return key;
}

}  // namespace demonio
