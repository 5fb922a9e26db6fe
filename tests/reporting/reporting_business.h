#pragma once

#include <fmt/core.h>

#include "base/document_key.h"
#include "base/xml_text.h"
#include "signing/certificate.h"
#include "signing/dgi_call.h"
#include "support/business.h"

namespace demonio {

using standin::Action;
using standin::Behaviour;

/// The sample company, with e-Tickets that reach DGI without passing through the dispatch and the outbox.
class ReportingBusiness : public Business {
public:
    static constexpr char signed_at[] = "2025-03-11T09:30:00-03:00";

    using Business::Business;

    static DocumentKey ticket(int number) { return {"FCTKE A", number}; }

    /// A row that was signed yesterday.
    void add_ticket(int number, int state, const std::string& DocuXML = "<CFE></CFE>") {
        other.write(R"(INSERT INTO DOCUME (DocuTip, DocuNro, DocuStatDG, DocuXML, DocuFirmaT, DocuFirmaF,
                                           DocuFchEmi, DocuIdResp, DocuMerca, DocuPorIva)
                       VALUES ('FCTKE A', ?, ?, ?, ?, '2025-03-11', '2025-03-11', 7, 100, 22))"_sql,
                    {number, state, DocuXML, signed_at});
        other.commit();
    }

    /// Posts an envelope with the ticket, on which DGI then gives these verdicts. Gives the ConsultaCFE
    /// element.
    std::string deliver(int number, const std::string& by_token, const std::string& direct,
                        std::string_view TmstFirma = signed_at) {
        const std::string envelope = fmt::format(
            R"(<EnvioCFE xmlns="{}" version="1.0"><Caratula version="1.0"><RutReceptor>214844360018</RutReceptor>)"
            "<RUCEmisor>{}</RUCEmisor><Idemisor>{}</Idemisor><CantCFE>1</CantCFE><Fecha>{}</Fecha>"
            R"(<X509Certificate>{}</X509Certificate></Caratula><CFE version="1.0"><eTck><TmstFirma>{}</TmstFirma>)"
            "<Encabezado><IdDoc><TipoCFE>101</TipoCFE><Serie>A</Serie><Nro>{}</Nro></IdDoc></Encabezado>"
            "</eTck></CFE></EnvioCFE>",
            dgi_cfe_namespace, ruc, dgi.envelopes().size() + 1, signed_at, pgetcertemp(context), TmstFirma,
            number);
        const std::string answer = xcall(context, "sobre", envelope);
        EXPECT_EQ(value_of(answer, "Estado"), "AS") << answer;
        dgi.set_cfe_answers({101, "A", number}, by_token, direct);
        return state_query(value_of(answer, "IDRespuesta"), value_of(answer, "Token"));
    }

    /// A column of the ticket's row, as committed.
    std::string stored(int number, std::string_view columns) {
        return query(fmt::format("SELECT {} FROM DOCUME WHERE DocuNro = {}", columns, number));
    }
};

}  // namespace demonio
