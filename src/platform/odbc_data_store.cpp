#include "platform/odbc_data_store.h"

#include <algorithm>
#include <array>
#include <map>
#include <thread>

#include "base/encoding.h"
#include "base/text.h"
#include "platform/fatal_error.h"
#include "platform/odbc_statement.h"

namespace demonio {
namespace {

/// An open connection handle, rolled back and closed when it goes.
class Session {
public:
    explicit Session(const Settings::Database& settings) {
        SQLSetEnvAttr(environment_.get(), SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3),
                      0);
        handle_.emplace(SQL_HANDLE_DBC, environment_.get());
        open(settings.connection);
        if (contains(dbms_name(), "SQLite")) {  // whose driver takes the lock wait from nowhere else
            SQLDisconnect(handle_->get());
            open(settings.connection + ";Timeout=" + std::to_string(std::max(settings.lock_wait_ms, 1)));
        } else if (contains(dbms_name(),
                            "PostgreSQL")) {  // whose driver would pass all text through the locale
            SQLDisconnect(handle_->get());
            open(utf8_to_utf16(settings.connection));
        }
        direct_.emplace(SQL_HANDLE_STMT, handle_->get());
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    ~Session() {
        direct_.reset();
        SQLEndTran(SQL_HANDLE_DBC, handle_->get(), SQL_ROLLBACK);
        SQLDisconnect(handle_->get());
    }

    [[nodiscard]] const odbc::Handle& handle() const { return *handle_; }

    [[nodiscard]] std::string dbms_name() const {
        std::array<char, 128> name{};
        handle_->check(SQLGetInfo(handle_->get(), SQL_DBMS_NAME, name.data(), name.size() - 1, nullptr));
        return name.data();
    }

    /// For statements that change the session: SQL Server would undo a prepared one as soon as it had run.
    void execute_directly(std::string text) const {
        direct_->check(SQLExecDirect(direct_->get(), reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS));
        SQLFreeStmt(direct_->get(), SQL_CLOSE);
    }

private:
    void open(std::string connection) {
        handle_->check(SQLDriverConnect(handle_->get(), nullptr,
                                        reinterpret_cast<SQLCHAR*>(connection.data()), SQL_NTS, nullptr, 0,
                                        nullptr, SQL_DRIVER_NOPROMPT));
    }

    void open(std::u16string connection) {
        handle_->check(SQLDriverConnectW(handle_->get(), nullptr,
                                         reinterpret_cast<SQLWCHAR*>(connection.data()), SQL_NTS, nullptr, 0,
                                         nullptr, SQL_DRIVER_NOPROMPT));
    }

    odbc::Handle environment_{SQL_HANDLE_ENV, SQL_NULL_HANDLE};
    std::optional<odbc::Handle> handle_;
    std::optional<odbc::Handle> direct_;  // kept, since making one costs more than most statements
};

}  // namespace

class OdbcDataStore::Connection {
public:
    Connection(const Settings::Database& settings, std::function<void()> while_locked)
        : session_(settings),
          dialect_(Dialect::for_dbms(session_.dbms_name())),
          while_locked_(std::move(while_locked)) {
        for (const std::string& statement : dialect_.session_setup(settings.lock_wait_ms)) {
            session_.execute_directly(statement);
        }
        if (!opens_own_transactions()) {
            const odbc::Handle& handle = session_.handle();
            handle.check(SQLSetConnectAttr(handle.get(), SQL_ATTR_AUTOCOMMIT, nullptr, SQL_IS_UINTEGER));
        }
    }

    [[nodiscard]] Dialect dialect() const { return dialect_; }

    Outcome run(std::string_view text, const Parameters& parameters, OnLock on_lock,
                const RowHandler& on_row) {
        std::size_t rows_seen = 0;
        return attempt(on_lock, [&] {
            if (opens_own_transactions() && !in_transaction_ && needs_transaction(text)) {
                session_.execute_directly("BEGIN IMMEDIATE");
                in_transaction_ = true;
            }
            return prepared(text).execute(parameters, on_row, rows_seen);
        });
    }

