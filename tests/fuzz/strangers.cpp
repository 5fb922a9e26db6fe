// A libFuzzer target over what strangers control; scripts/fuzz builds and runs it. An input's first byte
// picks a road, and the rest is the mail, the envelope or the answer that the real steps meet on it.
#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include <fmt/core.h>

#include "base/encoding.h"
#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/envelope_posting.h"
#include "daemon/single_envelope.h"
#include "exchange/mailing.h"
#include "exchange/received_envelopes.h"
#include "exchange/saved_mails.h"
#include "refdata/dollar_rate.h"
#include "reporting/cfe_follow_up.h"
#include "reporting/daily_report.h"
#include "reporting/direct_query.h"
#include "reporting/reconciliation.h"
#include "reporting/report_posting.h"
#include "sandbox/supplier.h"
#include "signing/certificate.h"
#include "standin/checks.h"
#include "support/business.h"
#include "support/documents.h"

namespace demonio {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view forwarded_mail =
    "Received: by b; Wed, 12 Mar 2025 09:00:00 -0300\nFrom: Ventas <a@example.test>\n"
    "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/xml; "
    "name=\"=?latin1?Q?=F1.xml?=\"\n\n1\n"
    "--b\nContent-Type: message/rfc822\n\nTo: g: c@example.test;\n"
    "Content-Disposition: attachment; filename*=utf-8''..%2F%C3%91.xml\n\n2\n--b--\n";

void require(bool holds, std::string_view promise) {
    if (!holds) {
        fmt::print(stderr, "Broken promise: {}\n", promise);
        std::abort();
    }
}

/// Gives one answer to every call, and falls silent after a few. Until it is given one, it asks the stand-in
/// and remembers what it heard.
class Impostor final : public WebService {
public:
    explicit Impostor(WebService& real) : real_(real) {}

    void answer_with(std::string_view answer) {
        answer_ = as_utf8(std::string(answer));
        calls_left_ = 6;
    }

    bool available() override { return true; }
    std::string callws(Server server, std::string_view wsurl, std::string_view soap_action,
                       std::string_view rut, std::string_view request) override {
        if (answer_) {
            return --calls_left_ >= 0 ? *answer_ : "";
        }
        const std::string answer = real_.callws(server, wsurl, soap_action, rut, request);
        heard += answer;
        return answer;
    }
    HttpAnswer get(Server /*server*/, std::string_view /*url*/) override {
        return {200, answer_.value_or("")};
    }

    std::string heard;

private:
    WebService& real_;
    std::optional<std::string> answer_;
    int calls_left_ = 0;
};

/// The sample company with a signed invoice and a daily report. It runs on PostgreSQL, which unlike SQLite
/// refuses a value that does not fit its column.
class Victim : public Business {
public:
    Victim() : Business(Database::postgresql) {
        require(!pgetcertemp(exposed_).empty(), "the certificate loads");
        sql("UPDATE EMPRES SET EmprEMailC = '';");  // so that mailing ends once the client's row is written
        penviacfe(exposed_, key_);
        prepdiar(exposed_, clock.today(), 1);
        for (const auto& [path, bytes] : take_files()) {
            const std::string name = to_lower(path.filename().string());
            if (name.starts_with("sob") && !name.ends_with("ad.xml")) {
                envelope_ = bytes;
            } else if (name.starts_with("rep")) {
                report_ = bytes;
            }
        }
        require(!envelope_.empty() && !report_.empty(), "the sample gives an envelope and a report");
    }

    /// The seeds are what the sample supplier sends and what the stand-in answers.
    void write_seeds(const fs::path& corpus) {
        int count = 0;
        const auto seed = [&](Road road, std::string_view bytes) {
            const auto index = static_cast<char>(std::ranges::find(roads, road) - roads.begin());
            std::ofstream(corpus / fmt::format("seed{}", ++count), std::ios::binary) << index << bytes;
        };
        const std::string raw = sandbox::supplier_mail(ruc, "compras@example.test", clock);
        seed(&Victim::receive_mail, raw);
        seed(&Victim::receive_mail, forwarded_mail);
        seed(&Victim::receive_envelope, parse_mail(raw).value().attachments.at(0).bytes);
        seed(&Victim::receive_envelope, sandbox::supplier_envelope(ruc, clock).toxml());
        const auto seed_with_answers = [&](Road road) {
            (this->*road)("");
            seed(road, std::exchange(impostor_.heard, {}));
        };
        seed_with_answers(&Victim::ask_directly);  // while DGI knows nothing of the invoice
        std::for_each(roads.begin() + first_answer_road, roads.end(), seed_with_answers);
        // The second time, DGI refuses what is repeated and rejects the invoice.
        dgi.set_cfe_answers({111, "A", 1}, "BE", "BE");
        std::for_each(roads.begin() + first_answer_road, roads.end(), seed_with_answers);
    }

