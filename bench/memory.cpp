/*
 * Measures the memory of a daemon that runs in a second process, started from this same program.
 * Apart is the parent's end: it spawns the process, sends the clock's shift for each turn, waits
 * for one byte and reads the kernel's figures. work_apart() is the child's end and answers over
 * the same socket, which serves as its standard input and output. Both sides work on the site's
 * folder, so documents issued by the parent are found by the child. Figures are read between
 * turns, while the child is blocked waiting for its next line.
 */
#include "bench/memory.h"

#include <array>
#include <fstream>
#include <iostream>

#include <fmt/core.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/text.h"
#include "daemon/daemon.h"
#include "platform/mime.h"
#include "sandbox/supplier.h"
#include "sandbox/working_folder.h"
#include "signing/certificate.h"
#include "signing/xml_signature.h"

namespace demonio::bench {
namespace {

/// The other process, which works in turns. Each begins when it reads the shift of the site's clock on its
/// standard input, and ends when it writes one byte.
class Apart {
public:
    /// A turn is the report of so many documents or, with 0, a pass.
    Apart(Site& site, int report_documents) : clock_(site.clock) {
        // Close-on-exec keeps the parent's end out of the child. Were it inherited, the child
        // would hold its own connection open and never see the end of its input. The copies made
        // by dup2 below do not carry the flag.
        std::array<int, 2> ends{};
        require(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends.data()) == 0, "a socket pair");
        socket_ = ends[0];
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
        ::posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
        std::array<std::string, 4> words{"/proc/self/exe", apart_option, site.folder.path(),
                                         std::to_string(report_documents)};
        // These point into `words`, which must therefore live until the spawn; the fifth element
        // stays null and ends the list.
        const std::array<char*, 5> arguments{words[0].data(), words[1].data(), words[2].data(),
                                             words[3].data()};
        const int error =
            ::posix_spawn(&process_, arguments[0], &actions, nullptr, arguments.data(), environ);
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(ends[1]);
        // By now the parent has closed its copy of the child's end, so if the child dies, read()
        // in take_turn() returns 0 instead of blocking for good.
        require(error == 0, "a second process");
    }
    // A copy would close the same socket and wait for the same process twice.
    Apart(const Apart&) = delete;
    Apart& operator=(const Apart&) = delete;

    // Closing comes first: the end of input is what tells the child to stop. Waiting first would
    // block both processes.
    ~Apart() {
        ::close(socket_);
        ::waitpid(process_, nullptr, 0);
    }

    void take_turn() const {
        // The newline is needed: without a character after the digits, the child's extraction
        // would go on waiting for more of the number.
        const std::string line = fmt::format("{}\n", clock_.shift.load().count());
        char done = 0;
        // MSG_NOSIGNAL turns a dead child into an error that is reported here, rather than a
        // signal that ends the benchmark.
        require(::send(socket_, line.data(), line.size(), MSG_NOSIGNAL) > 0 && ::read(socket_, &done, 1) == 1,
                "the second process to finish its turn");
    }

    /// `field` is "VmRSS:" for the resident memory now, and "VmHWM:" for its peak.
    [[nodiscard]] double megabytes(std::string_view field) const {
        std::ifstream status(fmt::format("/proc/{}/status", process_));
        std::string line;
        // If the field is missing, the last failed getline leaves `line` empty, and the check
        // below throws.
        while (std::getline(status, line) && !line.starts_with(field)) {
        }
        require(line.starts_with(field), "the memory of the second process");
        // The kernel's kB are 1,024 bytes and the table's MB a million: 51,200 kB give about 52.4
        // MB.
        return static_cast<double>(leading_integer(line.substr(field.size()))) * 1024 / 1e6;
    }

private:
    // A reference, so the Site must outlive this object.
    ShiftedClock& clock_;
    int socket_ = -1;
    pid_t process_ = 0;
};

/// The supplier borrows the company's certificate, which spares making one for every mail.
void mail_supplier_invoice(Site& site, Context& signer, int number) {
    EnvioCFE_entreEmpresas envelope = sandbox::supplier_envelope(sandbox::company_ruc, site.clock);
    // One number serves as sender's id, invoice number and file name, so callers must pass a
    // different one for each mail.
    envelope.caratula.idemisor = envelope.cfe_adendas.at(0).cfe.efact.encabezado.iddoc.nro = number;
    envelope.caratula.x509certificate = pgetcertemp(signer);
    const std::string name = fmt::format("Sob_{}_{}.xml", sandbox::supplier_ruc, number);
    const auto mail =
        compose_mail({.from = {"", std::string(sandbox::supplier_ruc) + "@example.test"},
                      .to = {"", site.account.address},
                      .subject = name,
                      .attachments = {{name, xCryptoSign(signer, 1, envelope.toxml(), "CFE", 1)}},
                      .date = site.clock.instant()});
    site.mailbox.deliver(site.account.address, mail.value_or(""));
}

}  // namespace

