/*
 * Sorts DGI type numbers into kinds of CFE by a table of number ranges, and finds the number that
 * a given document goes by. A number read from signed XML counts only when the table knows it;
 * otherwise the type comes from VDTIPO through `pgete2`. The overload that takes a key reads
 * DocuXML and hands over to the one that takes text, so both follow one rule.
 */
#include "refdata/cfe_type.h"

#include <algorithm>
#include <array>
#include <utility>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/document_types.h"

namespace demonio {
namespace {

/// A document type and its credit and debit notes, which have the next two numbers.
struct Family {
    // Both ends belong to the range; equal ends mean a type without notes in its family.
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
    // For example, 212 becomes 112, which lies in 111 to 113 and differs from 111, so it is a note
    // of kind efact.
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

std::optional<int> signed_type(std::string_view signed_text) {
    const auto type = whole_number(value_of(gettoken(signed_text, "CFE"), "TipoCFE"));
    // The range test comes before the cast, so that a number too large for an int can't be cut
    // down to one that looks like a type.
    if (!type || !std::in_range<int>(*type) || !cfe_type(static_cast<int>(*type))) {
        return std::nullopt;
    }
    return static_cast<int>(*type);
}

int dgi_type_of(Context& context, std::string_view DocuTip, std::string_view DocuXML) {
    const auto signed_as = signed_type(DocuXML);
    return signed_as ? *signed_as : pgete2(context, DocuTip);
}

int dgi_type_of(Context& context, const DocumentKey& key) {
    const auto row =
        context.store.first("SELECT DocuXML FROM DOCUME {nolock} WHERE DocuTip = ? AND DocuNro = ?"_sql,
                            {key.DocuTip, key.DocuNro});
    // A missing row passes as empty text, which holds no CFE and so leads to VDTIPO's type.
    return dgi_type_of(context, key.DocuTip, row ? row->text("DocuXML") : "");
}

bool has_cfe_class(std::string_view DocuTip) {
    constexpr std::array prefixes{"REMI", "NDRE", "FC", "NC", "DC", "ERES", "ERDE"};
    return std::ranges::any_of(prefixes,
                               [DocuTip](const char* prefix) { return DocuTip.starts_with(prefix); });
}

}  // namespace demonio
