// What one company answers to the envelope of another. Dates and times are ISO texts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "documents/xml_writer.h"

namespace demonio {

/// What the headers of both acknowledgements have in common.
struct AckCaratula {
    std::string rucreceptor;
    std::string rucemisor;
    std::int64_t idrespuesta = 0;
    std::string nomarch;
    std::string fechrecibido;
    std::int64_t idemisor = 0;
    std::int64_t idreceptor = 0;
    std::string tmst;
};

struct dgiRechazoSobreType {
    std::string motivo;
    SchemaText glosa;
    std::string detalle;
};

using dgiRechazoCFE_PartesType = dgiRechazoSobreType;

/// The answer to the envelope as a whole.
struct dgiACKSobredefType {
    struct Caratula : AckCaratula {
        int cantidadcfe = 0;
    };
    struct ParamConsulta {
        std::string token;
        std::string fechahora;
    };
    struct Detalle {
        std::string estado;
        std::vector<dgiRechazoSobreType> motivosrechazos;
        ParamConsulta paramconsulta;  // written only when it has a token
    };

    std::string version = "1.0";
    Caratula caratula;
    Detalle detalle;

    [[nodiscard]] std::string toxml() const;
};

struct dgiACKCFEdefTypeACKCFE_Det {
    int nro_ordinal = 0;
    int tipocfe = 0;
    std::string serie;
    std::int64_t nrocfe = 0;
    std::string fechacfe;
    std::string tmstcfe;
    std::string estado;
    std::vector<dgiRechazoCFE_PartesType> motivosrechazocfs;
};

/// The answer to each CFE of an accepted envelope.
struct dgiACKCFEdefType {
    struct Caratula : AckCaratula {
        int cantensobre = 0;
        int cantresponden = 0;
        int cantcfeaceptados = 0;
        int cantcferechazados = 0;
    };

    std::string version = "1.0";
    Caratula caratula;
    std::vector<dgiACKCFEdefTypeACKCFE_Det> ackcfe_dets;

    [[nodiscard]] std::string toxml() const;
};

}  // namespace demonio
