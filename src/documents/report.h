// The daily report. Members are named after DGI's elements; dates and times are ISO texts, amounts pesos.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/decimal.h"

namespace demonio {

class Files;

/// Whether documents of a CFE type were issued on paper, while the electronic system was down.
[[nodiscard]] constexpr bool is_contingency_type(int dgi_type) {
    return dgi_type >= 200;
}

/// A range of document numbers, used or annulled.
struct RDU_Item {
    std::string serie;
    std::int64_t nrodesde = 0;
    std::int64_t nrohasta = 0;
};

// The amounts of one branch and date: of invoices and tickets, exports, remittances and withholdings.

struct Mnts_FyT_Item {
    std::string fecha;
    int codsuc = 0;
    Decimal totmntnogrv;
    Decimal totmntivatasamin;  // the nets
    Decimal totmntivatasabas;
    Decimal mntivatasamin;  // the taxes
    Decimal mntivatasabas;
    Decimal ivatasamin;  // the percentages
    Decimal ivatasabas;
    Decimal totmnttotal;
};

struct Mnts_FExp_Item {
    std::string fecha;
    int codsuc = 0;
    Decimal totmntexpyasim;
    Decimal totmnttotal;
};

struct Mnts_Rem_Item {
    std::string fecha;
    int codsuc = 0;
};

struct Mnts_Res_Item {
    std::string fecha;
    int codsuc = 0;
    Decimal totmntretenido;
};

/// The summary's CFE type decides which counters are written, and under which name its items are.
template <typename Item>
struct RsmnData {
    std::vector<Item> montos;
    std::int64_t cantdocsutil = 0;
    std::int64_t cantdocsmay_topeui = 0;
    std::int64_t cantdocsanulados = 0;
    std::int64_t cantdocsemi = 0;
    std::int64_t cantcfcemi = 0;
    std::vector<RDU_Item> rngdocsutil;
    std::vector<RDU_Item> rngdocsanulados;
};

/// The documents of one CFE type. It is written only once `tipocomp` is set.
template <typename Item>
struct Summary {
    int tipocomp = 0;
    RsmnData<Item> rsmndata;
};

using Rsmn = Summary<Mnts_FyT_Item>;
using Rsmn_Export = Summary<Mnts_FExp_Item>;
using Rsmn_Rem = Summary<Mnts_Rem_Item>;
using Rsmn_Resg = Summary<Mnts_Res_Item>;

struct ReportCaratula {
    std::string version = "1.0";
    std::string rucemisor;
    std::string fecharesumen;
    int secenvio = 0;
    std::string tmstfirmaenv;
    std::int64_t cantcomprobantes = 0;
};

struct ReporteDefType {
    ReportCaratula caratula;
    Rsmn resm_tck, rt_ncredito, rt_ndebito, rt_cont;
    Rsmn rt_ctaaj, rt_ncred_ctaaj, rt_ndeb_ctaaj, rt_a_cont;
    Rsmn rsmn_fac, rf_ncredito, rf_ndebito, rf_cont;
    Rsmn rf_ctaaj, rf_ncred_ctaaj, rf_ndeb_ctaaj, rf_aj_cont;
    Rsmn_Export rf_exp, rfac_e_ncred, rf_e_ndebito, rf_e_cont;
    Rsmn_Rem rsmn_rem, rrem_cont;
    Rsmn_Export rrem_exp, rrem_exp_cont;
    Rsmn_Resg rsmn_resg, rsmn_resg_cont;

    [[nodiscard]] std::string toxml() const;
    [[nodiscard]] bool fromxml(Files& files, std::string_view path);
    [[nodiscard]] bool fromstring(std::string_view bytes);
};

struct SummaryMember {
    int dgi_type;
    const char* element;
    std::variant<Rsmn ReporteDefType::*, Rsmn_Export ReporteDefType::*, Rsmn_Rem ReporteDefType::*,
                 Rsmn_Resg ReporteDefType::*>
        member;
};

/// In the schema's order.
inline constexpr std::array<SummaryMember, 26> summary_members{{
    {101, "Rsmn_Tck", &ReporteDefType::resm_tck},
    {102, "Rsmn_Tck_Nota_Credito", &ReporteDefType::rt_ncredito},
    {103, "Rsmn_Tck_Nota_Debito", &ReporteDefType::rt_ndebito},
    {201, "Rsmn_Tck_Cont", &ReporteDefType::rt_cont},
    {131, "Rsmn_Tck_CtaAj", &ReporteDefType::rt_ctaaj},
    {132, "Rsmn_Tck_Nota_Credito_CtaAj", &ReporteDefType::rt_ncred_ctaaj},
    {133, "Rsmn_Tck_Nota_Debito_CtaAj", &ReporteDefType::rt_ndeb_ctaaj},
    {231, "Rsmn_Tck_CtaAj_Cont", &ReporteDefType::rt_a_cont},
    {111, "Rsmn_Fac", &ReporteDefType::rsmn_fac},
    {112, "Rsmn_Fac_Nota_Credito", &ReporteDefType::rf_ncredito},
    {113, "Rsmn_Fac_Nota_Debito", &ReporteDefType::rf_ndebito},
    {211, "Rsmn_Fac_Cont", &ReporteDefType::rf_cont},
    {141, "Rsmn_Fac_CtaAj", &ReporteDefType::rf_ctaaj},
    {142, "Rsmn_Fac_Nota_Credito_CtaAj", &ReporteDefType::rf_ncred_ctaaj},
    {143, "Rsmn_Fac_Nota_Debito_CtaAj", &ReporteDefType::rf_ndeb_ctaaj},
    {241, "Rsmn_Fac_CtaAj_Cont", &ReporteDefType::rf_aj_cont},
    {121, "Rsmn_Fac_Exp", &ReporteDefType::rf_exp},
    {122, "Rsmn_Fac_Exp_Nota_Credito", &ReporteDefType::rfac_e_ncred},
    {123, "Rsmn_Fac_Exp_Nota_Debito", &ReporteDefType::rf_e_ndebito},
    {221, "Rsmn_Fac_Exp_Cont", &ReporteDefType::rf_e_cont},
    {181, "Rsmn_Rem", &ReporteDefType::rsmn_rem},
    {281, "Rsmn_Rem_Cont", &ReporteDefType::rrem_cont},
    {124, "Rsmn_Rem_Exp", &ReporteDefType::rrem_exp},
    {224, "Rsmn_Rem_Exp_Cont", &ReporteDefType::rrem_exp_cont},
    {182, "Rsmn_Resg", &ReporteDefType::rsmn_resg},
    {282, "Rsmn_Resg_Cont", &ReporteDefType::rsmn_resg_cont},
}};

}  // namespace demonio
