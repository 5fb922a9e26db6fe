#pragma once

#include <gmock/gmock.h>

#include "platform/context.h"
#include "platform/curl_mail.h"
#include "platform/curl_web_service.h"
#include "platform/disk_files.h"
#include "platform/odbc_data_store.h"
#include "support/fake_clock.h"
#include "support/scripted_operator.h"
#include "support/temp_folder.h"

namespace demonio {

using Database = Dialect::Database;

/// A working folder and a database with empty tables, on computer PC01 for the login name "maria".
/// Everything is real but the clock and the operator. PostgreSQL is that of scripts/with-servers.
class Workplace {
public:
    explicit Workplace(Database database = Database::sqlite);

    /// Runs statements as another application would: on a second connection, and committed.
    void sql(std::string_view script);
    /// What that connection sees, so only committed rows: values trimmed on the right and joined by "|", one
    /// row a line. Numbers with decimals lose their trailing zeros, so that both databases give the same
    /// text.
    [[nodiscard]] std::string query(std::string_view select);
    /// The names of the files in a folder, in order.
    [[nodiscard]] std::vector<std::string> names_in(std::string_view path);

    TempFolder folder;
    Settings settings;
    Host host{"PC01", "maria"};
    FakeClock clock;
    ScriptedOperator person{clock};
    OdbcDataStore store{settings.database};
    OdbcDataStore other{settings.database};
    DiskFiles files{folder.path(), clock};
    CurlWebService web{settings};
    CurlMail mail{settings.mail, {}, {}, [this] { return person.stop_requested(); }};
    Context context{settings, host, clock, person, store, files, web, mail};
};

/// The fixture of tests that run on SQLite and on PostgreSQL; see TEST_ON_BOTH_DATABASES.
class OnBothDatabases : public ::testing::TestWithParam<Database>, public Workplace {
protected:
    OnBothDatabases() : Workplace(GetParam()) {}
};

#define TEST_ON_BOTH_DATABASES(Suite)                                                              \
    INSTANTIATE_TEST_SUITE_P(On, Suite, ::testing::Values(Database::sqlite, Database::postgresql), \
                             [](const auto& test) { return test.index == 0 ? "SQLite" : "PostgreSQL"; })

inline void PrintTo(const Decimal& number, std::ostream* out) {
    *out << number.short_text();
}
inline void PrintTo(Date date, std::ostream* out) {
    *out << pdgidate(date);
}

}  // namespace demonio
