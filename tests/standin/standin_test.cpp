#include <cstdlib>
#include <fstream>
#include <sstream>

#include <curl/curl.h>
#include <fmt/core.h>
#include <gmock/gmock.h>

#include "standin/dgi.h"
#include "standin/mailbox.h"

namespace demonio::standin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

// The search goes on after the inserted text, so a `to` that contains `from` is not replaced
// again. `from` must not be empty, or the search would never run out.
std::string replaced(std::string text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// Finds the first element of that name whose opening tag has no attributes. "(missing)" tells an
// absent element from an empty one, and tests use it to assert that there is no Motivo.
std::string value_of(const std::string& xml, const std::string& name) {
    const auto start = xml.find("<" + name + ">");
    if (start == std::string::npos) {
        return "(missing)";
    }
    // The 2 stands for the angle brackets: `<Nro>` takes 3 + 2 characters.
    const auto from = start + name.size() + 2;
    return xml.substr(from, xml.find("</" + name + ">") - from);
}

/// One libcurl handle, which keeps its connection between transfers.
class Client {
public:
    // `curl_easy_setopt` is variadic and converts nothing, so the caller must pass the exact type
    // libcurl expects, such as 1L and not 1 for a number.
    template <typename Value>
    void set(CURLoption option, Value value) {
        curl_easy_setopt(curl_.get(), option, value);
    }

    // libcurl keeps only a pointer to the list, so the client must own it until the transfer is
    // over. There is room for one list: a second call frees the first, even if it was set for
    // another option.
    void set_list(CURLoption option, const std::vector<std::string>& items) {
        list_.reset();
        for (const auto& item : items) {
            // Appending returns the head of the list, which is why ownership is released for the
            // call and taken back from its result.
            list_.reset(curl_slist_append(list_.release(), item.c_str()));
        }
        set(option, list_.get());
    }

    /// What came back, or "(failed)".
    std::string perform(const std::string& url) {
        // The handle is left pointing at this local variable, which is harmless because the next
        // call sets the option again before it transfers. The empty proxy makes libcurl ignore the
        // proxy variables of the environment. Only a failed transfer gives "(failed)"; an HTTP
        // error status still returns its body.
        std::string received;
        set(CURLOPT_URL, url.c_str());
        set(CURLOPT_PROXY, "");
        set(CURLOPT_WRITEDATA, &received);
        set(
            CURLOPT_WRITEFUNCTION, +[](char* bytes, size_t, size_t size, void* text) {
                static_cast<std::string*>(text)->append(bytes, size);
                // Any other count would make libcurl abort the transfer.
                return size;
            });
        return curl_easy_perform(curl_.get()) == CURLE_OK ? received : "(failed)";
    }

private:
    // Declared before the handle, so that it is destroyed after it and the handle never outlives
    // its list.
    std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> list_{nullptr, curl_slist_free_all};
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl_{curl_easy_init(), curl_easy_cleanup};
};

// The empty DigestValue, SignatureValue and X509Data are filled in by xmlsec1. An empty `uri`
// covers the whole document that holds the signature, and "#TheBody" only the element with that
// Id.
std::string signature_template(std::string_view uri) {
    return fmt::format(
        R"(<Signature xmlns="{0}"><SignedInfo>)"
        R"(<CanonicalizationMethod Algorithm="http://www.w3.org/TR/2001/REC-xml-c14n-20010315"/>)"
        R"(<SignatureMethod Algorithm="{0}rsa-sha1"/><Reference URI="{1}">)"
        R"(<Transforms><Transform Algorithm="{0}enveloped-signature"/></Transforms>)"
        R"(<DigestMethod Algorithm="{0}sha1"/><DigestValue/></Reference></SignedInfo>)"
        R"(<SignatureValue/><KeyInfo><X509Data/></KeyInfo></Signature>)",
        "http://www.w3.org/2000/09/xmldsig#", uri);
}

/// Its documents are signed by the xmlsec1 program, with a certificate made for the test.
class StandInDgi : public testing::Test {
protected:
    StandInDgi() {
        // `mkdtemp` writes the final name over the X's in `folder_` itself, so this comes before
        // anything that uses the folder.
        EXPECT_NE(mkdtemp(folder_.data()), nullptr);
        // The address in subjectAltName lets the same certificate serve HTTPS on 127.0.0.1.
        run("openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem -out cert.pem "
            "-subj /serialNumber=RUC210000000019 -addext subjectAltName=IP:127.0.0.1 2>/dev/null");
        // The text of the certificate is taken from a signed document, since xmlsec1 puts it
        // there. Envelopes and SOAP headers need it, so neither can be built before this.
        certificate_ = value_of(ticket(1), "X509Certificate");
    }
    ~StandInDgi() override { std::filesystem::remove_all(folder_); }

    void run(const std::string& command) {
        // Each command gets a shell of its own, so the change of folder affects neither the test
        // process nor the next command.
        EXPECT_EQ(std::system(("cd " + folder_ + " && " + command).c_str()), 0);
    }

    // Signs whatever template `xml` contains. The temporary stream is closed at the end of its
    // statement, so the file is complete when xmlsec1 reads it. The `--id-attr` option declares Id
    // as an identifier on Body, without which "#TheBody" could not be resolved.
    std::string sign(const std::string& xml) {
        std::ofstream(folder_ + "/in.xml") << xml;
        run("xmlsec1 sign --privkey-pem key.pem,cert.pem --id-attr:Id Body --output out.xml in.xml");
        std::ostringstream text;
        text << std::ifstream(folder_ + "/out.xml").rdbuf();
        // Drops the first line, the XML declaration, because the result may be embedded in another
        // document. Without a line break, `npos` + 1 is 0 and the whole text is kept.
        return text.str().substr(text.str().find('\n') + 1);
    }

    // Two calls with the same number and another currency give two validly signed versions of one
    // CFE.
    std::string ticket(int number, std::string_view currency = "UYU") {
        return sign(fmt::format(
            R"(<CFE xmlns="http://cfe.dgi.gub.uy" version="1.0"><eTck><TmstFirma>2024-03-05T10:00:00-03:00</TmstFirma>)"
            "<Encabezado><IdDoc><TipoCFE>101</TipoCFE><Serie>A</Serie><Nro>{}</Nro><FchEmis>2024-03-05</"
            "FchEmis>"
            "<FmaPago>1</FmaPago></IdDoc><Emisor><RUCEmisor>210000000019</RUCEmisor><RznSoc>Tienda</RznSoc>"
            "<CdgDGISucur>1</CdgDGISucur><DomFiscal>Sarandi 1</DomFiscal><Ciudad>Salto</Ciudad>"
            "<Departamento>Salto</Departamento></Emisor><Totales><TpoMoneda>{}</TpoMoneda><MntTotal>5</"
            "MntTotal>"
            "<CantLinDet>1</CantLinDet><MntPagar>5</MntPagar></Totales></Encabezado><Detalle><Item>"
            "<NroLinDet>1</NroLinDet><IndFact>1</IndFact><NomItem>Pan</NomItem><Cantidad>1</Cantidad>"
            "<UniMed>kg</UniMed><PrecioUnitario>5</PrecioUnitario><MontoItem>5</MontoItem></Item></Detalle>"
            "<CAEData><CAE_ID>90240000001</CAE_ID><DNro>1</DNro><HNro>99</HNro><FecVenc>2030-01-01</FecVenc>"
            "</CAEData></eTck>{}</CFE>",
            number, currency, signature_template("")));
    }

    // `count` is stated apart from `cfes`, so that a test can make them disagree. The `unused`
    // prefix is in scope for the CFEs here but was not when they were signed; inclusive canonical
    // XML would include it, so a CFE has to be checked as a document of its own.
    std::string envelope(const std::string& cfes, int count = 1) {
        return fmt::format(
            R"(<EnvioCFE xmlns="http://cfe.dgi.gub.uy" xmlns:unused="urn:x" version="1.0"><Caratula version="1.0">)"
            "<RutReceptor>214844360018</RutReceptor><RUCEmisor>210000000019</RUCEmisor><Idemisor>7</Idemisor>"
            "<CantCFE>{}</CantCFE><Fecha>2024-03-05T10:00:00-03:00</Fecha>"
            "<X509Certificate>{}</X509Certificate></Caratula>{}</EnvioCFE>",
            count, certificate_, cfes);
    }

    // `count` is text so that a test can sign a value the schema forbids.
    std::string report(int sequence, std::string_view count = "0") {
        return sign(fmt::format(
            R"(<Reporte xmlns="http://cfe.dgi.gub.uy"><Caratula version="1.0"><RUCEmisor>210000000019</RUCEmisor>)"
            "<FechaResumen>2024-03-05</FechaResumen><SecEnvio>{}</SecEnvio>"
            "<TmstFirmaEnv>2024-03-06T02:00:00-03:00</TmstFirmaEnv><CantComprobantes>{}</CantComprobantes>"
            "</Caratula>{}</Reporte>",
            sequence, count, signature_template("")));
    }

    // The signature sits in the header and refers to the Body alone, so changing `content`
    // afterwards breaks the digest.
    std::string soap(const std::string& element, const std::string& content) {
        return sign(fmt::format(
            R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Header><Security>)"
            R"(<BinarySecurityToken>{0}</BinarySecurityToken>{1}</Security></s:Header><s:Body Id="TheBody">)"
            R"(<{2} xmlns="http://dgi.gub.uy">{3}</{2}></s:Body></s:Envelope>)",
            certificate_, signature_template("#TheBody"), element, content));
    }

    std::string post(const std::string& url, const std::string& action, const std::string& request) {
        client_.set_list(CURLOPT_HTTPHEADER,
                         {"Content-Type: text/xml", "SOAPAction: http://dgi.gub.uyaction/" + action});
        // This option makes libcurl copy the body, unlike the header list above.
        client_.set(CURLOPT_COPYPOSTFIELDS, request.c_str());
        return client_.perform(url);
    }

    /// The document that comes back, which must be valid against `schema`.
    std::string send(const std::string& operation, const std::string& xml, std::string_view schema) {
        // CDATA lets the document travel unescaped, while the answer comes back with its angle
        // brackets escaped and is restored below.
        const std::string data = "<Datain><xmlData><![CDATA[" + xml + "]]></xmlData></Datain>";
        std::string answer =
            post(dgi_.production_url(), "AWS_EFACTURA." + operation, soap("WS_eFactura." + operation, data));
        // An answer without xmlData, such as a fault or a lost answer, is returned as it came and
        // no schema is applied.
        if (answer.find("<xmlData>") != std::string::npos) {
            answer = replaced(replaced(value_of(answer, "xmlData"), "&lt;", "<"), "&gt;", ">");
            EXPECT_EQ(check_schema(answer, schema), "");
        }
        return answer;
    }

    std::string send_envelope(const std::string& xml) {
        return send("EFACRECEPCIONSOBRE", xml, "ACKSobre.xsd");
    }

    // Answers of the query service are returned whole, with no unwrapping and no schema check.
    std::string query(const std::string& operation, const std::string& content) {
        return post(dgi_.query_url(), "AWS_eFactura_Consultas." + operation,
                    soap("WS_eFactura_Consultas." + operation, content));
    }

    // The receipt number is called IDRespuesta in the answer to an envelope and IdReceptor in the
    // answer to a query, hence `receipt_name`.
    std::string ask_by_token(const std::string& answer, const std::string& receipt_name) {
        return send(
            "EFACCONSULTARESTADOENVIO",
            fmt::format(
                R"(<ConsultaCFE xmlns="http://dgi.gub.uy"><IdReceptor>{}</IdReceptor><Token>{}</Token></ConsultaCFE>)",
                value_of(answer, receipt_name), value_of(answer, "Token")),
            "ACKCFE_DGI.xsd");
    }

    std::string folder_ = testing::TempDir() + "standin-XXXXXX";
    std::string certificate_;
    Client client_;  // outlives the stand-in, which must stop with this connection still open
    Dgi dgi_;
};

