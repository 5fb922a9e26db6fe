/*
 * Does the bare cryptography and disk work that the measured times are divided by. A BareSigner
 * makes its RSA key and signing context once, so that sign() costs little beyond the private-key
 * operation, while sign_with_xmlsec() shares the key but builds its XML and its xmlsec context
 * anew at each call. write_durably() is independent of both.
 */
#include "bench/floors.h"

#include <array>

#include <fcntl.h>
#include <openssl/rsa.h>
#include <unistd.h>
#include <xmlsec/xmlsec.h>
// xmlsec.h must come before the library's other headers.
#include <xmlsec/openssl/crypto.h>
#include <xmlsec/openssl/evp.h>
#include <xmlsec/templates.h>
#include <xmlsec/xmldsig.h>

#include "bench/measure.h"
#include "standin/xml.h"

namespace demonio::bench {

BareSigner::BareSigner() : key_(EVP_RSA_gen(2048)), context_(EVP_PKEY_CTX_new(key_.get(), nullptr)) {
    // The digest type fixes what sign() must pass: with SHA-1 set, OpenSSL refuses a digest that
    // is not 20 bytes long.
    require(context_ && EVP_PKEY_sign_init(context_.get()) == 1 &&
                EVP_PKEY_CTX_set_signature_md(context_.get(), EVP_sha1()) == 1,
            "an RSA key");
}

void BareSigner::sign() const {
    const std::array<unsigned char, 20> digest{1, 2, 3};
    // A 2048-bit key gives a signature of 256 bytes; `size` goes in as the room and comes back as
    // the length.
    std::array<unsigned char, 256> signature{};
    std::size_t size = signature.size();
    require(EVP_PKEY_sign(context_.get(), signature.data(), &size, digest.data(), digest.size()) == 1,
            "a signature");
}

void BareSigner::sign_with_xmlsec(std::string_view xml) const {
    const standin::Document document(xml);
    xmlNode* const root = document.root().node();
    xmlNode* const signature =
        xmlAddChild(root, xmlSecTmplSignatureCreate(root->doc, xmlSecTransformInclC14NId,
                                                    xmlSecOpenSSLTransformRsaSha1Id, nullptr));
    // The empty URI refers to the whole document, so the enveloped transform has to take the
    // signature element itself out of what is digested.
    xmlSecTmplReferenceAddTransform(xmlSecTmplSignatureAddReference(signature, xmlSecOpenSSLTransformSha1Id,
                                                                    nullptr, BAD_CAST "", nullptr),
                                    xmlSecTransformEnvelopedId);

    const Owned<xmlSecDSigCtx, xmlSecDSigCtxDestroy> signer(xmlSecDSigCtxCreate(nullptr));
    signer->signKey = xmlSecKeyCreate();
    // The adopting call takes over one reference, which goes when the signer destroys its key;
    // without this extra one, key_ would dangle after the first call.
    EVP_PKEY_up_ref(key_.get());
    xmlSecKeySetValue(signer->signKey, xmlSecOpenSSLEvpKeyAdopt(key_.get()));
    require(xmlSecDSigCtxSign(signer.get(), signature) == 0, "a signature from libxmlsec");

    xmlChar* text = nullptr;
    int size = 0;
    xmlDocDumpMemory(root->doc, &text, &size);
    xmlFree(text);
}

void write_durably(const std::filesystem::path& file, std::string_view bytes) {
    const std::string draft = file.string() + ".tmp";
    const int output = ::open(draft.c_str(), O_WRONLY | O_CREAT, 0666);
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY);
    // The order matters: the bytes reach the disk before the name points to them, and flushing the
    // folder makes the rename last. A short write counts as a failure.
    const bool written = ::write(output, bytes.data(), bytes.size()) == std::ssize(bytes) &&
                         ::fsync(output) == 0 && ::rename(draft.c_str(), file.c_str()) == 0 &&
                         ::fsync(folder) == 0;
    ::close(output);
    ::close(folder);
    // Checked after both descriptors are closed, so that a throw leaks neither.
    require(written, "a durable file");
}

}  // namespace demonio::bench
