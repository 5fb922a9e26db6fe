/*
 * Builds the one invoice that the sandbox's supplier sends, from the document's fields up to the
 * finished mail. supplier_mail() asks supplier_envelope() for the unsigned envelope, has
 * signed_text() sign it with a fresh key, and attaches the result. Nothing is kept between calls,
 * but the invoice number is fixed, so a later mail brings the same invoice with another key,
 * signature and date.
 */
#include "sandbox/supplier.h"

#include "platform/mime.h"
#include "sandbox/self_signed.h"
#include "signing/conversions.h"
#include "signing/crypto_utils.h"

namespace demonio::sandbox {
namespace {

constexpr char supplier_name[] = "MOLINO DEL SUR S.R.L.";

// The amounts depend on each other and have to be changed together: 25 KG at 40 make a line of
// 1000, which is the net amount, 10 % VAT on it is 100, and the total to pay is 1100. The invoice
// number 4711 has to stay within the CAE range of 1 to 10000.
CfeSubDocument invoice_for(const std::string& receiver_ruc, Clock& clock) {
    return {.tmstfirma = local_timestamp(clock),
            .encabezado = {.iddoc = {.tipocfe = 111,
                                     .serie = "A",
                                     .nro = 4711,
                                     .fchemis = pdgidate(clock.today()),
                                     .fmapago = 2},
                           .emisor = {.rucemisor = supplier_ruc,
                                      .rznsoc = supplier_name,
                                      .cdgdgisucur = 1,
                                      .domfiscal = "CAMINO MALDONADO 5200",
                                      .ciudad = "MONTEVIDEO",
                                      .departamento = "MONTEVIDEO"},
                           .receptor = {.tipodocrecep = 2,
                                        .codpaisrecep = "UY",
                                        .docrecep = receiver_ruc,
                                        .rznsocrecep = "ALMACÉN DEL PUERTO S.A.",
                                        .dirrecep = "PÉREZ CASTELLANO 1400",
                                        .ciudadrecep = "MONTEVIDEO"},
                           .totales = {.tpomoneda = "UYU",
                                       .mntnetoivatasamin = 1000,
                                       .ivatasamin = 10,
                                       .mntivatasamin = 100,
                                       .mnttotal = 1100,
                                       .cantlindet = 1,
                                       .mntpagar = 1100}},
            .detalle = {{.nrolindet = 1,
                         .indfact = 2,
                         .nomitem = "HARINA 000",
                         .cantidad = 25,
                         .unimed = "KG",
                         .preciounitario = 40,
                         .montoitem = 1000}},
            .caedata = {.cae_id = 90200000111, .dnro = 1, .hnro = 10000, .fecvenc = "2049-12-31"}};
}

// Takes the envelope by value, because the certificate has to be written into its caratula before
// signing. The key is made first and handed to make_certificate(), so the certificate belongs to
// the very key that signs. The order has no password, since the PKCS#12 file is not used here.
std::string signed_text(EnvioCFE_entreEmpresas envelope) {
    const std::string key = make_private_key();
    const X509Certificate certificate =
        read_certificate(
            make_certificate({.private_key = key, .ruc = supplier_ruc, .name = supplier_name}).pem)
            .value_or(X509Certificate());
    xCryptoUtils signer;
    signer.privatekey = RsaKey::read_private(key, "");
    signer.issuername = certificate.issuer;
    signer.issuerserial = certificate.serial;
    // One assignment fills both places, so the envelope names the same certificate as the signer.
    // It must come before toxml() below, or the text would lack the certificate.
    signer.x509certificate = envelope.caratula.x509certificate = cnvB64StrFromBytes(certificate.der);
    return signer.SignXML(envelope.toxml(), "CFE", 1);
}

}  // namespace

// The sender's RUC and the envelope number 1 are also parts of supplier_envelope_name, so a change
// to either must be made there too. The count of 1 has to match the number of entries in
// cfe_adendas.
EnvioCFE_entreEmpresas supplier_envelope(const std::string& receiver_ruc, Clock& clock) {
    return {.caratula = {.rutreceptor = receiver_ruc,
                         .rucemisor = supplier_ruc,
                         .idemisor = 1,
                         .cantcfe = 1,
                         .fecha = iso_datestring(clock)},
            .cfe_adendas = {{.cfe = {.efact = invoice_for(receiver_ruc, clock)}}}};
}

// The file name of the attachment matters: it is the name that send_supplier_invoice() looks for
// to learn whether the mail was collected.
std::string supplier_mail(const std::string& receiver_ruc, const std::string& address, Clock& clock) {
    return compose_mail({.from = {supplier_name, std::string(supplier_ruc) + "@example.test"},
                         .to = {"", address},
                         .subject = supplier_envelope_name,
                         .text = "Adjuntamos nuestra factura.",
                         .attachments = {{supplier_envelope_name,
                                          signed_text(supplier_envelope(receiver_ruc, clock))}},
                         .date = clock.instant()})
        .value_or("");
}

}  // namespace demonio::sandbox
