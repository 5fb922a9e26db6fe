/*
 * Writes an audit row stamped to the millisecond, trying again with a later time while its key is
 * taken, and then commits.
 */
#include "refdata/audit.h"

#include <fmt/core.h>

#include "base/text.h"
#include "refdata/identity.h"

namespace demonio {

void paudit(Context& context, int user, std::string_view text) {
    const Date day = context.clock.today();
    const int UsuaCod = user == user_at_workstation ? pgetusua(context).UsuaCod : user;
    const std::string workstation = workstation_code(context);
    // Reads the clock on each call, so that every try carries a new time.
    const auto insert = [&] {
        const DateTime now = context.clock.now();
        // The remainder is the millisecond within the second: 50,709,007 gives "007".
        const std::string time = fmt::format("{}:{:03}", now.time_text(), now.millisecond_of_day % 1000);
        return context.store.write(
            "INSERT INTO AUDITO (AudiFecha, AudiHora, UsuaCod, LogiWkSt, AudiTexto) VALUES (?, ?, ?, ?, ?)"_sql,
            {day, time, UsuaCod, workstation, left(text, 80)});
    };
    // The pause lets the clock reach another millisecond. Any outcome but a duplicate key ends the
    // loop and goes on to the commit.
    while (insert() == Outcome::duplicate_key) {
        context.clock.sleep(std::chrono::milliseconds(1));
    }
    context.store.commit();
}

}  // namespace demonio
