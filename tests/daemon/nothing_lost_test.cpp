/*
 * Repeats one small day of work, failing a different operation in each run, and checks that
 * documents, mails and reports all arrive in the end. SmallDay puts faulty wrappers around store,
 * files, web and mail, all fed by one Faults object, and starts the daemon again after a crash.
 * The daemon's own rests drive the day: next_pass moves the clock, disarms the fault and finally
 * stops the program. A last test lets two daemons work on one database at the same time and checks
 * that no document is signed twice.
 */
#include <set>
#include <thread>

#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/daemon.h"
#include "daemon/working_day.h"
#include "platform/mime.h"
#include "sandbox/supplier.h"
#include "support/faults.h"

namespace demonio {
namespace {

using namespace std::chrono_literals;
using ::testing::AnyOf;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::SizeIs;

const std::string& supplier_mail() {
    FakeClock clock;
    // Built once for all the runs, so the mail delivered and the attachment compared at the end
    // are the same bytes.
    static const std::string mail = sandbox::supplier_mail(
        sandbox::company_ruc, sandbox::company_ruc + std::string("@example.test"), clock);
    return mail;
}

/// A ticket, an invoice to a firm, a supplier's mail and a night, with one operation failing.
class SmallDay : public WorkingDay {
public:
    // The documents are seeded through the plain store, before any wrapper exists, so the setup
    // uses up none of the counted operations.
    SmallDay(Failure failure, int turn) : faults(failure, turn) {
        ticket(1);
        invoice(1);
        mailbox.deliver(ruc + "@example.test", supplier_mail());
        person.on_wait = [this](std::chrono::milliseconds time) { next_pass(time); };
    }

    /// Starts the program again each time it dies.
    void live() {
        for (int lives = 0; !person.stop; ++lives) {
            // Life 0 may end by the fault and life 1 has to reach the stop; a third start fails
            // the test.
            ASSERT_LT(lives, 2) << "One fault ended the program twice: "
                                << ::testing::PrintToString(person.notices);
            // A restarted program remembers nothing, so wrappers and Context are new in each life,
            // while `faults`, the database, the folder and DGI carry on.
            FaultyStore faulty_store(store, faults);
            FaultyFiles faulty_files(files, faults);
            FaultyWeb faulty_web(web, faults);
            FaultyMail faulty_mail(mail, faults);
            Context fresh{settings, host, clock, person, faulty_store, faulty_files, faulty_web, faulty_mail};
            try {
                // An error may also end the program with a return code. It is ignored, because the
                // loop starts the program again until the stop is set.
                std::ignore = run_daemon(fresh);
            } catch (const Crash&) {
                // The death of a process would end its database session and any open transaction.
                // The store object survives the exception, so the session is cut here.
                store.disconnect();
            }
        }
    }

    void expect_nothing_lost() {
        for (const auto& [key, type] : {std::pair(DocumentKey{"FCTKE A", 1}, 101), {{"FCFAE A", 1}, 111}}) {
            EXPECT_EQ(state(key), "2");
            // Exactly one version, with the digest in the row: neither a lost answer nor a restart
            // may lead to a second signature.
            EXPECT_THAT(dgi.cfe_versions({type, "A", 1}), ElementsAre(column(key, "DocuDigest")));
            EXPECT_EQ(dgi.cfe_state({type, "A", 1}), "AE");
        }
        // The result is a set, so a mail sent again after a lost answer is allowed, but a missing
        // one is not.
        EXPECT_THAT(mailed_to(client_address, {"CFE"}), ElementsAre("CFE"));
        EXPECT_THAT(mailed_to(sandbox::supplier_ruc + std::string("@example.test"), {"ACKSobre", "ACKCFE"}),
                    ElementsAre("ACKCFE", "ACKSobre"));
        EXPECT_EQ(files.read(std::string("EFACTUR\\ACEPTADS\\") + sandbox::supplier_envelope_name),
                  parse_mail(supplier_mail())->attachments.at(0).bytes);

        // Half a file would have been refused for its form, not as a repeat.
        const auto motive = [](const char* repeat) {
            // An empty code means no rejection. S08 and R05 are the refusals of a repeat, which is
            // expected when the first sending arrived but its answer was lost.
            return Field(&standin::Motive::code, AnyOf("", repeat));
        };
        EXPECT_THAT(dgi.envelopes(), Each(Field(&standin::Envelope::motive, motive("S08"))));
        EXPECT_THAT(dgi.reports(), Each(Field(&standin::Report::motive, motive("R05"))));
        EXPECT_EQ(documents_in_accepted_report(),
                  query("SELECT COUNT(*) FROM DOCUME WHERE DocuFirmaF = '2025-03-12'"));
        EXPECT_THAT(xadir(files, "EFACTUR\\*.xml"), IsEmpty());
        EXPECT_THAT(xadir(files, "EFACTUR\\RECIBIDS\\*.xml"), IsEmpty());
    }

    Faults faults;

private:
    /// Two passes by day and one after the night's report can meet the fault; then the daemon runs unharmed.
    void next_pass(std::chrono::milliseconds rest) {
        // Only the minute's rest between passes is counted; other waits get a typed text and go
        // on.
        if (rest != 60s) {
            person.type("x");
            return;
        }
        // The count outlives a restart, so the jump into the night happens once and the stop comes
        // at the sixth rest, whichever life reaches it.
        if (++passes_ == 2) {
            clock.set("2025-03-13 02:10:00");
        } else if (passes_ == 3) {
            faults.disarm();
        }
        person.stop = passes_ == 6;
    }

