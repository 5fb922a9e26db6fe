#include <fmt/core.h>

#include "base/text.h"
#include "screens/branches/branch_list.h"
#include "screens/calculator.h"
#include "screens/export_panel.h"
#include "screens/workstations/workstation_list.h"
#include "support/workplace.h"

namespace demonio {
namespace {

class ListPanelTest : public OnBothDatabases {
protected:
    ListPanel open(const ListDefinition& definition) {
        ListPanel panel(context, definition, [this] { return person.status_line; });
        panel.reload();
        return panel;
    }

    void add_numbered(std::string_view table_and_columns, std::string_view values, int count) {
        sql(fmt::format(
            "INSERT INTO {} WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < {}) "
            "SELECT {} FROM n",
            table_and_columns, count, values));
    }

    static std::string keys(const ListPanel& panel) {
        std::string all;
        for (const ListRow& row : panel.rows()) {
            all += trim_right(row.key) + ",";
        }
        return all;
    }
};
TEST_ON_BOTH_DATABASES(ListPanelTest);

TEST_P(ListPanelTest, TextFiltersArePrefixesThatHoldTogether) {
    sql("INSERT INTO LOGIN (LogiWkSt, WkStDesc) VALUES ('CAJA2', 'Depósito'), ('CAJA1', 'Salón'), ('', "
        "'Nadie'), "
        "('CAJA123456', 'Sala'), ('PC', 'Sala')");
    const std::array<const char*, 3> cases[] = {{"", "", ",CAJA1,CAJA123456,CAJA2,PC,"},
                                                {"CAJA1  ", "", "CAJA1,CAJA123456,"},
                                                {"CAJA123456", "", "CAJA123456,"},
                                                {"CA", "Sal", "CAJA1,CAJA123456,"},
                                                {"%2", "Depó", "CAJA2,"},
                                                {" CA", "", ""},
                                                {"' OR 1=1--", "", ""}};
    ListPanel panel = open(workstation_list);
    for (const auto& [code, name, expected] : cases) {
        panel.type_filter(ListField::key, code);
        panel.type_filter(ListField::description, name);
        panel.reload();
        EXPECT_EQ(keys(panel), expected) << code << "/" << name;
    }
}

TEST_P(ListPanelTest, AnEmptyListGivesTheEmptyKeyAndClearsOnlyItsOwnStatus) {
    EXPECT_EQ(open(workstation_list).current_key(), std::string(10, ' '));
    ListPanel panel = open(branch_list);
    panel.go_to(1);
    panel.go_to_last();
    EXPECT_EQ(panel.current_key(), "0");
    EXPECT_EQ(person.status_line, "No hay registros que cumplan la condición");
    sql("INSERT INTO SUCU (SucuCod) VALUES (0)");
    panel.reload();
    EXPECT_EQ(person.status_line, "");
    person.status("otro");
    panel.reload();
    EXPECT_EQ(person.status_line, "otro");
}

TEST_P(ListPanelTest, LoadsByScreenfulsUnderTheFiltersOfTheLastReload) {
    add_numbered("SUCU (SucuCod, SucuNom)", "i, 'S'", 40);
    ListPanel panel = open(branch_list);
    panel.type_filter(ListField::key, "5");
    EXPECT_FALSE(panel.reload_if_pending());
    panel.leave_filter(ListField::key);
    EXPECT_TRUE(panel.reload_if_pending());
    EXPECT_EQ(keys(panel), "5,6,7,8,9,10,11,12,13,14,15,");

    panel.type_filter(ListField::description, "otra");
    sql("DELETE FROM SUCU WHERE SucuCod = 23");  // where the next block begins
    panel.go_to(1);
    EXPECT_EQ(panel.size(), 22);
    EXPECT_EQ(panel.current_key(), "6");
    panel.go_to_last();
    EXPECT_EQ(panel.size(), 36);
    EXPECT_EQ(panel.current_key(), "40");
}

TEST_P(ListPanelTest, LaterRowsJoinTheOrderAndTheCurrentRowStaysTheSame) {
    add_numbered("SUCU (SucuCod, SucuNom)", "i, 'S'", 13);
    ListPanel panel = open(branch_list);
    panel.sort_by(ListField::key);
    panel.sort_by(ListField::key);
    panel.go_to(1);
    EXPECT_EQ(keys(panel), "13,12,11,10,9,8,7,6,5,4,3,2,1,");
    EXPECT_EQ(panel.current_key(), "10");
    panel.reload();
    EXPECT_EQ(panel.current_key(), "11");
}

TEST_P(ListPanelTest, OnlyARowBeyondTheLimitBringsTheWarningAndOnlyOnce) {
    add_numbered("LOGIN (LogiWkSt)", "'P' || (100000 + i)", 10'000);
    open(workstation_list).go_to_last();
    EXPECT_THAT(person.notices, ::testing::IsEmpty());

    sql("INSERT INTO LOGIN (LogiWkSt) VALUES ('Z')");
    ListPanel panel = open(workstation_list);
    panel.go_to_last();
    panel.go_to(panel.size());
    panel.go_to_last();
    EXPECT_EQ(panel.size(), 10'000);
    EXPECT_EQ(panel.current_key(), "P110000   ");
    EXPECT_THAT(person.notices, ::testing::ElementsAre("Número de lineas excedió el límite de10000"));
}

TEST(ExportPanel, CompletesNamesAndLocksAFormatThatIsPassed) {
    Workplace place;
    const std::array<const char*, 3> names[] = {
        {" lista ", "XL5", "lista.XLS"},     {"lista.xls", "XLS", "lista.xls"},
        {"lista.XLS", "DBF", "lista.DBF"},   {"v1.2", "TXT", "v1.2.TXT"},
        {"a.b\\", "ABC", "a.b/Listado.ABC"}, {"", "DAT", "Listado.DAT"}};
    for (const auto& [typed, format, expected] : names) {
        EXPECT_EQ(xgetfullname(place.files, typed, export_extension(format)), place.folder.path() / expected);
    }
    // The program is given its working folder as ".", and names are shown as a person writes them.
    DiskFiles here(place.folder.path() / ".", place.clock);
    for (const char* typed : {"lista", ".\\lista", "otra\\..\\lista"}) {
        EXPECT_EQ(xgetfullname(here, typed, "XLS"), (place.folder.path() / "lista.XLS").string()) << typed;
    }
    EXPECT_EQ(export_offer("   ").formats.size(), 7);
    EXPECT_FALSE(export_offer("   ").locked);
    EXPECT_EQ(export_offer("RTF").filter_list, "Riched Text Format:RTF");
    EXPECT_EQ(export_offer("ABC").formats.back().code, "ABC");
    EXPECT_TRUE(export_offer("ABC").locked);
}

TEST(Calculator, GivesAResultOnlyWhenItFitsTheBox) {
    const std::pair<std::string_view, std::optional<int>> sums[] = {
        {"", 12},    {"+3*2", 30}, {"1/3*3", 1}, {"2,5", 3},  {"+-2", 10},  {"45\b", 4},
        {"+1C7", 7}, {"/0", {}},   {"/0=8", 8},  {"-13", {}}, {"999,5", {}}};
    for (const auto& [keys, expected] : sums) {
        Calculator calculator(12);
        for (const char key : keys) {
            calculator.press(key);
        }
        EXPECT_EQ(calculator.take(3), expected) << keys;
    }
}

}  // namespace
}  // namespace demonio
