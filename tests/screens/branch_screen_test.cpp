#include "screens/branches/branch_screen.h"

#include "maintenance_fixture.h"
#include "screens/branches/branch_logo.h"

namespace demonio {
namespace {

enum : std::size_t { code, name, address, telephone, rut, fotoper, fotopro, efactur, tmov, dgi_code };

class BranchScreen : public MaintenanceTest {
protected:
    explicit BranchScreen(Database database = Database::sqlite) : MaintenanceTest(database) {
        sql(R"(INSERT INTO SUCU (SucuCod, SucuNom, SucuWait, YEmprCod)
               VALUES (5, 'CENTRO', 3, 'AB'), (8, 'CORDÓN', 0, ''), (10, 'PRADO', 0, '');
               INSERT INTO LOGIN (LogiWkSt, WkStFProPa) VALUES ('PC01', '.'))");
    }

    void open(Mode mode, int preset_key = 0) { MaintenanceTest::open(branch_screen(), mode, preset_key); }
    [[nodiscard]] std::string shown() const { return MaintenanceTest::shown(2); }
    std::string stored_codes() { return query("SELECT SucuCod FROM SUCU ORDER BY SucuCod"); }

    void add_picture(const std::string& file) {
        ASSERT_TRUE(files.make_folder("FOTOPRO") && files.write("FOTOPRO\\" + file, "picture"));
    }
};

class SharedBranchScreen : public BranchScreen {
protected:
    SharedBranchScreen() : BranchScreen(Database::postgresql) {}

    void hold(int branch) {
        ASSERT_EQ(other.try_first(branch_screen().statements.lock, {branch}).outcome, Outcome::done);
    }

