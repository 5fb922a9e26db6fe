/*
 * Lets callers skip DGI queries, as the daily report does, where web services are missing.
 */
#include "refdata/web_check.h"

namespace demonio {

bool xHayWS(Context& context) {
    if (context.web.available()) {
        return true;
    }
    context.person.status("En este Puesto no ha sido Registrada la Biblioteca para consumir WebServices");
    return false;
}

}  // namespace demonio
