/*
 * Checks that the screen header takes user, workstation, branch and title from the tables, and
 * that the caller's value stays wherever no row is found.
 */
#include "screens/screen_header.h"

#include <fmt/core.h>

#include "base/text.h"
#include "support/workplace.h"

namespace demonio {
namespace {

TEST(ScreenHeader, FollowsTheIdentityModeAndKeepsWhatIsNotFound) {
    Workplace place;
    const auto header = [&place] {
        const ScreenHeader found = puspusu(place.context, {4, "nadie", "ninguno", 2, "ninguna", "nada"});
        return fmt::format("{}|{}|{}|{}|{}|{}", found.UsuaCod, trim(found.UsuaNom), trim(found.workstation),
                           found.SucuCod, trim(found.SucuNom), trim(found.title));
    };
    // With no rows yet, only the workstation differs from what the caller passed.
    EXPECT_EQ(header(), "4|nadie|PC01|2|ninguna|nada");

    place.sql(R"(INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (0, 'EMPRESA');
                 INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'CENTRO'), (2, 'CORDÓN'), (3, 'PRADO');
                 INSERT INTO USUARI (UsuaCod, UsuaNom) VALUES (667, 'DEMONIO');
                 INSERT INTO LOGIN (LogiWkSt, WkstUsua, SucuCod) VALUES ('PC01', 667, 1))");
    EXPECT_EQ(header(), "667|DEMONIO|PC01|1|CENTRO|EMPRESA");

    place.sql("INSERT INTO EMPRES (Cod_empres, Des_empres) VALUES (7, 'MODO'), (-1, 'ANTERIOR')");
    // With company 0 alone, PC01's login row chose user and branch. Now that row no longer counts:
    // the caller's branch 2 gets its name, and the title is that of -1, the lowest code.
    EXPECT_EQ(header(), "4|nadie|ninguno|2|CORDÓN|ANTERIOR");

    place.sql(R"(INSERT INTO USUARI (UsuaCod, UsuaNom, UsuaWNom, UsuaWkSt, UsuaDefSuc)
                 VALUES (9, 'MARÍA', 'maria', 'MOSTRADOR-NORTE', 3))");
    // The stored workstation is cut to ten characters.
    EXPECT_EQ(header(), "9|MARÍA|MOSTRADOR-|3|PRADO|ANTERIOR");
}

}  // namespace
}  // namespace demonio