    /// The one way to a screen that stays open in DLT: branch 0, which it would delete at once, is held.
    void open_to_delete(int branch) {
        sql("INSERT INTO SUCU (SucuCod) VALUES (0)");
        hold(0);
        open(Mode::DLT);
        ASSERT_EQ(notices(), Texts{held});
        screen->type(code, std::to_string(branch));
    }
};

TEST_F(BranchScreen, TheLogoIsTheFirstOfThreeFormatsOrTheFallback) {
    for (const char* file : {"logo0.bmp", "logo05.bmp"}) {
        add_picture(file);
    }
    for (const int branch : {0, 5}) {
        EXPECT_THAT(pbscofs(context, branch), ::testing::FieldsAre(false, ".\\FOTOPRO\\none.bmp"));
    }
    for (const std::string file : {"logo5.gif", "logo5.jpg", "logo5.bmp"}) {
        add_picture(file);
        EXPECT_THAT(pbscofs(context, 5), ::testing::FieldsAre(true, ".\\FOTOPRO\\" + file));
    }
}

TEST_F(SharedBranchScreen, AddsOneBranchAfterAnother) {
    add_picture("logo7.jpg");
    open(Mode::INS);
    EXPECT_EQ(screen->picture(), ".\\FOTOPRO\\none.bmp");
    std::size_t field = code;
    for (const char* text :
         {"7", "peñarol", "av. sayago", "int. 2", "21a", "c:\\p", "c:\\q", "c:\\e", "S", "12"}) {
        fill(field++, text);
    }
    screen->confirm();
    EXPECT_EQ(shown(), "Insertar 0|");
    EXPECT_EQ(screen->picture(), ".\\FOTOPRO\\logo7.jpg");
    screen->confirm();
    EXPECT_EQ(query("SELECT * FROM SUCU WHERE SucuCod IN (0, 7) ORDER BY SucuCod"),
              "0|N||||1753-01-01 00:00:00|0||||||0\n"
              "7|S|PEÑAROL|AV. SAYAGO|int. 2|1753-01-01 00:00:00|0||21a|C:\\P|C:\\Q|c:\\e|12");
    EXPECT_FALSE(screen->closed());
}

TEST_F(BranchScreen, OpenedToInsertItShowsOtherBranchesButNeverChangesThem) {
    open(Mode::INS);
    screen->select("6");
    EXPECT_EQ(shown(), "Insertar 8|CORDÓN");
    screen->browse(Move::next);
    EXPECT_EQ(shown(), "Insertar 10|PRADO");
    screen->remove();
    screen->type(code, "5");
    screen->confirm();
    EXPECT_EQ(notices(), Texts{exists});
    EXPECT_EQ(questions(), Texts{});
    EXPECT_EQ(shown(), "Insertar 5|CENTRO");
    EXPECT_EQ(screen->focus(), code);
}

TEST_F(BranchScreen, OpenedToUpdateItNeedsAnExistingBranchAndClosesAfterTheWrite) {
    open(Mode::UPD);
    fill(code, "6");
    screen->enter(name);
    EXPECT_EQ(notices(), Texts{not_found});
    fill(code, "5");
    fill(name, "norte");
    screen->confirm();
    EXPECT_EQ(query("SELECT SucuNom, SucuCnfTMO, SucuWait, YEmprCod FROM SUCU WHERE SucuCod = 5"),
              "NORTE|N|3|AB");
    EXPECT_TRUE(screen->closed());
}

TEST_F(BranchScreen, APresetKeyNeverGetsAnotherBranchsValues) {
    open(Mode::UPD, 5);
    EXPECT_EQ(screen->focus(), name);
    screen->browse(Move::next);
    screen->select("10");
    screen->confirm();
    EXPECT_EQ(query("SELECT SucuNom FROM SUCU ORDER BY SucuCod"), "CENTRO\nCORDÓN\nPRADO");
    EXPECT_EQ(shown(), "Modificar 5|CENTRO");
}

TEST_F(SharedBranchScreen, EachModeOpensOnItsPresetKeyOrClosesWithAMessage) {
    const struct {
        Mode mode;
        int key;
        std::string shown;
        Texts notices;
    } cases[] = {
        {Mode::INS, 6, "Insertar 6|", {}},           {Mode::INS, 5, "Insertar 5|CENTRO", {exists}},
        {Mode::UPD, 6, "Modificar 6|", {not_found}}, {Mode::UPD, 10, "Modificar 10|", {held}},
        {Mode::DLT, 6, "Eliminar 6|", {not_found}},  {Mode::DLT, 10, "Eliminar 10|", {held, held}},
        {Mode::DSP, 6, "DSP 8|CORDÓN", {}},          {Mode::DSP, 11, "DSP 11|", {}},
    };
    hold(10);
    for (const auto& expected : cases) {
        open(expected.mode, expected.key);
        EXPECT_EQ(shown(), expected.shown);
        EXPECT_EQ(notices(), expected.notices) << expected.shown;
        EXPECT_EQ(screen->closed(), !expected.notices.empty()) << expected.shown;
    }
}

TEST_F(BranchScreen, OpenedToDisplayItBrowsesAndWritesNothing) {
    open(Mode::DSP);
    EXPECT_EQ(shown(), "DSP 5|CENTRO");
    fill(code, "9");
    fill(name, "OTRO");
    EXPECT_EQ(shown(), "DSP 10|PRADO");
    screen->browse(Move::first);
    screen->confirm();
    screen->remove();
    EXPECT_EQ(shown(), "DSP 5|CENTRO");
    EXPECT_EQ(questions(), Texts{});
    sql("DELETE FROM SUCU");  // no lock is held either
}

TEST_F(BranchScreen, OpenedToDeleteItAsksAndCloses) {
    person.answers = {Answer::no, Answer::yes};
    for (const auto& [mode, codes] : {std::pair{Mode::UPD, "5\n8\n10"}, {Mode::DLT, "5\n10"}}) {
        open(Mode::DLT, 8);
        EXPECT_EQ(questions(), Texts{really_delete});
        EXPECT_TRUE(screen->closed());
        EXPECT_EQ(screen->mode(), mode);
        EXPECT_EQ(stored_codes(), codes);
    }
}

TEST_F(BranchScreen, EachProbeRefusesTheDeleteAndTheFirstHitIsNamed) {
    const std::pair<std::string, std::string> from_last_to_first[] = {
        {"DEPOSI (DepoSucu)", " Deposito "},
        {"COSAME (SucuCod)", " Saldo Mensual "},
        {"CDSUC (SucuCod)", " Tipo/Comprobante/Sucursal "},
        {"SPULT (SucuCod)", " Numerador de Pedidos "},
        {"RASISU (SucuCod)", " RasiSuc "},
        {"VTSUC (SucuCod)", " Pref. Sucursal Ventas "},
        {"SISUC (SucuCod)", " Pref. Sucursal Circuito "},
        {"CONPRE (SucuCod)", " Parametro Contabilidad "},
        {"LOGIN (SucuCod)", " Puesto "},
        {"KSESION (SucuCod)", " informix.ksesion "},
        {"PROPOS (SucuCod)", " Promoción de KELDAR "},
        {"LOCALE (Cod_local)", " Locale "},
        {"LINAST (RengSucu)", " LinAsto "},
        {"CAJA (CajaSucuDe)", " Caja "},
        {"CAJA (CajaSucuCr)", " Caja "},
        {"PAGOLI (PagoSucurs)", " PagoLi "},
    };
    for (const auto& [column, label] : from_last_to_first) {
        sql("DELETE FROM CAJA; INSERT INTO " + column + " VALUES (8)");
        open(Mode::DLT, 8);
        EXPECT_EQ(notices(), Texts{"Eliminación no válida, hay información en " + label}) << column;
        EXPECT_EQ(screen->mode(), Mode::UPD);
        store.commit();
    }
    EXPECT_EQ(questions(), Texts{});
}

TEST_F(SharedBranchScreen, TheLockWaitGivesUpAfterThreeTriesOrEndsWithTheLock) {
    open_to_delete(8);
    hold(8);
    person.answers = {Answer::yes, Answer::yes};
    screen->remove();
    EXPECT_EQ(notices(), Texts(3, "SUCU   reservado por otro"));
    EXPECT_EQ(shown(), "Modificar 8|CORDÓN");

    before_message = [this] { other.commit(); };
    screen->remove();
    EXPECT_EQ(notices().size(), 1);
    EXPECT_EQ(stored_codes(), "0\n5\n10");
    EXPECT_TRUE(screen->closed());
}

TEST_F(SharedBranchScreen, ADeleteThatMeetsALockIsNotTakenAsDone) {
    open_to_delete(5);
    screen->enter(name);
    fill(code, "8");  // typed over the key that was checked, so its row is not locked
    hold(8);
    person.answers = {Answer::yes};
    screen->remove();
    EXPECT_EQ(notices(), Texts{held});
    EXPECT_FALSE(screen->closed());
}

TEST_F(SharedBranchScreen, ConfirmDoesNotDeletePastTheProbes) {
    sql("INSERT INTO DEPOSI (DepoSucu) VALUES (8)");
    open_to_delete(8);
    screen->confirm();
    EXPECT_THAT(notices(), ::testing::ElementsAre(::testing::EndsWith(" Deposito ")));
    EXPECT_EQ(stored_codes(), "0\n5\n8\n10");
}

TEST_F(SharedBranchScreen, ACodeInsertedMeanwhileLeavesTheTypedRecordOnShow) {
    open(Mode::INS);
    fill(code, "7");
    fill(name, "MÍA");
    sql("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (7, 'AJENA')");
    screen->confirm();
    EXPECT_EQ(notices(), (Texts{exists, exists}));
    EXPECT_EQ(shown(), "Insertar 7|MÍA");
    EXPECT_EQ(query("SELECT SucuNom FROM SUCU WHERE SucuCod = 7"), "AJENA");
}

}  // namespace
}  // namespace demonio
