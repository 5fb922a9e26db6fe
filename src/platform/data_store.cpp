/*
 * Builds the simpler reads and the write on `run`, which a subclass supplies; they differ in which
 * rows they keep and in whether a locked row is repeated or reported.
 */
#include "platform/data_store.h"

namespace demonio {

std::vector<Row> DataStore::rows(Sql statement, const Parameters& parameters) {
    std::vector<Row> found;
    run(statement, parameters, OnLock::repeat, [&found](Row row) { found.push_back(std::move(row)); });
    return found;
}

std::optional<Row> DataStore::first(Sql statement, const Parameters& parameters) {
    return read_first(statement, parameters, OnLock::repeat).row;
}

Outcome DataStore::write(Sql statement, const Parameters& parameters, OnLock on_lock) {
    return run(statement, parameters, on_lock, [](const Row&) {});
}

DataStore::Attempt DataStore::try_first(Sql statement, const Parameters& parameters) {
    return read_first(statement, parameters, OnLock::report);
}

DataStore::Attempt DataStore::read_first(Sql statement, const Parameters& parameters, OnLock on_lock) {
    Attempt attempt{};
    attempt.outcome = run(statement, parameters, on_lock, [&attempt](Row row) {
        // The handler has no way to stop the run, so of three rows handed over the first is kept
        // and two are dropped.
        if (!attempt.row) {
            attempt.row = std::move(row);
        }
    });
    return attempt;
}

}  // namespace demonio
