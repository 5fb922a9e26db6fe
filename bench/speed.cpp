#include "bench/speed.h"

#include <future>
#include <list>

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"
#include "bench/floors.h"
#include "bench/memory.h"
#include "bench/site.h"
#include "daemon/cfe_builder.h"
#include "daemon/dispatch.h"
#include "sandbox/schema.h"
#include "signing/dgi_call.h"
#include "signing/xml_signature.h"

namespace demonio::bench {
namespace {

constexpr int lines = 10;

/// A site with a daemon in this process, logged in.
struct Office : Site {
    Office() { daemon.log_in(); }

    /// Milliseconds a document of the one pass that takes `count` new ones to state 2.
    double settle(int count, clockid_t timer) {
        issue(ticket, count, lines);
        const double time = milliseconds_of([this] { daemon.pass(); }, timer);
        require_all(DgiState::accepted);
        return time / count;
    }

    Workstation daemon{folder.path(), clock};
};

/// Commits and durable files of a real envelope's text, in a database and a folder of their own so that
/// neither side pays for the other's checkpoints.
class BareStorage {
public:
    /// Has the office envelope one document, for its text.
    explicit BareStorage(Office& office) {
        Files& files = office.daemon.files;
        pdaemdgi(office.daemon.context, office.issue(Site::ticket, 1, lines));
        text_ = readstringfromfile(files, "EFACTUR/" + xadir(files, "EFACTUR/*.xml").at(0).name);
        sandbox::run_script(store_, "CREATE TABLE FLOOR (Number INTEGER PRIMARY KEY, Content TEXT)");
    }

    void commit() {
        store_.write("INSERT INTO FLOOR VALUES (?, ?)"_sql, {++number_, text_});
        store_.commit();
    }
    void write_file() { write_durably(folder_.path() / fmt::format("{}.xml", ++number_), text_); }

private:
    TempFolder folder_;
    OdbcDataStore store_{{.connection = sandbox::create_sqlite_file(folder_.path() / "floor.db")}};
    std::string text_;
    int number_ = 0;
};

/// Gives every document of the type of `first` what DGI's acceptance leaves in its row: the envelope that the
/// daemon signs for `first`, DGI's query after it, and DGI's number for the envelope.
void store_accepted_envelopes(Office& office, const DocumentKey& first) {
    pdaemdgi(office.daemon.context, first);
    const auto signed_row = office.store.first(
        "SELECT DocuXML FROM DOCUME WHERE DocuTip = ? AND DocuNro = ?"_sql, {first.DocuTip, first.DocuNro});
    require(signed_row && !signed_row->text("DocuXML").empty(), "a signed envelope");
    const std::string DocuXML = signed_row->text("DocuXML") + crlf +
                                "<Fechahora>2025-03-12T10:00:05-03:00</Fechahora>" + crlf +
                                state_query("10000001", std::string(344, 'T')) + crlf;
    office.store.write("UPDATE DOCUME SET DocuXML = ?, DocuIdResp = 10000001 WHERE DocuTip = ?"_sql,
                       {DocuXML, first.DocuTip});
    office.store.commit();
}

/// The columns that a report needs, each table in the order in which it is stored, and nothing done with
/// them.
void read_rows_once(DataStore& store, int documents) {
    int rows = 0;
    for (const Sql statement :
         {R"(SELECT DocuTip, DocuNro, SucuCod, DocuStatDG, DocuFchEmi, DocuAfcFch, DocuMoneda, DocuCotiza,
                    DocuMerca, DocuPorIva, DocuDto1, DocuDto2, DocuXML FROM DOCUME)"_sql,
          "SELECT DocuNro, DocuNetoLi, DLinIndFac, Por_iva, Precio, DocuCantid FROM DOCULI"_sql}) {
        store.run(statement, {}, OnLock::repeat, [&rows](const Row&) { ++rows; });
    }
    require(rows == 4 * documents, "the rows of every document");
}

}  // namespace

