/*
 * Drives the workstation maintenance screen by typing, browsing, selecting, confirming and
 * deleting, and compares what it shows, tells and asks with the rows in LOGIN. The fixture stores
 * three rows and opens the screen for update, which lands on PC01. Entering another field after
 * the name runs the key check, which loads and locks the row or turns to insert, so a name that is
 * merely typed has loaded nothing yet. The cases on PostgreSQL use a second connection, `other`,
 * to hold a row against the screen.
 */
#include "screens/workstations/workstation_screen.h"

#include "maintenance_fixture.h"

namespace demonio {
namespace {

// Field positions in the order of the screen; they index enter, type, value and focus, so they
// must follow the definition.
enum : std::size_t { name, description, branch, remote };

class WorkstationScreen : public MaintenanceTest {
protected:
    explicit WorkstationScreen(Database database = Database::sqlite) : MaintenanceTest(database) {
        // PC02 goes in before PC01 so that key order differs from insertion order, and PC03 names
        // branch 9, which does not exist.
        sql(R"(INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'Centro'), (2, 'Cordón');
               INSERT INTO LOGIN (LogiWkSt, WkStDesc, SucuCod, WkstRemoto, WkstUsua, WkstDGIPat)
               VALUES ('PC02', 'Caja', 2, 'S', 0, ''), ('PC01', 'Oficina', 1, 'X', 667, 'D:'),
                      ('PC03', 'Depósito', 9, '', 0, ''))");
        open();
    }

    // Hides the base method of the same name. Calling it again replaces the screen with a fresh
    // one that reads the table as it is now.
    void open() { MaintenanceTest::open(workstation_screen(), Mode::UPD, 0); }
    [[nodiscard]] std::string shown() const { return MaintenanceTest::shown(4); }
    std::string stored_names() { return query("SELECT LogiWkSt FROM LOGIN ORDER BY LogiWkSt"); }
};

class SharedWorkstationScreen : public WorkstationScreen {
protected:
    SharedWorkstationScreen() : WorkstationScreen(Database::postgresql) {}

