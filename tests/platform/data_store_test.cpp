/*
 * Exercises a data store that keeps its writes pending until a commit, against a real database and
 * through the program's own SQL with its hints in braces. The fixture's store is the one under
 * test; other is a second store that can hold a row locked, while sql and query put rows in and
 * look at committed ones from outside. The tests follow values to the database and back, then the
 * outcomes of a write, then locks, then fatal errors. The last three groups need no database: they
 * check connection failures, the hiding of passwords and the SQL Server dialect.
 */
#include "platform/fatal_error.h"
#include "support/workplace.h"

namespace demonio {
namespace {

using ::testing::AllOf;
using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::ThrowsMessage;

constexpr Sql insert_branch = "INSERT INTO SUCU (SucuCod, SucuNom) VALUES (?, ?)"_sql;
constexpr Sql rename_branch = "UPDATE SUCU SET SucuNom = ? WHERE SucuCod = ?"_sql;
constexpr Sql read_branch = "SELECT SucuNom, SucuTime FROM SUCU {nolock} WHERE SucuCod = ?"_sql;
// The words in braces are hints that the dialect spells out for its database. For SQL Server this
// text becomes SELECT TOP 1 ... WITH (UPDLOCK), so the read takes a lock that lasts until the
// commit.
constexpr Sql lock_branch = "SELECT {top 1} SucuNom FROM SUCU {updlock} WHERE SucuCod = ?"_sql;

class DataStoreTest : public OnBothDatabases {};
TEST_ON_BOTH_DATABASES(DataStoreTest);

TEST_P(DataStoreTest, ValuesComeBackAsTheyWent) {
    // The quote and the dashes would end the statement early if the text were pasted into it; as a
    // parameter they have to come back as plain data. The last character of the repeated line
    // needs four bytes in UTF-8 and a surrogate pair in UTF-16, and the length rules out a read
    // that stops after a first short piece.
    std::string long_text = "'; DROP TABLE DOCUME; --\r\n";
    while (long_text.size() < 60'000) {
        long_text += "Peñarol € 𝄞\n";
    }
    // DocuFirmaF gets an empty date and DocuSobre a NULL, to show how both read back.
    // 2,820,000,001 is above 2,147,483,647, so it must travel as a 64-bit number, and -0.0005
    // checks that the sign and the fourth decimal survive.
    store.write(
        R"(INSERT INTO DOCUME (DocuTip, DocuNro, DocuFchEmi, DocuFirmaF, DocuCotiza, DocuIdResp, DocuXML, DocuSobre)
                   VALUES (?, ?, ?, ?, ?, ?, ?, NULL))"_sql,
        {"FCÑ", 7, Date(2025, 3, 12), Date(), *Decimal::parse("-0.0005"), 2'820'000'001, long_text});
    store.write("INSERT INTO SUCU (SucuCod, SucuTime) VALUES (1, ?)"_sql,
                {pgetisotime("2025-03-12 23:59:58")});
    store.commit();

    // The type went in as three characters and is looked up padded to seven, the width at which it
    // also comes back. DocuFchEmi in the condition checks that a date works as a search parameter
    // too.
    const auto row = store.first("SELECT * FROM DOCUME {nolock} WHERE DocuTip = ? AND DocuFchEmi = ?"_sql,
                                 {"FCÑ    ", Date(2025, 3, 12)});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text("DocuTip"), "FCÑ    ");
    // A NULL reads as the blanks of a 40-character column, so callers need no separate case for
    // it.
    EXPECT_EQ(row->text("DocuSobre"), std::string(40, ' '));
    EXPECT_EQ(row->text("DocuXML"), long_text);
    EXPECT_EQ(row->text("DocuAdenda"), "");
    EXPECT_EQ(row->decimal("DocuCotiza"), *Decimal::parse("-0.0005"));
    EXPECT_EQ(row->big_integer("DocuIdResp"), 2'820'000'001);
    EXPECT_EQ(row->date("DocuFchEmi"), Date(2025, 3, 12));
    // An empty date is stored as 1753-01-01, as the raw query below shows, and the store turns
    // that value back into an empty one.
    EXPECT_TRUE(row->date("DocuFirmaF").empty());
    EXPECT_EQ(query("SELECT DocuFchEmi, DocuFirmaF FROM DOCUME"), "2025-03-12|1753-01-01");
    EXPECT_EQ(store.first(read_branch, {1})->date_time("SucuTime").time_text(), "23:59:58");
}

TEST_P(DataStoreTest, WorkStaysPendingUntilTheCommitAndSurvivesADuplicateKey) {
    EXPECT_EQ(store.write(insert_branch, {1, "UNO"}), Outcome::done);
    // The refused insert must not undo the first one, which is still pending: after the commit the
    // branch is called UNO.
    EXPECT_EQ(store.write(insert_branch, {1, "OTRO"}), Outcome::duplicate_key);
    EXPECT_EQ(store.write(rename_branch, {"DOS", 2}), Outcome::no_row);
    store.connect();  // a second connect changes nothing
    // query sees committed work only. Had the second connect committed, UNO would show here
    // already; had it started afresh, UNO would be missing after the commit below.
    EXPECT_EQ(query("SELECT SucuNom FROM SUCU"), "");
    store.commit();
    EXPECT_EQ(query("SELECT SucuNom FROM SUCU"), "UNO");
}

TEST_P(DataStoreTest, AReadSeesWhatAnotherProgramWroteSinceTheLastOne) {
    // This read finds nothing and must not leave the store looking at an old state of the table,
    // or the row inserted next from outside would stay invisible to it.
    EXPECT_FALSE(store.first(read_branch, {1}));
    sql("INSERT INTO SUCU (SucuCod) VALUES (1)");
    EXPECT_TRUE(store.first(read_branch, {1}));
    // The write has to go through as well: the earlier reads must not make it count as locked.
    EXPECT_EQ(store.write(rename_branch, {"UNO", 1}, OnLock::report), Outcome::done);
}

TEST_P(DataStoreTest, ALockedRowIsReportedToAScreenAndWaitedForByAProcedure) {
    sql("INSERT INTO SUCU (SucuCod, SucuNom) VALUES (1, 'ANTES')");
    // Left uncommitted on purpose, so that row 1 stays locked until the callback below commits it.
    other.write(rename_branch, {"AJENO", 1});

    // A read with the nolock hint gets its row in spite of the lock, whereas the updlock read and
    // the write that follow report it.
    EXPECT_TRUE(store.first(read_branch, {1}));
    EXPECT_EQ(store.try_first(lock_branch, {1}).outcome, Outcome::locked);
    EXPECT_EQ(store.write(rename_branch, {"MIO", 1}, OnLock::report), Outcome::locked);

    int attempts = 0;
    // The callback runs whenever a locked row makes this store wait. Its third call commits the
    // other store's change, which frees the row, so first returns AJENO and not ANTES, and the
    // count stops at 3.
    OdbcDataStore procedure(settings.database, [&] {
        if (++attempts == 3) {
            other.commit();
        }
    });
    procedure.connect();
    EXPECT_THAT(procedure.first(lock_branch, {1})->text("SucuNom"), HasSubstr("AJENO"));
    EXPECT_EQ(attempts, 3);

    // The lock has changed hands: the procedure's own updlock read now holds the row, though it
    // wrote nothing, until it commits.
    EXPECT_EQ(store.try_first(lock_branch, {1}).outcome, Outcome::locked);
    procedure.commit();
    EXPECT_EQ(store.try_first(lock_branch, {1}).outcome, Outcome::done);
}

TEST_P(DataStoreTest, AFatalErrorRollsPendingWorkBack) {
    store.write(insert_branch, {1, "UNO"});
    EXPECT_THAT([&] { store.run_text("SELECT x FROM NO_SUCH_TABLE"); },
                ThrowsMessage<FatalError>(EndsWith(" Aborting.")));
    // By now the insert has been rolled back, so this commit must neither fail nor bring UNO back.
    store.commit();
    EXPECT_EQ(query("SELECT SucuNom FROM SUCU"), "");
}

TEST_P(DataStoreTest, ANumberOrADateThatIsNotWhollyOneStopsTheProgramWithItsTableAndColumn) {
    // The view yields text that looks like numbers and dates in a regional format, which the typed
    // reads have to refuse instead of guessing: "12.000" could be twelve or twelve thousand. The
    // single DOCUME row makes the view return exactly one row.
    sql(R"(INSERT INTO DOCUME (DocuTip, DocuNro) VALUES ('FCTKE A', 1);
           CREATE VIEW REGIONAL AS SELECT DocuTip, '1090,50' AS Importe, '15/03/2025' AS Fecha, ' +7 ' AS Siete,
                                          '7.50' AS Partido, '12.000' AS Miles, '3000000000' AS Grande
                                   FROM DOCUME;)");
    const auto read = [this](std::string_view select, const std::function<void(const Row&)>& read_row) {
        store.run_text(select, {}, read_row);
    };
    const std::string advice = ". Revise que el origen de datos no use la configuración regional. Aborting.";
    // The message names the real table and column, not the aliases: v.Importe is reported as
    // REGIONAL.Importe and thousands as REGIONAL.Miles. Mezcla is computed by COALESCE and belongs
    // to no table, so just the column is named. 3000000000 is a whole number but exceeds 32 bits,
    // and has a message of its own with the range.
    const struct {
        std::string_view select;
        std::function<void(const Row&)> read_row;
        std::string message;
    } cases[] = {
        {"SELECT v.Importe FROM REGIONAL AS v {nolock}",
         [](const Row& row) { std::ignore = row.decimal("Importe"); },
         R"(El valor "1090,50" de REGIONAL.Importe no es un número con punto decimal)"},
        {R"(SELECT d.DocuNro, r.Fecha FROM DOCUME AS d {nolock}
            INNER JOIN REGIONAL r ON r.DocuTip = d.DocuTip)",
         [](const Row& row) { std::ignore = row.date("Fecha"); },
         R"(El valor "15/03/2025" de REGIONAL.Fecha no es una fecha AAAA-MM-DD)"},
        {"SELECT Partido FROM REGIONAL", [](const Row& row) { std::ignore = row.integer("Partido"); },
         R"(El valor "7.50" de REGIONAL.Partido no es un número entero)"},
        {"SELECT r.Miles AS thousands FROM REGIONAL r",
         [](const Row& row) { std::ignore = row.big_integer("thousands"); },
         R"(El valor "12.000" de REGIONAL.Miles no es un número entero)"},
        {"SELECT Grande FROM REGIONAL", [](const Row& row) { std::ignore = row.integer("Grande"); },
         R"(El valor "3000000000" de REGIONAL.Grande no es un número entero entre -2147483648 y 2147483647)"},
        {"SELECT COALESCE(r.Importe, d.DocuTip) AS Mezcla FROM DOCUME d JOIN REGIONAL r ON r.DocuTip = "
         "d.DocuTip",
         [](const Row& row) { std::ignore = row.decimal("Mezcla"); },
         R"(El valor "1090,50" de la columna Mezcla no es un número con punto decimal)"},
    };
    for (const auto& [select, read_row, message] : cases) {
        EXPECT_THAT([&] { read(select, read_row); }, ThrowsMessage<FatalError>(message + advice)) << select;
    }
    // Blanks around a number and a plus sign are accepted, so ' +7 ' reads as 7, and an integer
    // column can be read as a decimal.
    read("SELECT Siete, DocuNro FROM REGIONAL INNER JOIN DOCUME ON 1 = 1", [](const Row& row) {
        EXPECT_EQ(row.integer("Siete"), 7);
        EXPECT_EQ(row.decimal("DocuNro"), 1);
    });
}

TEST(Connect, AMissingDataSourceGivesTheDriversText) {
    OdbcDataStore store({.connection = "DSN=no_such_source"});
    // Disconnecting a store that was never connected must do no harm, and the connect after it
    // still has to try.
    store.disconnect();
    EXPECT_THAT(
        [&] { store.connect(); },
        ThrowsMessage<FatalError>(AllOf(HasSubstr("Data source name not found"), EndsWith(" Aborting."))));
}

TEST(Connect, AMessageNeverShowsAPassword) {
    // The driver's path contains the password on purpose. The error text quotes that path, so the
    // password has to be blanked out wherever it turns up, not just after PWD=.
    OdbcDataStore store({.connection = "Driver=/no/s3cret.so;PWD=s3cret"});
    EXPECT_THAT([&] { store.connect(); }, ThrowsMessage<FatalError>(HasSubstr("/no/***.so")));
    // Both spellings of the key count, in upper or lower case, and braces quote a value: the
    // semicolon in {a;b=c} does not end it. The user name sa is no password and stays.
    EXPECT_EQ(without_passwords("a;b=c, xyz, sa", "UID=sa;Pwd={a;b=c}; Password={xyz}"), "***, ***, sa");
}

TEST(SqlServerDialect, SpellsOutHintsAndKnowsItsErrorNumbers) {
    const Dialect dialect = Dialect::for_dbms("Microsoft SQL Server");
    EXPECT_EQ(dialect.render(lock_branch.text()),
              "SELECT TOP 1 SucuNom FROM SUCU WITH (UPDLOCK) WHERE SucuCod = ?");
    EXPECT_THAT(dialect.render(read_branch.text()), HasSubstr("FROM SUCU WITH (NOLOCK) WHERE"));
    // With XACT_ABORT on, an error such as a duplicate key would roll back the whole transaction;
    // with NOCOUNT on, the row counts that tell an update without a match would be missing.
    // LOCK_TIMEOUT is in milliseconds and makes a wait end with error 1222, which maps to locked
    // below.
    EXPECT_THAT(dialect.session_setup(500),
                ::testing::IsSupersetOf({"SET XACT_ABORT OFF", "SET NOCOUNT OFF", "SET LOCK_TIMEOUT 500"}));
    EXPECT_EQ(dialect.outcome_of({"23000", 2627}), Outcome::duplicate_key);
    EXPECT_EQ(dialect.outcome_of({"HY000", 1222}), Outcome::locked);
    EXPECT_EQ(dialect.outcome_of({"40001", 1205}), std::nullopt);  // a deadlock has undone the pending work
}

}  // namespace
}  // namespace demonio
