#pragma once

#include "base/document_key.h"
#include "bench/workstation.h"
#include "standin/dgi.h"
#include "standin/mailbox.h"
#include "support/temp_folder.h"

namespace demonio::bench {

/// What surrounds a daemon: a new sandbox without documents, its stand-ins, and the application that issues
/// documents. Its clock starts at ten this morning, far from midnight and the night's work.
class Site {
public:
    static constexpr char ticket[] = "FCTKE A";
    static constexpr char invoice[] = "FCFAE A";

    Site();

    /// Adds documents that are due today, with numbers that follow each other; gives the first.
    DocumentKey issue(const std::string& DocuTip, int count, int lines);
    /// Makes all documents accepted ones that were signed today.
    void mark_accepted();
    /// Throws unless every document that was issued is in `state`.
    void require_all(DgiState state);

    TempFolder folder;
    ShiftedClock clock;
    Settings settings;
    OdbcDataStore store{settings.database};
    standin::Dgi dgi;
    standin::MailAccount account;
    standin::Mailbox mailbox;

private:
    int issued_ = 0;
};

}  // namespace demonio::bench
