#include "refdata/cfe_type.h"

#include <algorithm>
#include <array>
#include <limits>

namespace demonio {
namespace {

/// A document type and its credit and debit notes, which have the next two numbers.
struct Family {
    int first_type;
    int last_type;
    CfeKind kind;
    bool for_third_party = false;
};

constexpr std::array<Family, 8> families{{
    {101, 103, CfeKind::etck},
    {111, 113, CfeKind::efact},
    {121, 123, CfeKind::efact_exp},
    {124, 124, CfeKind::erem_exp},
    {131, 133, CfeKind::etck, true},
    {141, 143, CfeKind::efact, true},
    {181, 181, CfeKind::erem},
    {182, 182, CfeKind::eresg},
}};

}  // namespace

std::optional<CfeType> cfe_type(int dgi_type) {
    const int ordinary = dgi_type > 200 ? dgi_type - 100 : dgi_type;  // the contingency form is 100 higher
    const auto* const family = std::ranges::find_if(families, [ordinary](const Family& candidate) {
        return candidate.first_type <= ordinary && ordinary <= candidate.last_type;
    });
    if (family == families.end()) {
        return std::nullopt;
    }
    return CfeType{.kind = family->kind,
                   .note = ordinary != family->first_type,
                   .for_third_party = family->for_third_party};
}

std::optional<int> signed_type(std::int64_t DocuIdResp, std::int64_t DocuNro) {
    const std::int64_t type = DocuIdResp / numbers_per_type;
    if (DocuIdResp % numbers_per_type != DocuNro || type > std::numeric_limits<int>::max() ||
        !cfe_type(static_cast<int>(type))) {
        return std::nullopt;
    }
    return static_cast<int>(type);
}

bool has_cfe_class(std::string_view DocuTip) {
    constexpr std::array prefixes{"REMI", "NDRE", "FC", "NC", "DC", "ERES", "ERDE"};
    return std::ranges::any_of(prefixes,
                               [DocuTip](const char* prefix) { return DocuTip.starts_with(prefix); });
}

}  // namespace demonio