    // The update stays uncommitted, so the row is locked until other.commit(). The assertion
    // returns from this helper only, not from the test that called it.
    void hold(std::string_view workstation) {
        ASSERT_EQ(other.write("UPDATE LOGIN SET WkstUsua = 5 WHERE LogiWkSt = ?"_sql, {workstation},
                              OnLock::report),
                  Outcome::done);
    }
};

TEST_F(SharedWorkstationScreen, BrowsesInKeyOrderAndStopsAtTheEnds) {
    EXPECT_EQ(shown(), "Modificar PC01|Oficina|1|X");
    EXPECT_EQ(screen->referenced_name(), "CENTRO");
    for (const auto& [move, key] : {std::pair{Move::previous, "PC01"},
                                    {Move::next, "PC02"},
                                    {Move::first, "PC01"},
                                    {Move::last, "PC03"},
                                    {Move::next, "PC03"},
                                    {Move::previous, "PC02"}}) {
        // A move past either end stays on the end row: previous on PC01 gives PC01, and next on
        // PC03 gives PC03.
        screen->browse(move);
        EXPECT_EQ(screen->value(name), key);
    }

    fill(name, "PC025");
    screen->enter(description);
    EXPECT_EQ(shown(), "Insertar PC025||0|");
    // PC025 is not stored, but browsing still starts from it: the next key above it is PC03. The
    // untouched insert is left without a question.
    screen->browse(Move::next);
    EXPECT_EQ(shown(), "Modificar PC03|Depósito|9|");
    EXPECT_EQ(screen->referenced_name(), "");
    EXPECT_EQ(notices(), Texts{});
}

TEST_F(WorkstationScreen, AnEmptyTableOpensForInsertAndAConfirmedRecordNeedsItsBranch) {
    sql("DELETE FROM LOGIN");
    open();
    screen->browse(Move::last);
    EXPECT_EQ(shown(), "Insertar ||0|");

    fill(name, "nuevo");
    fill(description, "Mostrador");
    // Branch is still 0, which has no row in SUCU, so nothing is written and the focus moves to
    // the field to correct.
    screen->confirm();
    EXPECT_EQ(notices(), Texts{"No existe \"Sucursal\".."});
    EXPECT_EQ(screen->focus(), branch);
    EXPECT_EQ(stored_names(), "");

    screen->type(branch, "2");
    fill(remote, "S");
    EXPECT_EQ(screen->referenced_name(), "CORDÓN");
    screen->confirm();
    // Columns that the screen does not show are stored as zero or empty. After the insert the
    // screen is blank and back on the name, ready for another record.
    EXPECT_EQ(query("SELECT * FROM LOGIN"), "nuevo|Mostrador|0|2|S||||||0|0|||0|0|0");
    EXPECT_EQ(shown(), "Insertar ||0|");
    EXPECT_EQ(screen->focus(), name);
}

TEST_F(WorkstationScreen, AnUpdateTouchesOnlyWhatTheScreenShows) {
    fill(description, "Gerencia");
    store.commit();  // as a screen opened from this one does
    sql("UPDATE LOGIN SET WkstUsua = 12 WHERE LogiWkSt = 'PC01'");
    screen->confirm();
    // User 12, written after the screen loaded the row, and the path D: both survive, because the
    // update does not write those columns back.
    EXPECT_EQ(query("SELECT WkStDesc, WkstRemoto, WkstUsua, WkstDGIPat FROM LOGIN WHERE LogiWkSt = 'PC01'"),
              "Gerencia|X|12|D:");
    EXPECT_EQ(shown(), "Modificar PC01|Gerencia|1|X");
    // The confirmed values now count as the loaded ones, so moving on finds nothing to discard.
    screen->browse(Move::next);
    EXPECT_EQ(questions(), Texts{});
}

TEST_F(WorkstationScreen, ChangesAreDroppedOnlyWithConsent) {
    fill(description, "Otra");
    screen->browse(Move::next);
    fill(name, "PC02");
    screen->enter(description);
    // No answer was prepared, and without a yes both ways out are refused. The second one also
    // puts PC01 back in the name field, so key and contents belong together again.
    EXPECT_EQ(questions(), (Texts{discard, discard}));
    EXPECT_EQ(shown(), "Modificar PC01|Otra|1|X");

    person.answers = {Answer::yes};
    fill(name, "PC02");
    screen->enter(description);
    EXPECT_EQ(shown(), "Modificar PC02|Caja|2|S");
    fill(name, "PC01");  // a changed key alone is no change
    screen->enter(description);
    EXPECT_EQ(questions(), Texts{discard});
}

TEST_F(WorkstationScreen, SelectAndANewKeyDropChangesWithoutAsking) {
    fill(description, "Otra");
    // Select goes to the first key at or after the one given: PC015 lies between PC01 and PC02, so
    // PC02 is loaded.
    screen->select("PC015");
    EXPECT_EQ(shown(), "Modificar PC02|Caja|2|S");
    screen->select("ZZ");
    // No key follows ZZ, so only the name changes and the other fields still show PC02. The key
    // check on entering the next field then clears them and turns to insert.
    EXPECT_EQ(shown(), "Modificar ZZ|Caja|2|S");
    screen->enter(description);
    EXPECT_EQ(shown(), "Insertar ZZ||0|");
    // A blank key sorts before the stored ones and so gives the first row.
    screen->select("          ");
    EXPECT_EQ(shown(), "Modificar PC01|Oficina|1|X");
    EXPECT_EQ(questions(), Texts{});
}

TEST_F(WorkstationScreen, ADeleteAsksAndMovesOnToTheNextRow) {
    screen->select("PC02");
    fill(description, "Otra");
    // Runs just before the question appears. By then the row has been read again, so the user is
    // asked about the stored Caja and not about the typed Otra.
    before_message = [this] { EXPECT_EQ(shown(), "Eliminar PC02|Caja|2|S"); };
    screen->remove();
    EXPECT_EQ(questions(), Texts{really_delete});
    EXPECT_EQ(shown(), "Modificar PC02|Caja|2|S");

    before_message = [] {};
    person.answers = {Answer::yes, Answer::yes, Answer::yes};
    screen->remove();
    EXPECT_EQ(shown(), "Modificar PC03|Depósito|9|");
    screen->remove();
    // PC03 was the last row, so there is no next one to show and the screen turns to insert,
    // although PC01 still exists.
    EXPECT_EQ(shown(), "Insertar ||0|");
    // The name is typed but not checked, so the screen is still in insert mode. Remove then
    // deletes nothing, even with a yes waiting.
    screen->type(name, "PC01");
    screen->remove();
    EXPECT_EQ(stored_names(), "PC01");
}

TEST_F(WorkstationScreen, EachProbeRefusesTheDeleteAndTheFirstHitIsNamed) {
    // The rows pile up, which reveals the order of the probes. In the second pass AUDITO has a row
    // too, yet kventa is named, so KVENTA is probed before AUDITO; in the third, KAUDTO comes
    // before KVENTA.
    for (const auto& [table, label] :
         {std::pair{"AUDITO", " Auditoria "}, {"KVENTA", " informix.kventa "}, {"KAUDTO", " Auditoria "}}) {
        sql(fmt::format("INSERT INTO {} (LogiWkSt) VALUES ('PC01')", table));
        screen->remove();
        EXPECT_EQ(notices(), Texts{std::string("Eliminación no válida, hay información en ") + label})
            << table;
        EXPECT_EQ(screen->mode(), Mode::UPD);
        // SQLite locks the whole file, so the store's transaction is ended before the next pass
        // inserts a row.
        store.commit();
    }
    // The probes run before the confirmation, so a refused delete does not ask.
    EXPECT_EQ(questions(), Texts{});
}

TEST_F(WorkstationScreen, ARowThatIsGoneIsNeitherUpdatedNorMistakenForTheNext) {
    person.answers = {Answer::yes};
    sql("DELETE FROM LOGIN WHERE LogiWkSt = 'PC01'");
    screen->remove();
    EXPECT_EQ(notices(), Texts{not_found});
    // PC02 follows the missing PC01 in key order, and the waiting yes must not delete it instead.
    EXPECT_EQ(stored_names(), "PC02\nPC03");

    screen->browse(Move::next);
    fill(description, "Otra");
    store.commit();
    sql("DELETE FROM LOGIN WHERE LogiWkSt = 'PC02'");
    screen->confirm();
    EXPECT_EQ(notices().at(0), not_found);
    // The key stays but the typed text goes: the row no longer exists, so the screen offers to
    // insert it.
    EXPECT_EQ(shown(), "Insertar PC02||0|");
}

TEST_F(SharedWorkstationScreen, AHeldRowIsNeitherLoadedNorDeleted) {
    hold("PC02");
    fill(name, "PC02");
    screen->enter(branch);
    EXPECT_EQ(screen->focus(), name);
    screen->remove();
    EXPECT_EQ(notices(), (Texts{held, held}));
    // The new key stays in its field above the contents of PC01, since the held row was not read.
    // The focus on the name keeps the user there until the key check succeeds.
    EXPECT_EQ(shown(), "Modificar PC02|Oficina|1|X");
}

TEST_F(SharedWorkstationScreen, TheKeyCheckHoldsItsRowUntilTheWriteIsCommitted) {
    // Tries the screen's own lock statement from the other connection, so the result tells whether
    // the screen holds PC01.
    const auto lock = [this] {
        return other.try_first(workstation_screen().statements.lock, {"PC01"}).outcome;
    };
    screen->enter(description);
    EXPECT_EQ(lock(), Outcome::locked);
    screen->confirm();
    EXPECT_EQ(lock(), Outcome::done);
}

TEST_F(SharedWorkstationScreen, AnUpdateThatMeetsALockCanBeConfirmedAgain) {
    fill(description, "Gerencia");
    // Gives up the lock taken by the key check; otherwise hold could not get the row.
    store.commit();
    hold("PC01");
    screen->confirm();
    EXPECT_EQ(notices(), Texts{held});
    other.commit();
    screen->confirm();
    // The typed text outlived the refusal, and the 5 that the other connection committed in
    // between is kept.
    EXPECT_EQ(query("SELECT WkStDesc, WkstUsua FROM LOGIN WHERE LogiWkSt = 'PC01'"), "Gerencia|5");
}

TEST_F(SharedWorkstationScreen, AKeyInsertedMeanwhileIsReportedAndItsRowShown) {
    fill(name, "PC09");
    // Entering the branch runs the key check while PC09 is still free, so the screen is in insert
    // mode when the row appears.
    fill(branch, "1");
    sql("INSERT INTO LOGIN (LogiWkSt, WkStDesc, SucuCod) VALUES ('PC09', 'Ajeno', 2)");
    screen->confirm();
    EXPECT_EQ(notices(), Texts{exists});
    EXPECT_EQ(questions(), Texts{});
    // The typed branch 1 gives way to the stored 2 without a question, and the screen turns to
    // update so that the user continues on the existing row.
    EXPECT_EQ(shown(), "Modificar PC09|Ajeno|2|");
    EXPECT_EQ(screen->focus(), remote);
}

}  // namespace
}  // namespace demonio
