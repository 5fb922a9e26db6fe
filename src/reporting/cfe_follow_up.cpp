/*
 * Settles one sent CFE whose row is still pending. `pdaemdgi3` needs a certificate, then `follow`
 * locks the row, copies it into a SentDocument and asks DGI either with the stored token or by
 * key. Both paths change only that copy; `write_back` then stores state, XML and response id in
 * one update, and the commit releases the lock. Without a verdict the copy goes back as it was
 * read, so the row stays pending.
 */
#include "reporting/cfe_follow_up.h"

#include <algorithm>

#include "base/text.h"
#include "base/xml_text.h"
#include "refdata/cfe_type.h"
#include "reporting/direct_query.h"
#include "reporting/token_query.h"
#include "signing/certificate.h"

namespace demonio {
namespace {

constexpr std::string_view accepted_note = "\r\n---\r\nAprobado sin Token";
constexpr std::string_view rejected_note = "\r\n---\r\nRechazado sin Token";
constexpr std::int64_t largest_id = 9'999'999'999;  // that DocuIdResp holds

struct SentDocument {
    DocumentKey key;
    std::string DocuFirmaT;
    std::string DocuXML;
    std::int64_t DocuIdResp = 0;
    DgiState DocuStatDG = DgiState::pending;

    // Trimming first puts the note directly behind the XML, whatever blanks the column gave back.
    void settle(DgiState state, std::string_view note) {
        DocuStatDG = state;
        DocuXML = trim(DocuXML).append(note);
    }
};

// The state is part of the condition, so a row that another pass has settled meanwhile gives
// nothing. The update lock then holds it until the commit in `pdaemdgi3`.
std::optional<SentDocument> lock_pending(DataStore& store, const DocumentKey& key) {
    const auto row = store.first(R"(SELECT DocuFirmaT, DocuIdResp, DocuXML FROM DOCUME {updlock}
                                    WHERE DocuTip = ? AND DocuNro = ? AND DocuStatDG = 1)"_sql,
                                 {key.DocuTip, key.DocuNro});
    if (!row) {
        return std::nullopt;
    }
    return SentDocument{key, row->text("DocuFirmaT"), row->text("DocuXML"), row->big_integer("DocuIdResp")};
}

void write_back(DataStore& store, const SentDocument& document) {
    store.write(
        "UPDATE DOCUME SET DocuStatDG = ?, DocuXML = ?, DocuIdResp = ? WHERE DocuTip = ? AND DocuNro = ?"_sql,
        {document.DocuStatDG, document.DocuXML, document.DocuIdResp, document.key.DocuTip,
         document.key.DocuNro});
}

/// With the token, DGI named the moment from which it takes the query.
bool too_early(Clock& clock, const SentDocument& document) {
    return pgetisotime(value_of(document.DocuXML, "Fechahora")) > clock.now();
}

void follow_by_token(Context& context, SentDocument& document, const std::string& query) {
    show_query(context.person, document.key);
    const int dgi_type = dgi_type_of(context, document.key.DocuTip, document.DocuXML);
    const auto verdicts = ask_by_token(context, query, dgi_type, document.key.DocuNro);
    // The answer can hold several verdicts; the signing time picks the one for this document. Only
    // the first 20 characters of DGI's timestamp have to match.
    const auto verdict = std::ranges::find_if(verdicts, [&](const CfeVerdict& candidate) {
        return document.DocuFirmaT.starts_with(left(candidate.TmstCFE, 20));
    });
    if (verdict == verdicts.end()) {
        return;
    }
    if (verdict->accepted()) {
        document.DocuStatDG = DgiState::accepted;
    } else if (verdict->rejected()) {
        // It may have been rejected only because another envelope had already brought it in.
        const DirectVerdict second_opinion = verdict_in(pconsultacfe(context, document.key));
        // Any answer but these two, silence included, leaves the document pending, so a later pass
        // asks again.
        if (second_opinion == DirectVerdict::accepted) {
            document.settle(DgiState::accepted, accepted_note);
        } else if (second_opinion == DirectVerdict::rejected) {
            document.settle(DgiState::rejected, verdict->MotivosRechazoCF + crlf);
        }
    }
    const std::int64_t id = leading_integer(value_of(query, "IdReceptor"));
    // Covers both ways of being accepted above. An id that is negative or longer than ten digits
    // is not stored, and the old one stays.
    if (document.DocuStatDG == DgiState::accepted && id >= 0 && id <= largest_id) {
        document.DocuIdResp = id;
    }
}

void follow_directly(Context& context, SentDocument& document) {
    const DirectVerdict verdict = verdict_in(pconsultacfe(context, document.key));
    if (verdict == DirectVerdict::accepted) {
        document.settle(DgiState::accepted, accepted_note);
    } else if (verdict == DirectVerdict::rejected) {
        document.settle(DgiState::rejected, rejected_note);
    } else if (verdict == DirectVerdict::never_received && refused_as_repeat(document.DocuXML)) {
        // Changes the state only: DocuXML keeps the refusal on which this rests.
        document.DocuStatDG = DgiState::envelope_rejected;
    }
}

void follow(Context& context, const DocumentKey& key) {
    if (auto document = lock_pending(context.store, key)) {
        if (too_early(context.clock, *document)) {
            return;
        }
        if (const std::string query = gettoken(document->DocuXML, "ConsultaCFE"); !query.empty()) {
            follow_by_token(context, *document, query);
        } else {
            follow_directly(context, *document);
        }
        write_back(context.store, *document);
    }
    context.person.status(" ");
}

}  // namespace

void pdaemdgi3(Context& context, const DocumentKey& key) {
    if (!is_blank(pgetcertemp(context))) {
        follow(context, key);
    }
    // Also needed when it was too early to ask, since `follow` then returns with the row still
    // locked.
    context.store.commit();
}

}  // namespace demonio