    void commit() {
        if (!opens_own_transactions()) {
            session_.handle().check(SQLEndTran(SQL_HANDLE_DBC, session_.handle().get(), SQL_COMMIT));
        } else if (in_transaction_) {
            attempt(OnLock::repeat, [this] {
                session_.execute_directly("COMMIT");
                return Outcome::done;
            });
            in_transaction_ = false;
        }
    }

private:
    /// Left to itself, SQLite's driver would keep a snapshot from the first read on, and so miss the rows
    /// that other programs write.
    [[nodiscard]] bool opens_own_transactions() const {
        return dialect_.database() == Dialect::Database::sqlite;
    }

    odbc::Statement& prepared(std::string_view text) {
        auto known = statements_.find(text);
        if (known == statements_.end()) {
            known = statements_.try_emplace(std::string(text), session_.handle(), dialect_, text).first;
        }
        return known->second;
    }

    template <typename Call>
    Outcome attempt(OnLock on_lock, const Call& call) {
        for (;;) {
            try {
                return call();
            } catch (const odbc::Failure& failure) {
                const auto outcome = dialect_.outcome_of(failure.diagnostic);
                if (!outcome) {
                    throw;
                }
                if (*outcome != Outcome::locked || on_lock == OnLock::report) {
                    return *outcome;
                }
            }
            while_locked_();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // no spinning when the lock wait is 0
        }
    }

    Session session_;
    Dialect dialect_;
    std::function<void()> while_locked_;
    std::map<std::string, odbc::Statement, std::less<>> statements_;
    bool in_transaction_ = false;
};

OdbcDataStore::OdbcDataStore(Settings::Database settings, std::function<void()> while_locked)
    : settings_(std::move(settings)), while_locked_(std::move(while_locked)) {}

OdbcDataStore::~OdbcDataStore() = default;

template <typename Work>
auto OdbcDataStore::guarded(const Work& work) {
    try {
        return work();
    } catch (const odbc::Failure& failure) {
        disconnect();
        throw FatalError(without_passwords(failure.diagnostic.message, settings_.connection) + " Aborting.");
    }
}

void OdbcDataStore::connect() {
    if (!connection_) {
        connection_ = guarded([this] { return std::make_unique<Connection>(settings_, while_locked_); });
    }
}

void OdbcDataStore::disconnect() {
    connection_.reset();
}

Outcome OdbcDataStore::run(Sql statement, const Parameters& parameters, OnLock on_lock,
                           const RowHandler& on_row) {
    return run_text(statement.text(), parameters, on_row, on_lock);
}

Outcome OdbcDataStore::run_text(std::string_view statement, const Parameters& parameters,
                                const RowHandler& on_row, OnLock on_lock) {
    if (!connection_) {
        throw FatalError("No hay conexión con la base de datos. Aborting.");
    }
    return guarded([&] { return connection_->run(statement, parameters, on_lock, on_row); });
}

void OdbcDataStore::commit() {
    if (connection_) {
        guarded([this] { connection_->commit(); });
    }
}

Dialect OdbcDataStore::dialect() {
    connect();
    return connection_->dialect();
}

std::string without_passwords(std::string_view message, std::string_view connection) {
    std::string safe(message);
    for (std::size_t equals = 0; (equals = connection.find('=')) != std::string_view::npos;) {
        const std::string key = to_lower(trim(connection.substr(0, equals)));
        connection.remove_prefix(equals + 1);
        const bool braced = connection.starts_with('{');
        const std::size_t end = std::min(connection.find(braced ? "};" : ";"), connection.size());
        std::string_view value = connection.substr(braced ? 1 : 0, braced ? end - 1 : end);
        if (braced && value.ends_with('}')) {
            value.remove_suffix(1);
        }
        if (key.ends_with("pwd") || key.ends_with("password")) {
            safe = strt(safe, value, "***");
        }
        connection.remove_prefix(end);
    }
    return safe;
}

}  // namespace demonio