    /// No exception may escape, and the processor time must be in proportion to the input.
    void suffer(std::size_t road, std::string_view bytes) {
        const std::clock_t start = std::clock();
        impostor_.answer_with(bytes);
        (this->*roads.at(road % roads.size()))(bytes);
        person.statuses.clear();
        clock.sleep(std::chrono::milliseconds(2));  // an audit row's key is its time
        const double seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        require(seconds < 2 + 20e-6 * static_cast<double>(bytes.size()), "time stays near linear");
    }

private:
    using Road = void (Victim::*)(std::string_view);
    using FileSet = std::map<fs::path, std::string>;

    void receive_mail(std::string_view raw) {
        const auto incoming = parse_mail(raw);
        if (!incoming) {
            std::ignore = receipt_of(raw);  // which an unreadable mail is kept by
            return;
        }
        const Date day = clock.local_time(incoming->received.value_or(clock.instant())).date;
        require(
            SavedMails::load(files, folders_, clock.today()).value().save("0", {day}, incoming->attachments),
            "a mail is saved");
        files.remove(folders_.waiting + ".casilla");
        std::set<std::string> contents;
        for (const auto& [path, bytes] : take_files()) {
            const std::string name = path.filename().string();
            require(path.parent_path() == "EFACTUR/RECIBIDS", "an attachment stays in its folder");
            require(is_utf8(name) && !name.starts_with('.'), "an attachment has a plain name");
            contents.insert(bytes);
        }
        for (const Attachment& attachment : incoming->attachments) {
            require(contents.contains(attachment.bytes), "no attachment is lost");
        }
    }

    void receive_envelope(std::string_view envelope) {
        folder.put("EFACTUR/RECIBIDS/sob.xml", envelope);
        const AnswerResult result = packcfe(exposed_, folders_.received + "sob.xml");
        FileSet left = take_files();
        const bool accepted = left.contains("EFACTUR/ACEPTADS/sob.xml");
        const auto filed = left.extract(accepted ? "EFACTUR/ACEPTADS/sob.xml" : "EFACTUR/RECHAZDS/sob.xml");
        require(!filed.empty() && filed.mapped() == envelope, "an envelope is filed as it came");
        const std::size_t due = result != AnswerResult::answered ? 0 : accepted ? 2 : 1;
        require(left.size() == due, "an envelope gets the acknowledgements that are due");
        for (const auto& [path, xml] : left) {
            // The signature was made over the bytes, so it verifies only if they are well-formed and
            // canonical.
            const bool of_cfes = path.string().starts_with("EFACTUR/ME_");
            const std::string problem =
                standin::check_signature(xml, of_cfes ? "ACKCFE" : "ACKSobre") +
                standin::check_schema(xml, of_cfes ? "ACKCFE_Partes.xsd" : "ACKSobre.xsd");
            require(problem.empty(), "an acknowledgement verifies and is valid: " + problem);
        }
    }

    void post_and_follow(std::string_view /*answer*/) {
        make_pending("");
        folder.put("EFACTUR/sob.xml", envelope_);
        std::ignore = post_envelope(exposed_, folders_, "sob.xml", envelope_);
        require_kept("sob.xml", envelope_);
        if (token_query_.empty()) {
            token_query_ = gettoken(query("SELECT DocuXML FROM DOCUME"), "ConsultaCFE");
        }
        pdaemdgi3(exposed_, key_);
    }

    void follow_by_token(std::string_view /*answer*/) {
        make_pending(token_query_);
        pdaemdgi3(exposed_, key_);
    }

    void ask_directly(std::string_view /*answer*/) {
        make_pending("<Motivo>S08</Motivo>");
        pdaemdgi3(exposed_, key_);
        make_pending("<Motivo>S08</Motivo>");
        pajudgi(exposed_, key_);
    }

