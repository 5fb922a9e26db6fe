#include "screens/export_formats.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include "base/text.h"
#include "support/temp_folder.h"

namespace demonio {
namespace {

using testing::HasSubstr;

const ExportTable branches{{{"Código", true, 4}, {"Descripción larga", false, 10}, {"Descripción", true, 6}},
                           {{"   1", "Peñarol ÁÉÍÓÚ ü   ", "-12.25"},
                            {"214365870019", "=1+1", "3"},
                            {"3", "007", "0.5"},
                            {"4", "", "7"}}};

/// The cells as Gnumeric reads them, a line for each row. It would add any complaint about the file.
std::string read_back(const ExportTable& table, const std::string& code) {
    const TempFolder folder;
    const auto file =
        folder.put("list." + to_lower(code == "XL5" ? "XLS" : code), export_bytes(table, code).value());
    return run_command(
               "LC_ALL=C.UTF-8 GSETTINGS_BACKEND=memory ssconvert -T Gnumeric_stf:stf_assistant "
               "-O 'separator=| format=raw quoting-mode=never eol=unix' " +
               file.string() + " fd://1")
        .output;
}

class ReadBack : public testing::TestWithParam<std::string> {};

TEST_P(ReadBack, KeepsRowsAccentsAndNumbersAndRunsNoFormula) {
    const std::string titles =
        GetParam() == "DBF" ? "CODIGO|DESCRIPCIO|DESCRIPCI2\n" : "Código|Descripción larga|Descripción\n";
    EXPECT_EQ(read_back(branches, GetParam()),
              titles + "1|Peñarol ÁÉÍÓÚ ü|-12.25\n214365870019|=1+1|3\n3|007|0.5\n4||7\n");
}

TEST_P(ReadBack, KeepsAsTextWhatANumberWouldChange) {
    const ExportTable table{{{"A", true, 1}, {"B", true, 1}},
                            {{"12345678901234567891", "12 kg"}, {"5", "=2"}}};
    EXPECT_EQ(read_back(table, GetParam()), "A|B\n12345678901234567891|12 kg\n5|=2\n");
}

TEST_P(ReadBack, HoldsAFullList) {
    // Wide enough, in a compound file, for an allocation table whose index takes more than one sector.
    const std::size_t texts = GetParam() == "XL5" ? 7 : 1;
    ExportTable table{{{"N", true, 5}}, {}};
    std::string expected = "N";
    std::string cells;
    for (std::size_t column = 0; column < texts; ++column) {
        table.columns.push_back({fmt::format("T{}", column), false, 30});
        expected += '|' + table.columns.back().title;
        cells += '|' + std::string(239, 'x');
    }
    for (int row = 1; row <= 10'000; ++row) {
        table.rows.emplace_back(texts + 1, std::string(239, 'x')).front() = std::to_string(row);
        expected += fmt::format("\n{}{}", row, cells);
    }
    const std::string read = read_back(table, GetParam());
    EXPECT_TRUE(read == expected + '\n') << read.substr(0, 500);
}

INSTANTIATE_TEST_SUITE_P(Export, ReadBack, testing::Values("XLS", "XL5", "WK1", "WKS", "DBF"),
                         [](const auto& format) { return format.param; });

TEST(Export, EachSpreadsheetBeginsAsItsVersionDoes) {
    using namespace std::string_literals;
    for (const auto& [code, signature] : {std::pair{"XLS", "\x09\x04\x06\0"s},
                                          {"XL5", "\xD0\xCF\x11\xE0"s},
                                          {"WK1", "\0\0\2\0\6\4"s},
                                          {"WKS", "\0\0\2\0\4\4"s}}) {
        EXPECT_THAT(export_bytes(branches, code).value(), testing::StartsWith(signature)) << code;
    }
}

TEST(Export, TextFormatsKeepEachCellInItsPlace) {
    const ExportTable table{{{"Nº", true, 3}, {"Nombre", false, 4}},
                            {{"1", "Año\t\"€\""}, {"22", "=A1"}, {"3", "{\\}😀"}, {"4"}}};

    EXPECT_EQ(export_bytes(table, "TXT"),
              "\uFEFFNº\tNombre\r\n1\t\"Año\t\"\"€\"\"\"\r\n22\t'=A1\r\n3\t{\\}😀\r\n4\t\r\n");
    EXPECT_EQ(export_bytes(table, "DAT"),
              "  1A\xF1o \"\x80\"\r\n 22=A1    \r\n  3{\\}?   \r\n  4       \r\n");

    const std::string rtf = export_bytes(table, "RTF").value();
    EXPECT_THAT(rtf, testing::StartsWith(R"({\rtf1)"));
    EXPECT_THAT(rtf, HasSubstr(R"(\qr{\b1 N\u186?}\cell)"));
    EXPECT_THAT(rtf, HasSubstr(R"(\ql{\b0 \{\\\}\u-10179?\u-8704?}\cell\row)"));
}

TEST(Export, GivesNothingRatherThanACutFile) {
    const ExportTable long_text{{{"A", false, 1}}, {{std::string(256, 'x')}}};
    const ExportTable many_columns{std::vector<ExportColumn>(257), {}};
    const ExportTable many_rows{{{"A", false, 1}}, std::vector<std::vector<std::string>>(16'384)};
    for (const char* code : {"XLS", "XL5", "WK1", "WKS", "DBF"}) {
        EXPECT_FALSE(export_bytes(long_text, code)) << code;
        EXPECT_FALSE(export_bytes(many_columns, code)) << code;
    }
    EXPECT_FALSE(export_bytes(many_rows, "XLS"));
    EXPECT_FALSE(export_bytes({{{"A", false, 1}}, {{"one", "too many"}}}, "TXT"));
    EXPECT_FALSE(export_bytes(branches, "PDF"));
}

}  // namespace
}  // namespace demonio