const std::string first_ticket = "<Cfeid><TipoCFE>101</TipoCFE><Serie>A</Serie><Nro>1</Nro></Cfeid>";

TEST_F(StandInDgi, RemembersAnEnvelopeWhoseAnswerWasLost) {
    EXPECT_THAT(query("EFACCONSULTARESTADOCFE", first_ticket), HasSubstr("<Fechahora>0000"));
    const std::string text = envelope(ticket(1));
    dgi_.lose_next_answer(Action::sobre);
    // A lost answer is an empty body, not a failed transfer. The second sending is refused with
    // S08, which shows that the first one was stored.
    EXPECT_EQ(send_envelope(text), "");
    EXPECT_EQ(value_of(send_envelope(text), "Motivo"), "S08");

    EXPECT_EQ(value_of(query("EFACCONSULTARESTADOCFE", first_ticket), "EstadoCFE"), "AE");
    EXPECT_EQ(value_of(ask_by_token(query("EFACCONSULTARENVIOSCFE", first_ticket), "IdReceptor"), "Estado"),
              "AE");
    EXPECT_THAT(dgi_.cfe_versions({101, "A", 1}), SizeIs(1));
    EXPECT_EQ(dgi_.requests().front().data, "<TipoCFE>101</TipoCFE><Serie>A</Serie><Nro>1</Nro>");
    // Every request went through the connection that `client_` keeps, including the one whose
    // answer was lost.
    EXPECT_EQ(dgi_.connections(), 1);
}

