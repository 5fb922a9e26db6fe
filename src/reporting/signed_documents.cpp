/*
 * Reads the documents signed on a day, with their lines, in the order of type, branch and number.
 * A first scan takes the keys alone and cuts them into pages; each page is then read by one query
 * for the documents and one for the lines, and handed over document by document. No query of this
 * code is still running when the handler is called. The date and status conditions of the scan and
 * of read_documents have to agree, or a page would hold other documents than were counted for it.
 */
#include "reporting/signed_documents.h"

#include <algorithm>

#include "refdata/cfe_type.h"

namespace demonio {
namespace {

/// The drivers hold a whole result in memory, so a large day is read in pieces.
constexpr int documents_per_page = 500;

/// A run of the day's documents of one type and branch.
struct Page {
    std::string DocuTip;
    int SucuCod = 0;
    // The lowest and highest number of the page, both included, as they become the ends of a
    // BETWEEN.
    std::int64_t first = 0;
    std::int64_t last = 0;
    int documents = 0;
};

// Serves both the cutting into pages and signed_keys, so the two see the same selection in the
// same order. A DocuStatus of -8 is the one negative value that is let in.
void for_each_key(DataStore& store, Date date, const DataStore::RowHandler& on_row) {
    store.run(R"(SELECT DocuTip, SucuCod, DocuNro FROM DOCUME {nolock}
                 WHERE DocuFirmaF = ? AND (DocuStatus >= 0 OR DocuStatus = -8)
                 ORDER BY DocuTip, SucuCod, DocuNro)"_sql,
              {date}, OnLock::repeat, on_row);
}

std::vector<Page> pages_of(DataStore& store, Date date) {
    std::vector<Page> pages;
    for_each_key(store, date, [&pages](const Row& row) {
        const std::string& type = row.text("DocuTip");
        const int branch = row.integer("SucuCod");
        const std::int64_t number = row.big_integer("DocuNro");
        // A page ends when the type or branch changes or when it is full: 1,200 documents of one
        // type and branch give pages of 500, 500 and 200. This relies on the order of the rows;
        // unsorted ones would begin a new page at each change.
        if (pages.empty() || pages.back().DocuTip != type || pages.back().SucuCod != branch ||
            pages.back().documents == documents_per_page) {
            // The last number and the count are set below, for the first row of a page as for the
            // others.
            pages.push_back({.DocuTip = type, .SucuCod = branch, .first = number});
        }
        pages.back().last = number;
        ++pages.back().documents;
    });
    return pages;
}

// Type and branch come from the page, because the query fixes them and does not select them. The
// lines are still empty here; read_lines adds them.
SignedDocument document_of(const Page& page, const Row& row) {
    return {.basis = {.DocuTip = page.DocuTip,
                      .DocuFchEmi = row.date("DocuFchEmi"),
                      .DocuAfcFch = row.date("DocuAfcFch"),
                      .CarpFchIni = row.date("CarpFchIni"),
                      .DocuMoneda = row.integer("DocuMoneda"),
                      .DocuCotiza = row.decimal("DocuCotiza")},
            .DocuNro = row.big_integer("DocuNro"),
            .signed_type = signed_type(row.text("DocuXML")),
            .DocuStatDG = static_cast<DgiState>(row.integer("DocuStatDG")),
            .SucuCod = page.SucuCod,
            .SucuCDGI = row.integer("SucuCDGI"),
            .DocuMerca = row.decimal("DocuMerca"),
            .DocuPorIva = row.decimal("DocuPorIva"),
            .DocuDto1 = row.decimal("DocuDto1"),
            .DocuDto2 = row.decimal("DocuDto2")};
}

DocumentLine line_of(const Row& row) {
    return {.DocuNetoLi = row.decimal("DocuNetoLi"),
            .DLinIndFac = row.integer("DLinIndFac"),
            .Por_iva = row.decimal("Por_iva"),
            .Precio = row.decimal("Precio"),
            .DocuCantid = row.decimal("DocuCantid")};
}

std::vector<SignedDocument> read_documents(DataStore& store, Date date, const Page& page) {
    std::vector<SignedDocument> documents;
    // The left joins keep a document whose folder or branch row is missing, where an inner join
    // would drop it from the day. The order by number is needed by the binary search in
    // read_lines.
    store.run(R"(SELECT d.DocuNro, d.DocuStatDG, d.DocuFchEmi, d.DocuAfcFch, d.DocuMoneda, d.DocuCotiza,
                        d.DocuMerca, d.DocuPorIva, d.DocuDto1, d.DocuDto2, d.DocuXML, f.CarpFchIni, s.SucuCDGI
                 FROM DOCUME AS d {nolock}
                 LEFT JOIN FOLDER AS f {nolock} ON f.CarpTipo = d.CarpTipo AND f.CarpNro = d.CarpNro
                 LEFT JOIN SUCU AS s {nolock} ON s.SucuCod = d.SucuCod
                 WHERE d.DocuFirmaF = ? AND d.DocuTip = ? AND d.SucuCod = ? AND d.DocuNro BETWEEN ? AND ?
                   AND (d.DocuStatus >= 0 OR d.DocuStatus = -8)
                 ORDER BY d.DocuNro)"_sql,
              {date, page.DocuTip, page.SucuCod, page.first, page.last}, OnLock::repeat,
              [&](const Row& row) { documents.push_back(document_of(page, row)); });
    return documents;
}

// Has to run after read_documents, with the same page, since it only adds lines to documents that
// are already in the vector.
void read_lines(DataStore& store, Date date, const Page& page, std::vector<SignedDocument>& documents) {
    store.run(R"(SELECT l.DocuNro, l.DocuNetoLi, l.DLinIndFac, l.Por_iva, l.Precio, l.DocuCantid
                 FROM DOCUME AS d {nolock}
                 INNER JOIN DOCULI AS l {nolock} ON l.DocuTip = d.DocuTip AND l.DocuNro = d.DocuNro
                 WHERE d.DocuFirmaF = ? AND d.DocuTip = ? AND d.SucuCod = ? AND d.DocuNro BETWEEN ? AND ?
                   AND l.DocuNroLin > 0)"_sql,
              {date, page.DocuTip, page.SucuCod, page.first, page.last}, OnLock::repeat, [&](const Row& row) {
                  const std::int64_t number = row.big_integer("DocuNro");
                  // The lines come in no set order, so the owner is searched for each one. The
                  // query has no condition on DocuStatus and can bring lines of documents that
                  // read_documents left out; those find no owner and are passed over.
                  const auto owner =
                      std::ranges::lower_bound(documents, number, {}, &SignedDocument::DocuNro);
                  if (owner != documents.end() && owner->DocuNro == number) {
                      owner->lines.push_back(line_of(row));
                  }
              });
}

}  // namespace

std::vector<DocumentKey> signed_keys(DataStore& store, Date date) {
    std::vector<DocumentKey> keys;
    for_each_key(store, date, [&keys](const Row& row) {
        keys.push_back({row.text("DocuTip"), row.big_integer("DocuNro")});
    });
    return keys;
}

void for_each_signed_document(DataStore& store, Date date,
                              const std::function<void(const SignedDocument&)>& on_document) {
    // The list of pages is complete before the first document is handed over. After that, the
    // documents and lines of just one page are held at a time.
    for (const Page& page : pages_of(store, date)) {
        std::vector<SignedDocument> documents = read_documents(store, date, page);
        read_lines(store, date, page, documents);
        std::ranges::for_each(documents, on_document);
    }
}

}  // namespace demonio
