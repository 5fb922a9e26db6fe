/*
 * Checks the conversions, the key readers, the encryption of the fiscal complement and the QR
 * image, with openssl and a scanner as independent judges. The conversions and key readers report
 * failure by an empty result. xtriple encrypts with the configured key and vector, wraps both for
 * the holder of the dgiprueba certificate, and returns the text with a result code.
 */
#include "signing/cfe_encryption.h"
#include "signing/conversions.h"
#include "signing/key_files.h"
#include "signing/qr_image.h"
#include "signing/signing_fixture.h"

namespace demonio {
namespace {

using Pki = SigningFixture;

TEST(Conversions, KeepEveryByteAndRefuseBadInput) {
    EXPECT_EQ(cnvB64StrFromHexStr("00ff10Ab"), "AP8Qqw==");
    // Line breaks within base64 are skipped, and hex comes out in capitals whatever the case that
    // went in.
    EXPECT_EQ(cnvHexStrFromB64Str("AP8Q\r\nqw=="), "00FF10AB");
    EXPECT_EQ(ConvertLatin1(ConvertUTF8("Pe\xF1")), "Pe\xF1");
    // Bad input gives the same empty string as empty input, so a caller cannot tell them apart.
    // The bad ones are a base64 text of five characters, a character outside its alphabet, an odd
    // count of hex digits, the digit g, and a byte sequence that is not UTF-8.
    for (const std::string& nothing :
         {cnvB64StrFromBytes(""), cnvBytesFromB64Str(""), cnvBytesFromB64Str("AP8Qq"),
          cnvBytesFromB64Str("AP8Q*w=="), cnvBytesFromHexStr("00f"), cnvBytesFromHexStr("000g"),
          ConvertLatin1("Pe\xF1")}) {
        EXPECT_EQ(nothing, "");
    }
}

TEST_F(Pki, ReadsKeysFromEveryKindOfFile) {
    folder.put("key.pem", certificate_order().private_key);
    shell(
        "openssl pkey -in key.pem -pubout -out public.pem && "
        "openssl pkcs8 -topk8 -in key.pem -outform der -out locked.der -passout pass:secret");
    const RsaKey key = rsaGetPublicKeyFromCert(files, "empresa.pem");

    EXPECT_TRUE(rsaReadPublicKey(files, "public.pem").matches(key));
    EXPECT_TRUE(rsaReadPrivateKeyInfo(files, "key.pem").matches(key));
    // A signature is as long as the modulus, so 256 bytes mean a key of 2048 bits.
    EXPECT_EQ(rsaReadPrivateKey(files, "locked.der", "secret").sign("a").size(), 256U);
    EXPECT_TRUE(rsaReadPrivateKey(files, "locked.der", "wrong").empty());
    EXPECT_NE(pkiGetLastError(), "");
    // This reader takes no password, so the encrypted file must be refused.
    EXPECT_TRUE(rsaReadPrivateKeyInfo(files, "locked.der").empty());

    const std::string xml = GetRSAKeyValueFromCert(context, "empresa.pem");
    EXPECT_EQ("Modulus=" + cnvHexStrFromB64Str(value_of(xml, "Modulus")) + "\n",
              shell("openssl x509 -in empresa.pem -noout -modulus"));
    EXPECT_EQ(value_of(xml, "Exponent"), "AQAB");
    EXPECT_EQ(GetRSAKeyValueFromCert(context, "none.pem"), "");
    EXPECT_THAT(person.notices, ::testing::ElementsAre("Cannot read certificate file 'none.pem'"));
}

TEST_F(Pki, OpenSslDecryptsTheFiscalComplement) {
    const std::string secret = "<Compl_Fiscal_Data>Peña</Compl_Fiscal_Data>";
    // A second complement follows the first and must come through in plain text: only the first is
    // encrypted.
    const std::string rest = "<Compl_Fiscal_Data>2</Compl_Fiscal_Data></CFE>";
    // The key has 48 hex digits, which is 24 bytes for triple DES, and the vector has 16, which is
    // one block of 8 bytes.
    const Settings::Encryption keys{"000102030405060708090A0B0C0D0E0F1011121314151617", "A0A1A2A3A4A5A6A7"};
    settings.encryption = keys;
    put_certificate(certificate_order(), "dgiprueba");

    const auto [result, text] = xtriple(context, "<CFE>" + secret + rest);

    EXPECT_EQ(result, EncryptedCfe::Result::encrypted);
    EXPECT_EQ(text, "<CFE>" + gettoken(text, "EncryptedData") + rest);
    folder.put("key.pem", certificate_order().private_key);
    // The first CipherValue holds the wrapped key and the second the encrypted complement. The
    // wrapped bytes are the vector followed by the key.
    folder.put("wrapped", cnvBytesFromB64Str(value_of(text, "CipherValue")));
    folder.put("cipher", cnvBytesFromB64Str(getvalue(gettoken(text, "CipherValue", 2))));
    EXPECT_EQ(shell("openssl pkeyutl -decrypt -inkey key.pem -in wrapped | basenc --base16"),
              keys.vector + keys.key + "\n");
    // The complement is 44 bytes in UTF-8, so four spaces fill it to 48, a multiple of the 8-byte
    // block. With -nopad openssl leaves them visible.
    EXPECT_EQ(shell("openssl enc -d -des-ede3-cbc -nopad -in cipher -K " + keys.key + " -iv " + keys.vector),
              secret + "    ");
}

TEST_F(Pki, ACfeThatIsNotEncryptedComesBackUnchangedWithTheReason) {
    const auto expect = [this](const std::string& cfe, EncryptedCfe::Result reason) {
        const auto [result, text] = xtriple(context, cfe);
        EXPECT_EQ(result, reason);
        EXPECT_EQ(text, cfe);
    };
    const std::string cfe = "<CFE><Compl_Fiscal_Data>1</Compl_Fiscal_Data></CFE>";
    // This reason is given although no dgiprueba certificate exists, so that alone does not count
    // as a failure here.
    expect("<CFE></CFE>", EncryptedCfe::Result::nothing_to_encrypt);

    // Key and vector have the right lengths, so what fails is the missing certificate. Below, the
    // certificate exists and the keys are empty.
    settings.encryption = {std::string(48, '1'), std::string(16, '2')};
    expect(cfe, EncryptedCfe::Result::failed);

    put_certificate(certificate_order(), "dgiprueba");
    settings.encryption = {};
    expect(cfe, EncryptedCfe::Result::failed);
}

TEST_F(Pki, AScannerReadsTheQrImage) {
    const std::string text = "https://example.test/cfe?211234560019,111,A,1234,1220.00,12/03/2025,q%2Fx8Zs0=";
    folder.put("qr.bmp", "an older image");

    // A QR code holds at most 2953 bytes, so 5000 cannot fit.
    EXPECT_FALSE(xQRBitMap(files, std::string(5000, 'x'), "qr.bmp"));
    EXPECT_FALSE(xQRBitMap(files, text, "missing\\qr.bmp"));
    // Replaces the older file of that name, which is no image that a scanner could read.
    ASSERT_TRUE(xQRBitMap(files, text, "qr.bmp"));
    EXPECT_EQ(shell("zbarimg --quiet --raw --nodbus qr.bmp"), text + "\n");
}

}  // namespace
}  // namespace demonio
