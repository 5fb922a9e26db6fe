/*
 * Checks how a stored document becomes a signed envelope file in EFACTUR, alone or in a batch. The
 * tests seed rows, call one stage directly (penviacfe, pcargacfe3, psobredgi) or let run_turns
 * drive whole passes, and then compare the DOCUME row with the file on disk. Row and file have to
 * agree: DocuStatDG rises to 1 when the CFE is signed and stored, while DocuSobre is filled only
 * after the file is written. A signed CFE without DocuSobre is therefore the state from which
 * later calls must recover without signing again.
 */
#include "base/text.h"
#include "base/xml_text.h"
#include "daemon/batch_envelope.h"
#include "daemon/dispatch.h"
#include "daemon/outbox.h"
#include "daemon/single_envelope.h"
#include "daemon/working_day.h"
#include "signing/xml_signature.h"

namespace demonio {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;
using ::testing::StartsWith;

class Envelopes : public ::testing::Test, public WorkingDay {
protected:
    // The date is fixed at 12 March and holds even for envelopes written after a test has moved
    // the clock, because their CFE was first stored on that day.
    static std::string name(const std::string& ending) {
        return "Sob_211234560019_20250312_" + ending + ".xml";
    }

    // Both checks answer an empty string when they find no fault. They are EXPECTs, so the text is
    // still returned and the caller's own comparisons run as well.
    std::string valid_envelope(const std::string& ending, const char* schema = "EnvioCFE.xsd") {
        std::string text = readstringfromfile(files, "EFACTUR\\" + name(ending));
        EXPECT_EQ(standin::check_schema(text, schema), "");
        EXPECT_EQ(standin::check_signature(text, "CFE"), "");
        return text;
    }