double peak_memory_of_report(Site& site, int documents) {
    const Apart daemon(site, documents);
    // One turn is the whole report. The child then stays alive, waiting for another line, so its
    // peak can still be read.
    daemon.take_turn();
    return daemon.megabytes("VmHWM:");
}

Figures weeks() {
    constexpr int passes = 2000;
    constexpr int passes_between_work = 10;
    constexpr std::chrono::minutes rest(10);
    Site site;
    Workstation supplier(site.folder.path(), site.clock);
    supplier.store.connect();
    const Apart daemon(site, 0);
    double early = 0;
    for (int pass = 1; pass <= passes; ++pass) {
        // True for passes 1, 11, 21 and so on up to 1,991: 200 times, with five documents issued
        // and one mail delivered each time.
        if (pass % passes_between_work == 1) {
            site.issue(Site::ticket, 4, 10);
            site.issue(Site::invoice, 1, 10);
            mail_supplier_invoice(site, supplier.context, pass);
        }
        daemon.take_turn();
        // The child learns of the new time with the next turn's line.
        site.clock.shift = site.clock.shift.load() + rest;
        if (pass == passes / 10) {
            early = daemon.megabytes("VmRSS:");
        }
    }
    constexpr std::size_t mails = passes / passes_between_work;
    site.require_all(DgiState::accepted);
    require(site.mailbox.mails("219876540012@example.test").size() == mails, "a copy of each invoice mailed");
    require(site.mailbox.mails(std::string(sandbox::supplier_ruc) + "@example.test").size() == 2 * mails,
            "two acknowledgements of each supplier's invoice");
    // 2,000 rests of 10 minutes are 13 days, 21 hours and 20 minutes; from ten in the morning,
    // that crosses 14 midnights.
    require(site.dgi.reports().size() == 14, "a report for each night");
    // The early reading takes the place of the floor, so the target allows 5% of growth.
    return {{"memory after 2,000 passes against 200", "MB", daemon.megabytes("VmRSS:"), early, 1.05}};
}

void work_apart(const std::filesystem::path& folder, int report_documents) {
    ShiftedClock clock;
    const auto begin_turn = [&clock] {
        std::int64_t shift = 0;
        if (std::cin >> shift) {
            clock.shift = std::chrono::milliseconds(shift);
        }
        // False once the parent has closed its end, which is how the loop learns to stop.
        return std::cin.good();
    };
    const auto next_turn = [&begin_turn] {
        // Standard output is the socket, and the parent takes any byte for the end of the turn, so
        // nothing else may print there.
        std::cout << '.' << std::flush;
        return begin_turn();
    };
    // The first shift is read before the Workstation exists, so that nothing in it sees the
    // unshifted time.
    begin_turn();
    Workstation daemon(folder, clock);
    if (report_documents > 0) {
        daemon.log_in();
        daemon.write_report(report_documents);
        next_turn();
    } else {
        // Bystander calls this in the rest after each pass, so the byte goes out when a pass is
        // over; a false result sets its stop flag.
        daemon.person.after_pass = next_turn;
        require(run_daemon(daemon.context) == 0, "an orderly end");
    }
}

}  // namespace demonio::bench