Figures signing() {
    Office office;
    Context& context = office.daemon.context;
    dgi_EnvioCFE unsigned_envelope;
    unsigned_envelope.cfes.push_back(pcargacfe(context, office.issue(Site::ticket, 1, lines)).cfe);
    const std::string cfe = gettoken(unsigned_envelope.toxml(), "CFE");
    const BareSigner bare;
    std::string signed_cfe;
    const auto times = medians_in_turns(
        2001, {[&] { bare.sign(); }, [&] { signed_cfe = xCryptoSign(context, 1, cfe, "CFE", 0); },
               [&] { bare.sign_with_xmlsec(cfe); }});
    require(
        all_tokens(signed_cfe, "Item").size() == lines && standin::check_signature(signed_cfe, "CFE").empty(),
        "a signature that verifies");
    return {{"xCryptoSign of a 10-line CFE", "ms", times[1], times[0], 1.3},
            {"  libxmlsec on the same CFE", "ms", times[2], times[0]}};
}

Figures envelope() {
    constexpr int rounds = 501;
    Office office;
    BareStorage storage(office);
    const BareSigner bare;
    DocumentKey key = office.issue(Site::ticket, rounds, lines);
    const auto floor = [&] {
        bare.sign();
        storage.commit();
        storage.write_file();
    };
    const auto next_document = [&] {
        pdaemdgi(office.daemon.context, key);
        ++key.DocuNro;
    };
    const auto times = medians_in_turns(rounds, {floor, next_document});
    office.require_all(DgiState::pending);
    return {{"row to committed envelope file", "ms", times[1], times[0], 2}};
}

Figures processor() {
    constexpr int rounds = 9;
    constexpr int documents = 100;
    Office office;
    BareStorage storage(office);
    office.daemon.pass();
    const BareSigner bare;
    const auto three_signatures = [&bare] {
        bare.sign();
        bare.sign();
        bare.sign();
    };
    // The signature, the reference, the receipt and the verdict; the envelope and DGI's answer to it.
    const auto with_storage = [&] {
        three_signatures();
        for (int file = 0; file < 2; ++file) {
            storage.commit();
            storage.commit();
            storage.write_file();
        }
    };
    std::vector<double> times;
    std::vector<double> floors;
    std::vector<double> stored;
    for (int round = 0; round < rounds; ++round) {
        times.push_back(office.settle(documents, processor_time));
        const auto least = medians_in_turns(documents / 2, {three_signatures, with_storage}, processor_time);
        floors.push_back(least[0]);
        stored.push_back(least[1]);
    }
    return {{"processor time a document, row to state 2", "ms", median(times), median(floors), 3},
            {"  bare: 3 signatures, 4 commits and 2 files", "ms", median(stored), median(floors)}};
}

Figures growth() {
    // A pass cannot be cut into turns, so short ones run beside the long one from its start to its end.
    // Both figures are then means over the same stretch of time.
    Office office;
    auto long_pass = std::async(std::launch::async, [&office] { return office.settle(10'000, wall_time); });
    std::list<Office> new_offices;  // all kept to the end: removing their files would slow the long pass
    double short_passes = 0;
    do {
        short_passes += new_offices.emplace_back().settle(1'000, wall_time);
    } while (long_pass.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    return {{"time a document, 10,000 waiting against 1,000", "ms", long_pass.get(),
             short_passes / static_cast<double>(new_offices.size()), 1.25}};
}

Figures report() {
    constexpr int documents = 100'000;
    Office office;
    store_accepted_envelopes(office, office.issue(Site::ticket, documents * 4 / 5, 3));
    store_accepted_envelopes(office, office.issue(Site::invoice, documents / 5, 3));
    office.mark_accepted();
    const auto times = medians_in_turns(5, {[&] { read_rows_once(office.daemon.store, documents); },
                                            [&] { office.daemon.write_report(documents); }});
    return {{"daily report of 100,000 documents", "ms", times[1], times[0], 4},
            {"  its peak memory", "MB", peak_memory_of_report(office, documents), 0, 150}};
}

}  // namespace demonio::bench