    /// While a folder has its name, a file cannot be written.
    std::filesystem::path obstruct(const std::string& ending) {
        // Putting a child file creates the folder that blocks the name; its path is returned so
        // that the test can clear the way with remove_all.
        return folder.put("EFACTUR/" + name(ending) + "/x", "").parent_path();
    }
};

TEST_F(Envelopes, AnInvoiceToAFirmIsSignedStoredWrittenCopiedAndAudited) {
    const DocumentKey key = invoice(1234);
    set(key, "DocuAdenda = 'Peña & <hijos>'");
    pdaemdgi(context, key);

    // The ending is the CFE type followed by the number in seven digits: 111 and 1234 give
    // 1110001234.
    const std::string envelope = valid_envelope("1110001234");
    const std::string digest = xGetDigest(envelope);
    EXPECT_EQ(column(key, "DocuXML"), envelope);
    EXPECT_EQ(value_of(envelope, "RutReceptor"), "214844360018");
    EXPECT_EQ(column(key, "DocuStatDG, DocuSobre, DocuIdResp, DocuFirmaT, DocuFirmaF, DocuDigest"),
              "1|20250312_1110001234|1110001234|2025-03-12T10:00:00-03:00|2025-03-12|" + digest);
    // The firm's copy has the ending AD and a schema of its own. The addendum is escaped inside
    // Notas, so it is unescaped before it is compared.
    EXPECT_EQ(xml_unescape(value_of(valid_envelope("1110001234AD", "EnvioCFE_entreEmpresas.xsd"), "Notas")),
              "Peña & <hijos>");
    // The number takes seven places here and eight in the status line below, so the two texts
    // differ by one blank.
    EXPECT_EQ(query("SELECT UsuaCod, AudiTexto FROM AUDITO"), "667|ENVIA A DGI FCFAE A   1234 " + digest);
    EXPECT_THAT(person.statuses, ElementsAre("Procesando Comprobante FCFAE A    1234"));
}

TEST_F(Envelopes, WhatIsNotDueIsLeftAlone) {
    sql("INSERT INTO VDTIPO VALUES ('FCTK', 101), ('ERXXE', 182)");
    std::int64_t number = 0;
    // Ten tickets, numbered 1 to 10, each spoilt by one entry of this list.
    for (const char* change : {"DocuStatus = -1", "DocuXML = 'ajeno'", "DocuStatDG = 2", "DocuStatDG = -2",
                               "DocuStatDG = 1, DocuSobre = 'x'", "DocuStatDG = 1", "DocuTip = 'FCTK  A'",
                               "DocuTip = 'ERXXE A'", "DocuTip = 'FCXXE A'", "DocuMoneda = 9"}) {
        set(ticket(++number), change);
    }
    const std::string before = query("SELECT * FROM DOCUME");
    // The keys are read back from the table because three of the changes replace DocuTip.
    for (const Row& row : store.rows("SELECT DocuTip, DocuNro FROM DOCUME"_sql)) {
        pdaemdgi(context, {row.text("DocuTip"), row.integer("DocuNro")});
    }
    EXPECT_EQ(query("SELECT * FROM DOCUME"), before);
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    const DocumentKey without_rate = ticket(++number);
    set(without_rate, "DocuMoneda = 9");
    // Called directly, penviacfe reports the missing rate as refused, where pdaemdgi just leaves
    // such a row as it was.
    EXPECT_EQ(penviacfe(context, without_rate), EnvelopeResult::refused);
}

TEST_F(Envelopes, AStoredCfeIsWrappedAndSignedOnlyIfItIsNot) {
    folder.put("_dgiprueba.txt", "");
    const DocumentKey signed_before = ticket(1);
    const DocumentKey never_signed = ticket(2);
    const std::string first = pcargacfe3(context, signed_before).signed_text;
    // The update below cuts the Signature element out of this text and empties the digest, so the
    // row holds a whole CFE that is not signed.
    const std::string second = pcargacfe3(context, never_signed).signed_text;
    set(never_signed, "DocuDigest = '', DocuXML = '" + strt(second, gettoken(second, "Signature"), "") + "'");
    // The envelope's Fecha is still expected to be 2025-03-12T10:00:00, the time of the stored
    // signature and not of this clock.
    clock.set("2025-03-13 08:00:00");
    sql("UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'");  // which changes no CFE signed before

    EXPECT_EQ(penviacfe(context, signed_before), EnvelopeResult::done);
    EXPECT_EQ(penviacfe(context, never_signed), EnvelopeResult::done);
    const std::string envelope = valid_envelope("1010000001");
    EXPECT_THAT(envelope, StartsWith(R"(<?xml version="1.0" encoding="UTF-8" ?>)"));
    // The stored CFE must appear byte for byte, since any change to the text could break the
    // signature that covers it.
    EXPECT_THAT(envelope, HasSubstr("</Caratula>\n" + first + "</EnvioCFE>"));
    EXPECT_EQ(value_of(envelope, "RutReceptor") + ' ' + value_of(envelope, "Fecha"),
              "219999830019 2025-03-12T10:00:00-03:00");
    EXPECT_EQ(xGetDigest(valid_envelope("1010000002")), column(never_signed, "DocuDigest"));
}

TEST_F(Envelopes, AFailedWriteLeavesNoReferenceAndALaterPassDeliversTheSameCfe) {
    std::int64_t number = 0;
    // The first round blocks the envelope itself, the second only the firm's copy; both must give
    // the same result and leave DocuSobre empty.
    for (const char* ending : {"1110000001", "1110000002AD"}) {
        // The round before ended on 25 March, and the blocked name contains the 12th.
        clock.set("2025-03-12 10:00:00");
        const DocumentKey key = invoice(++number);
        const auto obstacle = obstruct(ending);
        EXPECT_EQ(penviacfe(context, key), EnvelopeResult::file_not_written);
        EXPECT_EQ(column(key, "DocuStatDG, DocuSobre"), "1|");
        const std::string digest = column(key, "DocuDigest");

        std::filesystem::remove_all(obstacle);
        clock.set("2025-03-25 10:00:00");  // long past the days that the dispatch scans
        run_turns(2);
        EXPECT_EQ(state(key), "2");
        // A second signature would show here as another version, with another digest.
        EXPECT_THAT(dgi.cfe_versions({111, "A", number}), ElementsAre(digest));
        EXPECT_THAT(mailbox.mails(client_address), SizeIs(number));
    }
}

TEST_F(Envelopes, ACfeLeftWithoutAnEnvelopeIsDeliveredUnderTheTypeItWasSignedAs) {
    const DocumentKey key = ticket(1);
    const auto obstacle = obstruct("1010000001");
    ASSERT_EQ(penviacfe(context, key), EnvelopeResult::file_not_written);
    std::filesystem::remove_all(obstacle);
    sql("UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'");
    // Number 1 again, now of type 111. Were the ticket wrapped under its new mapping, both would
    // claim the name 1110000001.
    const DocumentKey invoice_of_its_number = invoice(1);

    EXPECT_EQ(penviacfe(context, key), EnvelopeResult::done);
    EXPECT_EQ(penviacfe(context, invoice_of_its_number), EnvelopeResult::done);

    EXPECT_EQ(value_of(valid_envelope("1010000001"), "Idemisor"), "1010000001");
    EXPECT_EQ(column(key, "DocuSobre, DocuIdResp"), "20250312_1010000001|1010000001");
    EXPECT_EQ(column(invoice_of_its_number, "DocuSobre"), "20250312_1110000001");
    EXPECT_EQ(pdaemdgi2(context), OutboxResult::done);
    EXPECT_EQ(dgi.cfe_state({101, "A", 1}) + dgi.cfe_state({111, "A", 1}), "AEAE");
}

TEST_F(Envelopes, OfTwoDocumentsWithOneFileNameTheSecondWaits) {
    // A second series may reuse number 7, and the file name holds type and number but no series,
    // so both tickets lead to 1010000007.
    sql("INSERT INTO CAETIPO VALUES ('FCTKE', '2020-01-01', '2049-12-31', ' B', 1, 99, 90200000001)");
    const DocumentKey first = ticket(7);
    const DocumentKey second = ticket(7, " B");
    run_turns(1);
    EXPECT_EQ(state(first) + state(second), "20");
    EXPECT_TRUE(person.saw("FCTKE B       7 en espera"));
    run_turns(1);
    EXPECT_EQ(state(second), "2");
    // Two envelopes and two answers: filing the second must not replace the first, although they
    // share a name.
    EXPECT_THAT(names_in("EFACTUR\\ACEPTADS\\2025-03"), SizeIs(4));
}

TEST_F(Envelopes, ABatchOf250IsAcceptedAndTheNextDocumentWaits) {
    clock.set("2025-03-12 09:05:00");
    for (int number = 1; number <= 251; ++number) {
        ticket(number);
    }
    invoice(1);
    psobredgi(context, clock.today(), "eTck");
    EXPECT_EQ(value_of(readstringfromfile(files, "EFACTUR\\" + name("0905")), "CantCFE"), "250");
    // The two rows left at 0 are ticket 251, beyond the limit, and the invoice, which an eTck
    // batch does not take.
    EXPECT_EQ(query("SELECT DocuStatDG, DocuSobre, COUNT(*) FROM DOCUME GROUP BY 1, 2 ORDER BY 1"),
              "0||2\n1|20250312_0905|250");

    EXPECT_EQ(pdaemdgi2(context), OutboxResult::done);
    EXPECT_EQ(dgi.cfe_state({101, "A", 1}) + dgi.cfe_state({101, "A", 250}) + dgi.cfe_state({101, "A", 251}),
              "AEAE");
    EXPECT_EQ(query("SELECT COUNT(*) FROM DOCUME WHERE DocuXML LIKE '%<ConsultaCFE%'"), "250");

    psobredgi(context, clock.today(), "eRemi");
    psobredgi(context, clock.today(), "eFac");  // within the same minute, after the first was filed
    // A batch's ending is hour and minute. 0905 went to the batch already filed, so this one takes
    // 0906.
    EXPECT_THAT(names_in("EFACTUR"), ElementsAre(name("0906")));
}

TEST_F(Envelopes, ABatchTakesACfeSignedBeforeByTheTypeThatItWasSignedAs) {
    const DocumentKey key = ticket(1);
    ASSERT_EQ(pcargacfe3(context, key).error, BatchCfeResult::done);
    sql("UPDATE VDTIPO SET VDocuDGI = 111 WHERE VDTiTip = 'FCTKE'");

    // The mapping now says 111, but the stored CFE is a 101, so the eFac batch must pass it over.
    psobredgi(context, clock.today(), "eFac");
    EXPECT_THAT(names_in("EFACTUR"), IsEmpty());
    psobredgi(context, clock.today(), "eTck");
    EXPECT_THAT(valid_envelope("1000"), HasSubstr(column(key, "DocuXML") + "\n</EnvioCFE>"));
    EXPECT_EQ(column(key, "DocuStatDG, DocuSobre"), "1|20250312_1000");
    EXPECT_EQ(pdaemdgi2(context), OutboxResult::done);
    EXPECT_EQ(dgi.cfe_state({101, "A", 1}), "AE");
}

TEST_F(Envelopes, ABatchThatCannotBeWrittenMarksNoRowAndIsPackedAgain) {
    const DocumentKey key = ticket(1);
    const Date issued = clock.today() - 1;
    set(key, "DocuFchEmi = '2025-03-11'");
    const auto obstacle = obstruct("1000");
    psobredgi(context, issued, "eTck");
    // The CFE was signed and stored before the write failed. The empty DocuSobre is what lets the
    // next call pack it.
    EXPECT_EQ(column(key, "DocuStatDG, DocuSobre, DocuIdResp"), "1||1");
    EXPECT_TRUE(person.saw("No se pudo escribir"));

    std::filesystem::remove_all(obstacle);
    psobredgi(context, issued, "eTck");
    psobredgi(context, issued, "eTck");  // which finds it in an envelope, and signed on another day
    EXPECT_THAT(names_in("EFACTUR"), SizeIs(1));
    EXPECT_THAT(valid_envelope("1000"), HasSubstr(column(key, "DocuXML") + "\n</EnvioCFE>"));
    // Once the row names an envelope there is nothing left to load, which keeps the CFE out of a
    // second one.
    EXPECT_EQ(pcargacfe3(context, key).error, BatchCfeResult::nothing_returned);
}

}  // namespace
}  // namespace demonio