    void post_report(std::string_view /*answer*/) {
        folder.put("EFACTUR/rep.xml", report_);
        pdaemdgi4(exposed_);
        require_kept("rep.xml", report_);
    }

    void ask_for_report(std::string_view /*answer*/) { std::ignore = pstatrep(exposed_, clock.today()); }

    void ask_for_receiver(std::string_view /*answer*/) {
        folder.put("EFACTUR/ENVIADS/sob.xml", envelope_);
        std::ignore = pdaemdgi5(exposed_, firm_ruc, "sob.xml");
        take_files();
        require(
            store.first("SELECT DeudFAElec FROM DEUDOR WHERE DeudFAElec < ?"_sql, {Date()}) == std::nullopt,
            "no date is earlier than SQL Server's first");
    }

    void ask_for_rate(std::string_view /*answer*/) {
        store.write("DELETE FROM COTIZA"_sql);
        pdaemdgi9(exposed_);
        require(!store.first("SELECT Imp_cotiz FROM COTIZA WHERE Imp_cotiz <= 0"_sql),
                "a stored rate is one");
        std::ignore = pgetcot(exposed_, clock.today(), "USD");
    }

    void make_pending(const std::string& DocuXML) {
        store.write("UPDATE DOCUME SET DocuStatDG = 1, DocuXML = ?"_sql, {DocuXML});
    }

    /// Our own file is still in the e-invoice folder or was filed, with at most DGI's answer beside it.
    void require_kept(const std::string& name, const std::string& bytes) {
        const FileSet left = take_files();
        const auto ours =
            std::ranges::find_if(left, [&](const auto& file) { return file.first.filename() == name; });
        require(ours != left.end() && ours->second == bytes, "what was posted is kept");
        require(left.size() <= 2 && left.begin()->first.parent_path() == left.rbegin()->first.parent_path(),
                "an answer is filed beside what it answers");
    }

    /// Removes every file of the working folder but the certificate's, and gives them.
    FileSet take_files() {
        FileSet found;
        for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
            const fs::path path = entry.path().lexically_relative(folder.path());
            if (entry.is_regular_file() && path != "empresa.pem" && path != "empresa.pfx") {
                found[path] = readstringfromfile(files, path.string());
            }
        }
        for (const auto& file : found) {
            fs::remove(folder.path() / file.first);
        }
        return found;
    }

    static constexpr int first_answer_road = 2;
    static constexpr std::array<Road, 9> roads{
        &Victim::receive_mail,    &Victim::receive_envelope, &Victim::post_and_follow,
        &Victim::follow_by_token, &Victim::ask_directly,     &Victim::post_report,
        &Victim::ask_for_report,  &Victim::ask_for_receiver, &Victim::ask_for_rate};

    Impostor impostor_{web};
    Context exposed_{settings, host, clock, person, store, files, impostor_, mail};
    const InvoiceFolders folders_ = invoice_folders(context);
    const DocumentKey key_ = add_document(*this, 111, 1);
    std::string envelope_;
    std::string report_;
    std::string token_query_;  // from the stand-in's answer to the first post
};

Victim& victim() {
    static Victim company;
    return company;
}

/// `bytes` with a piece of them repeated up to half a megabyte, since a short input hides a quadratic cost.
std::string stretched(std::string_view bytes, std::size_t choice) {
    const std::size_t at = choice % bytes.size();
    const std::string_view piece = bytes.substr(at, 1 + choice / bytes.size() % 64);
    std::string longer(bytes.substr(0, at));
    while (longer.size() < 500'000) {
        longer += piece;
    }
    return longer.append(bytes.substr(at));
}

}  // namespace
}  // namespace demonio

/// The last argument is the corpus folder, or else one input to run again.
extern "C" int LLVMFuzzerInitialize(const int* argc, char*** argv) {
    const std::filesystem::path last = (*argv)[*argc - 1];
    const demonio::TempFolder unused;
    demonio::victim().write_seeds(std::filesystem::is_directory(last) ? last : unused.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t one_in = 512;
    if (size > 1) {
        const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
        demonio::victim().suffer(data[0], bytes);
        if (const std::size_t hash = std::hash<std::string_view>()(bytes); hash % one_in == 0) {
            demonio::victim().suffer(data[0], demonio::stretched(bytes, hash / one_in));
        }
    }
    return 0;
}
