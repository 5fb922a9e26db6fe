#pragma once

#include "base/document_key.h"
#include "standin/mailbox.h"
#include "support/business.h"

namespace demonio {

/// The sample business with a mail server, and ways to give it work and to let the daemon run.
class WorkingDay : public Business {
public:
    static constexpr char client_address[] = "219876540012@example.test";

    explicit WorkingDay(Database database = Database::sqlite);

    /// A due e-Ticket, or a due e-Factura to a firm, issued today.
    DocumentKey ticket(std::int64_t number, const std::string& series = " A");
    DocumentKey invoice(std::int64_t number);
    /// Changes a document's row as another application would.
    void set(const DocumentKey& key, const std::string& assignments);
    [[nodiscard]] std::string column(const DocumentKey& key, const std::string& names);
    [[nodiscard]] std::string state(const DocumentKey& key) { return column(key, "DocuStatDG"); }

    /// One run, which the operator ends with "666" in its `count`-th rest of one or two minutes.
    void run_turns(int count);

    standin::Mailbox mailbox;
};

}  // namespace demonio
