#pragma once

#include <memory>

#include "platform/data_store.h"
#include "platform/dialect.h"
#include "platform/settings.h"

namespace demonio {

/// The data store over ODBC. Each statement is prepared on its first use and kept while the connection lasts.
class OdbcDataStore final : public DataStore {
public:
    /// `while_locked` is called between the attempts of a statement that waits for a locked row.
    explicit OdbcDataStore(
        Settings::Database settings, std::function<void()> while_locked = [] {});
    ~OdbcDataStore() override;

    void connect() override;
    void disconnect() override;
    Outcome run(Sql statement, const Parameters& parameters, OnLock on_lock,
                const RowHandler& on_row) override;
    void commit() override;

    /// Like `run`, for text that is made while the program runs: the tools' tables and samples, and the
    /// tests.
    Outcome run_text(
        std::string_view statement, const Parameters& parameters = {},
        const RowHandler& on_row = [](const Row&) {}, OnLock on_lock = OnLock::repeat);
    [[nodiscard]] Dialect dialect();

private:
    class Connection;

    /// Runs `work` on the connection, and ends the connection when the database fails.
    template <typename Work>
    auto guarded(const Work& work);

    Settings::Database settings_;
    std::function<void()> while_locked_;
    std::unique_ptr<Connection> connection_;
};

/// `message` with every password of the connection string blotted out.
[[nodiscard]] std::string without_passwords(std::string_view message, std::string_view connection);

}  // namespace demonio
