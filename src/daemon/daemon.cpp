/*
 * Puts a session around the daemon's runs. run_daemon opens the store and turns the outcome into
 * an exit code, while U11emORV logs in, checks the certificate and the folders, and calls pdemorv
 * again for as long as the operator answers yes. A failed check ends the session before the first
 * run.
 */
#include "daemon/daemon.h"

#include "daemon/pass_loop.h"
#include "refdata/company.h"
#include "refdata/folders.h"
#include "refdata/identity.h"
#include "screens/workstations/session_record.h"
#include "signing/certificate.h"

namespace demonio {
namespace {

/// Why the daemon cannot work here; empty when it can.
std::string obstacle_to_starting(Context& context) {
    if (pgetcertemp(context).empty()) {
        return "No se encontró Certificado Digital";
    }
    const InvoiceFolders folders = invoice_folders(context);
    if (!context.files.folder_exists(folders.waiting)) {
        return "No se encontró Directorio EFACTUR";
    }
    // The waiting folder has to exist beforehand, while these four are made on demand. The first
    // one that fails ends the check.
    for (const std::string& subfolder :
         {folders.accepted, folders.rejected, folders.mailed, folders.received}) {
        if (!context.files.make_folder(subfolder)) {
            return with_failure(context.files, "No se pudo crear el Directorio " + subfolder);
        }
    }
    return {};
}

bool wants_another_run(Operator& person) {
    // A stop request is read before the question, which is then not put at all, and again after
    // it, since one may arrive while the question is open.
    return !person.stop_requested() &&
           person.question("Este Programa no debe ser Detenido\rContinuar ?", Answer::yes) == Answer::yes &&
           !person.stop_requested();
}

}  // namespace

bool U11emORV(Context& context) {
    context.person.caption("Demonio de " + pgetnemp(context));
    context.person.status("El Demonio es Convocado...");
    plogin(context, daemon_user);
    if (const std::string obstacle = obstacle_to_starting(context); !obstacle.empty()) {
        context.person.notice(obstacle + ", Imposible Iniciar Demonio");
        return false;
    }

    do {
        pdemorv(context);
    } while (wants_another_run(context.person));

    context.person.status("El Demonio es Expulsado...");
    std::ignore = context.person.wait_for_key(std::chrono::seconds(3));
    plogin(context, nobody);
    xBye(context);
    return true;
}

int run_daemon(Context& context) {
    try {
        context.store.connect();
        const bool ran = U11emORV(context);
        context.store.disconnect();
        return ran ? 0 : 1;
    } catch (const std::exception& error) {
        // Disconnecting first keeps no work pending while the notice is on screen.
        context.store.disconnect();
        context.person.notice(error.what());
        return 1;
    }
}

}  // namespace demonio