    /// Which of `elements` came, with a good signature, in the mails to an address.
    std::set<std::string> mailed_to(const std::string& address, const std::vector<std::string>& elements) {
        std::set<std::string> found;
        for (const std::string& raw : mailbox.mails(address)) {
            const std::string attachment = parse_mail(raw).value().attachments.at(0).bytes;
            const auto element = std::ranges::find_if(elements, [&](const std::string& name) {
                return standin::check_signature(attachment, name).empty();
            });
            // An attachment that passes no signature check is added whole, so the failed
            // comparison shows what was sent.
            found.insert(element != elements.end() ? *element : attachment);
        }
        return found;
    }

    std::string documents_in_accepted_report() {
        std::string count = "no accepted report";
        for (const standin::Report& report : dgi.reports()) {
            if (report.date == "2025-03-12" && report.state == "AR") {
                count = value_of(report.text, "CantComprobantes");
            }
        }
        return count;
    }

    int passes_ = 0;
};

constexpr int shares = 4;  // of the turns, so that they can run side by side

class NothingLost : public ::testing::TestWithParam<std::tuple<Failure, int>> {};

TEST_P(NothingLost, WhicheverOperationFails) {
    const auto [failure, share] = GetParam();
    // With four shares, share 0 takes turns 1, 5, 9 and share 3 takes 4, 8, 12, so together they
    // cover each turn once.
    int turn = share + 1;
    for (;; turn += shares) {
        SmallDay day(failure, turn);
        day.live();
        day.expect_nothing_lost();
        ASSERT_FALSE(HasFailure()) << "after operation " << turn << " failed: " << day.faults.struck;
        // Nothing was struck, so the day had fewer operations than this turn before the fault was
        // disarmed, and higher turns would find none either.
        if (day.faults.struck.empty()) {
            break;
        }
    }
    EXPECT_GT(turn, 50) << "The day ran through without meeting its faults";
    RecordProperty("operations", turn);
}

std::string case_name(const ::testing::TestParamInfo<NothingLost::ParamType>& test) {
    constexpr std::array names{"Error", "LostAnswer", "Crash"};
    // The last parameter of Combine varies fastest: index 6 gives 6 / 4 = 1 and 6 % 4 = 2, hence
    // LostAnswer2. The names must keep the order of the Values below.
    return names.at(test.index / shares) + std::to_string(test.index % shares);
}

INSTANTIATE_TEST_SUITE_P(As, NothingLost,
                         ::testing::Combine(::testing::Values(Failure::error, Failure::lost_answer,
                                                              Failure::crash),
                                            ::testing::Range(0, shares)),
                         case_name);

TEST(TwoDaemons, OnOneDatabaseSignEachDocumentOnce) {
    constexpr int documents = 60;
    WorkingDay first(Database::postgresql);
    for (int number = 1; number <= documents; ++number) {
        first.invoice(number);
    }
    // The second has a folder of its own and a clock that is ahead, so its signature of a document would
    // differ.
    WorkingDay second;
    second.host.computer_name = "PC02";
    // The second now works on the first's database, and the counts below, all read from `first`,
    // cover the work of both.
    second.settings = first.settings;
    second.clock.sleep(5s);
    // The second daemon runs on another thread and needs a connection of its own.
    OdbcDataStore connection(first.settings.database);
    Context sharing{second.settings, second.host,  second.clock, second.person,
                    connection,      second.files, second.web,   second.mail};

    const auto three_passes = [](WorkingDay& day, Context& context) {
        day.person.on_wait = [&day, rests = 0](auto) mutable { day.person.stop = ++rests >= 3; };
        EXPECT_EQ(run_daemon(context), 0) << ::testing::PrintToString(day.person.notices);
    };
    std::thread beside([&] { three_passes(second, sharing); });
    three_passes(first, first.context);
    beside.join();
    first.person.stop = second.person.stop = false;
    // Work cut off by the stop is finished one daemon after the other. Both must run again,
    // because each has its files in its own folder.
    three_passes(first, first.context);
    three_passes(second, sharing);

    EXPECT_EQ(first.query("SELECT DISTINCT DocuStatDG FROM DOCUME"), "2");
    EXPECT_THAT(first.dgi.envelopes(), SizeIs(documents));
    EXPECT_THAT(first.mailbox.mails(WorkingDay::client_address), SizeIs(documents));
    for (int number = 1; number <= documents; ++number) {
        EXPECT_THAT(first.dgi.cfe_versions({111, "A", number}), SizeIs(1));
    }
    EXPECT_EQ(first.query("SELECT COUNT(*) FROM AUDITO WHERE AudiTexto LIKE 'ENVIA%'"),
              std::to_string(documents));
    // How the two shared the work depends on timing, so it is recorded and not checked.
    RecordProperty("signed_by_the_second",
                   first.query("SELECT COUNT(*) FROM AUDITO WHERE LogiWkSt = 'PC02'"));
}

}  // namespace
}  // namespace demonio