TEST_F(StandInDgi, RejectsBadEnvelopesAndBadCfesWithTheirMotive) {
    const std::string good = ticket(1);
    // The first 300 characters end inside the envelope, so what arrives is not well-formed XML.
    EXPECT_EQ(value_of(send_envelope(envelope(good).substr(0, 300)), "Motivo"), "S01");
    EXPECT_EQ(value_of(send_envelope(envelope(good, 2)), "Motivo"), "S05");
    EXPECT_EQ(dgi_.cfe_state({101, "A", 1}), "");

    // The first CFE is good, the second was changed after signing, and the third is well signed
    // but repeats number 1. Their verdicts come in the same order: AE, E04 and E02.
    const std::string cfes = good + replaced(ticket(2), ">Pan<", ">Pen<") + ticket(1, "USD");
    const std::string verdicts = ask_by_token(send_envelope(envelope(cfes, 3)), "IDRespuesta");
    EXPECT_EQ(value_of(verdicts, "CantCFERechazados"), "2");
    EXPECT_THAT(verdicts, testing::ContainsRegex(">AE<.*>E04<.*>E02<"));
    // The rejected USD version is remembered beside the accepted one.
    EXPECT_THAT(dgi_.cfe_versions({101, "A", 1}), SizeIs(2));
    EXPECT_EQ(check_signature(envelope(good), "CFE"), "");
    EXPECT_THAT(check_signature(envelope(cfes, 3), "CFE"), HasSubstr("CFE 2"));
    EXPECT_NE(check_signature(envelope(good), "Reporte"), "");
}

