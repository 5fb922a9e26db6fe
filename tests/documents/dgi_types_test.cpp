/*
 * Tries the DGI checks with texts and numbers on both sides of their limits, the texts from one
 * table and the numbers in short lists.
 */
#include "documents/dgi_types.h"

#include <gmock/gmock.h>

namespace demonio {
namespace {

TEST(DgiTypes, AdmitWhatTheSchemasAdmitAndNoMore) {
    // Each row carries the function to ask as a pointer, so one table and one loop serve all four
    // text checks.
    struct Case {
        bool (*admits)(std::string_view);
        std::string_view text;
        bool admitted;
    };
    // Many rows differ from an admitted one in a single point: 29 February exists in 2024 but not
    // in 2025, a series may begin with 9 but not with 0, and a zone may reach +14:00 but not
    // +14:30.
    const std::vector<Case> cases{
        {is_dgi_ruc, "211234560019", true},
        {is_dgi_ruc, "21123456001", false},
        {is_dgi_ruc, "21123456001x", false},
        {is_cfe_series, "A", true},
        {is_cfe_series, "ZZ", true},
        {is_cfe_series, "9A", true},
        {is_cfe_series, "", false},
        {is_cfe_series, "a", false},
        {is_cfe_series, "0A", false},
        {is_cfe_series, "A1", false},
        {is_cfe_series, "AAA", false},
        {is_dgi_date, "2024-02-29", true},
        {is_dgi_date, "2025-03-12-03:00", true},
        {is_dgi_date, "2025-02-29", false},
        {is_dgi_date, "2025-3-12", false},
        {is_dgi_date, "2025-03-12T00:00:00", false},
        {is_dgi_date, "2051-01-01", false},
        {is_dgi_moment, "2025-03-12T10:00:00-03:00", true},
        {is_dgi_moment, "2025-03-12T13:00:00.125Z", true},
        {is_dgi_moment, "2011-10-02T00:00:00+14:00", true},
        {is_dgi_moment, "2050-12-30T23:59:59", true},
        {is_dgi_moment, "2011-10-01T12:00:00Z", false},  // its zone could put it before the first instant
        {is_dgi_moment, "2025-03-12", false},
        {is_dgi_moment, "2025-03-12 10:00:00", false},
        {is_dgi_moment, "2025-03-12T24:00:00Z", false},
        {is_dgi_moment, "2025-03-12T10:60:00Z", false},
        {is_dgi_moment, "2025-03-12T10:00:00.Z", false},
        {is_dgi_moment, "2025-03-12T10:00:005Z", false},
        {is_dgi_moment, "2025-03-12T10:00:00+14:30", false},
        {is_dgi_moment, "2025-03-12T10:00:00+:30", false},
        {is_dgi_moment, "-025-03-12T10:00:00Z", false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.admits(test.text), test.admitted) << test.text;
    }
    for (const int type : {101, 124, 153, 182, 224, 282}) {
        EXPECT_TRUE(is_cfe_type(type)) << type;
    }
    // 104, 183 and 204 lie between admitted codes and are still refused, so a plain range from 101
    // to 282 would not do.
    for (const int type : {0, 104, 183, 204, 324}) {
        EXPECT_FALSE(is_cfe_type(type)) << type;
    }
    // Both ends are included: 1 and the seven-digit 9,999,999 pass, and their neighbours 0 and
    // 10,000,000 do not.
    EXPECT_TRUE(is_cfe_number(1) && is_cfe_number(9'999'999));
    EXPECT_FALSE(is_cfe_number(0) || is_cfe_number(10'000'000));
}

}  // namespace
}  // namespace demonio
