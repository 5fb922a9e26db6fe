// Finds every `_sql` literal of the program, so that no statement can escape these checks.
#include <fstream>
#include <sstream>

#include "base/text.h"
#include "support/workplace.h"

namespace demonio {
namespace {

/// The text of the raw literal, or of the run of plain ones, whose closing quote is at `end`.
std::string literal_ending_at(const std::string& source, std::size_t end) {
    // Takes the nearest quote before the closing one as the opening quote, so a statement may not
    // contain a double quote itself.
    const std::size_t quote = source.rfind('"', end - 1);
    if (source[quote - 1] == 'R') {
        // Skips the quote and the parenthesis in front and leaves out the parenthesis at the end:
        // in R"(abc)" that leaves abc.
        return source.substr(quote + 2, end - quote - 3);
    }
    // If just blanks and line breaks separate this literal from another quote, that quote closes
    // the previous piece of the same statement, and the function calls itself for it. "SELECT a "
    // "FROM b" thus gives SELECT a FROM b.
    const std::size_t before = source.find_last_not_of(" \n", quote - 1);
    return (source[before] == '"' ? literal_ending_at(source, before) : "") +
           source.substr(quote + 1, end - quote - 1);
}

std::vector<std::string> program_statements() {
    std::vector<std::string> statements;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(SOURCE_DIR "/src")) {
        if (!entry.is_regular_file() || entry.path().filename() == "sql.h") {
            continue;
        }
        const std::string source = (std::ostringstream() << std::ifstream(entry.path()).rdbuf()).str();
        // Every hit is the position of a closing quote, and the next search starts one character
        // after it.
        for (std::size_t at = 0; (at = source.find("\"_sql", at + 1)) != std::string::npos;) {
            statements.push_back(literal_ending_at(source, at));
        }
    }
    return statements;
}

TEST(Statements, ParseAsTransactSql) {
    const auto statements = program_statements();
    // Proves that the search works at all; with an empty list the checks below would pass without
    // checking anything.
    ASSERT_THAT(statements, ::testing::Contains(::testing::HasSubstr("INSERT INTO AUDITO")));
    const TempFolder folder;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        const std::string text = Dialect(Database::sql_server).render(statements[i]);
        EXPECT_TRUE(!contains(text, "SELECT") || contains(text, " WITH ("))
            << "A read without a lock hint: " << text;
        // The question mark is a parameter marker of ODBC and not Transact-SQL, so a variable
        // takes its place before the parser sees the statement.
        folder.put(std::to_string(i) + ".sql", strt(text, "?", "@p"));
    }
    std::filesystem::copy(SOURCE_DIR "/db", folder.path());
    const auto parsed = run_command("sqlfluff parse -d tsql --code-only " + folder.path().string());
    // Shows the output from the first complaint on. When the word is absent, find returns npos,
    // and min turns that into the size, since substr throws beyond the end.
    EXPECT_EQ(parsed.exit_code, 0) << parsed.output.substr(
        std::min(parsed.output.find("unparsable"), parsed.output.size()), 3000);
}

class StatementsTest : public OnBothDatabases {};
TEST_ON_BOTH_DATABASES(StatementsTest);

TEST_P(StatementsTest, NameOnlyTablesAndColumnsThatExist) {
    for (const std::string& statement : program_statements()) {
        // EXPLAIN makes the database resolve the tables and columns without running the statement.
        // No values are bound here, so NULL replaces the markers.
        EXPECT_NO_THROW(store.run_text("EXPLAIN " + strt(statement, "?", "NULL"))) << statement;
        // Changes nothing while the store is connected; otherwise it gives the next statement a
        // connection, so that one bad statement does not hide the others.
        store.connect();
    }
}

}  // namespace
}  // namespace demonio