TEST_F(StandInDgi, RejectsWhatTheSchemasForbid) {
    // The envelope itself is not signed, so renaming the element breaks the schema and no
    // signature. The two cases below put the bad value in before signing for the same reason.
    EXPECT_EQ(value_of(send_envelope(replaced(envelope(ticket(1)), "Idemisor", "IDEmisor")), "Motivo"),
              "S04");
    EXPECT_EQ(value_of(ask_by_token(send_envelope(envelope(ticket(1, "$"))), "IDRespuesta"), "Motivo"),
              "E05");
    EXPECT_EQ(value_of(send("EFACRECEPCIONREPORTE", report(1, "-1"), "ACKRepDiario.xsd"), "Motivo"), "R04");
    // A folder without the schemas passes nothing, and says where it looked.
    EXPECT_THAT(check_schema(envelope(ticket(1)), "EnvioCFE.xsd", folder_),
                HasSubstr("EnvioCFE.xsd can't be read in " + folder_));
}

TEST_F(StandInDgi, KeepsTheSequencesOfEachDatesReports) {
    dgi_.seed_reports("2024-03-05", {"BR"});
    const auto motive = [&](const std::string& xml) {
        return value_of(send("EFACRECEPCIONREPORTE", xml, "ACKRepDiario.xsd"), "Motivo");
    };
    // The time is changed after signing, so the signature fails. This rejected report is still
    // listed for its date: the query below finds the seeded BR, this BR and the AR of report 3.
    // The repeated report 3, refused with R05, adds no entry after that.
    EXPECT_EQ(motive(replaced(report(2), "T02:", "T03:")), "R03");
    EXPECT_EQ(motive(report(3)), "(missing)");
    EXPECT_EQ(motive(report(3)), "R05");
    EXPECT_THAT(
        query("EFACCONSULTARENVIOSREPORTE",
              "<Consultaenviosreporte><FechaResumen>2024-03-05</FechaResumen></Consultaenviosreporte>"),
        testing::ContainsRegex(">BR<.*>BR<.*>AR</Estado></DatosReporte></Ack"));
}

