/*
 * Checks what plogin writes at log in and log out, on both databases. Without a company row the
 * seat is the computer's own; with company 7 it belongs to the Windows user, who must be known and
 * choose a workstation.
 */
#include "screens/workstations/session_record.h"

#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;

class SessionRecord : public OnBothDatabases {
protected:
    std::string seats() { return query("SELECT LogiWkSt, WkstUsua FROM LOGIN ORDER BY LogiWkSt"); }
};
TEST_ON_BOTH_DATABASES(SessionRecord);

TEST_P(SessionRecord, AnUnknownComputerIsRegisteredAtItsFirstLogIn) {
    sql(R"(INSERT INTO LOGIN (LogiWkSt, WkstUsua) VALUES ('OTRA', 667);
           INSERT INTO USUARI (UsuaCod, UsuaWNom, UsuaWkSt, UsuaDefSuc) VALUES (667, 'demonio', 'OTRA', 5))");
    plogin(context, nobody);
    // A log out adds no row for a computer that has none.
    EXPECT_EQ(seats(), "OTRA|667");

    plogin(context, 667);
    EXPECT_EQ(seats(), "OTRA|667\nPC01|667");
    EXPECT_EQ(query("SELECT WkStDesc, SucuCod FROM LOGIN WHERE LogiWkSt = 'PC01'"), "DETECTADA POR ORV|1");
    // The user's old workstation OTRA is cleared, and the default branch 5 becomes 1, that of the
    // new row.
    EXPECT_EQ(query("SELECT UsuaWNom, UsuaWkSt, UsuaDefSuc FROM USUARI"), "demonio||1");

    plogin(context, nobody);
    EXPECT_EQ(seats(), "OTRA|667\nPC01|0");
}

TEST_P(SessionRecord, AWindowsUserIsAskedForAWorkstationUntilOneIsStored) {
    sql(R"(INSERT INTO EMPRES (Cod_empres) VALUES (7);
           INSERT INTO LOGIN (LogiWkSt, WkstUsua) VALUES ('CAJA', 0), ('OTRA', 667))");
    plogin(context, 667);
    EXPECT_THAT(person.notices, ElementsAre("Usuario Windows no Encontrado"));
    EXPECT_EQ(seats(), "CAJA|0\nOTRA|667");

    sql("INSERT INTO USUARI (UsuaCod, UsuaWNom) VALUES (4, 'maria')");
    person.notices.clear();
    plogin(context, 667);
    // The seat of 667 on OTRA is given up although no workstation was chosen.
    EXPECT_EQ(seats(), "CAJA|0\nOTRA|0");

    person.chosen_workstation = "CAJA      ";
    plogin(context, 667);
    EXPECT_EQ(seats(), "CAJA|667\nOTRA|0");
    plogin(context, nobody);
    EXPECT_EQ(seats(), "CAJA|0\nOTRA|0");
    // Three calls give two notices: once CAJA is stored, the log out finds it without asking.
    EXPECT_EQ(person.notices, std::vector<std::string>(2, "Debe Seleccionar el nombre de su puesto Windows"));
}

}  // namespace
}  // namespace demonio