TEST_F(StandInDgi, RefusesARequestThatIsChangedOrSentToTheWrongService) {
    const std::string action = "AWS_eFactura_Consultas.EFACCONSULTARESTADOCFE";
    const std::string request = soap("WS_eFactura_Consultas.EFACCONSULTARESTADOCFE", first_ticket);
    EXPECT_EQ(check_soap_signature(request), "");
    // Changing the Body breaks its digest. The extra space in the next request leaves the Body
    // intact but alters SignedInfo, so there it is the signature value that fails.
    EXPECT_THAT(post(dgi_.query_url(), action, replaced(request, ">101<", ">111<")), HasSubstr("digest"));
    EXPECT_THAT(post(dgi_.query_url(), action, replaced(request, "<SignedInfo>", "<SignedInfo> ")),
                HasSubstr("signature value"));
    EXPECT_THAT(post(dgi_.production_url(), action, request), HasSubstr("Fault"));
}

TEST_F(StandInDgi, ServesHttpsAndCanHang) {
    Dgi secure({.tls_certificate = folder_ + "/cert.pem", .tls_key = folder_ + "/key.pem"});
    // The file name carries the date as day, month and year: 2024-03-05 gives 050324.
    const std::string file = secure.central_bank_files_url() + "/Cotizaciones/oicot050324.txt";
    secure.set_rate("2024-03-05", 38.45);
    EXPECT_EQ(client_.perform(file), "(failed)");
    // A self-signed certificate is its own authority, so naming it here is what turns the failure
    // above into a success.
    client_.set(CURLOPT_CAINFO, (folder_ + "/cert.pem").c_str());
    EXPECT_THAT(client_.perform(file), HasSubstr(" USD       38,450      39,450"));

    secure.set_behaviour(Behaviour::hanging);
    client_.set(CURLOPT_TIMEOUT_MS, 50L);
    EXPECT_EQ(client_.perform(file), "(failed)");
}

TEST(StandInMailbox, CarriesAMailFromSmtpToPop3ForThoseWhoLogIn) {
    Mailbox mailbox({.accounts = {{"ana@example.test", "uno"}, {"luis@example.test", "dos"}}});
    // A line with a single dot ends a message in both protocols, and leading dots are doubled on
    // the way. The text has both kinds of line to prove that it arrives unchanged.
    std::string raw = "Subject: hola\r\n\r\n.\r\n..dos puntos\r\nfin\r\n";
    const auto send = [&](const char* login, const char* mechanism) {
        // A new stream for each mail, since libcurl reads it to its end.
        const std::unique_ptr<FILE, int (*)(FILE*)> source(fmemopen(raw.data(), raw.size(), "r"), fclose);
        Client smtp;
        smtp.set(CURLOPT_USERPWD, login);
        smtp.set(CURLOPT_LOGIN_OPTIONS, mechanism);
        // The capital letter shows that the recipient is matched without regard to case.
        smtp.set_list(CURLOPT_MAIL_RCPT, {"<Luis@example.test>"});
        smtp.set(CURLOPT_UPLOAD, 1L);
        smtp.set(CURLOPT_READDATA, source.get());
        return smtp.perform(fmt::format("smtp://127.0.0.1:{}", mailbox.smtp_port()));
    };
    EXPECT_EQ(send("ana:dos", "AUTH=PLAIN"), "(failed)");
    EXPECT_EQ(send("ana:uno", "AUTH=PLAIN"), "");
    EXPECT_EQ(send("ana@example.test:uno", "AUTH=LOGIN"), "");
    EXPECT_THAT(mailbox.mails("luis@example.test"), ElementsAre(raw, raw));

    const std::string url = fmt::format("pop3://127.0.0.1:{}/", mailbox.pop3_port());
    {
        Client pop3;
        pop3.set(CURLOPT_USERPWD, "luis:uno");
        EXPECT_EQ(pop3.perform(url), "(failed)");
        pop3.set(CURLOPT_USERPWD, "luis:dos");
        // The text is 39 bytes long, so the listing reads "1 39" and "2 39".
        EXPECT_EQ(pop3.perform(url), fmt::format("1 {0}\r\n2 {0}\r\n", raw.size()));
        EXPECT_EQ(pop3.perform(url + "2"), raw);
        pop3.set(CURLOPT_CUSTOMREQUEST, "DELE");
        // DELE is answered by a single line, so libcurl must not wait for a body.
        pop3.set(CURLOPT_NOBODY, 1L);
        EXPECT_EQ(pop3.perform(url + "1"), "");
        EXPECT_THAT(mailbox.mails("luis@example.test"), SizeIs(2));
    }
    // POP3 carries out deletions when the session ends with QUIT, which libcurl sends as the
    // handle is destroyed at the end of the block. Until then both mails were there.
    EXPECT_THAT(mailbox.mails("luis@example.test"), SizeIs(1));
}

}  // namespace
}  // namespace demonio::standin
