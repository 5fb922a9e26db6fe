/*
 * Turns a curl result into a Spanish warning and passes it on when it differs from the last one
 * for the same server. Results other than the TLS failures tested here give an empty text, which
 * is never sent but is remembered.
 */
#include "platform/tls_warnings.h"

#include <fmt/core.h>

namespace demonio {
namespace {

std::string warning_for(CURLcode result, const TlsPeer& peer) {
    // An empty `ca_file` means that the system's authorities were used, so the message names them
    // instead of a setting and its file.
    if (result == CURLE_PEER_FAILED_VERIFICATION) {
        return fmt::format(
            "No es de confianza el certificado que presenta {}: ninguna autoridad {} lo respalda, "
            "o pertenece a otro servidor",
            peer.name,
            peer.ca_file.empty() ? std::string("del sistema")
                                 : fmt::format("de {} ({})", peer.setting, peer.ca_file));
    }
    if (result == CURLE_SSL_CACERT_BADFILE) {
        return fmt::format("No se puede verificar el certificado que presenta {}: {}", peer.name,
                           peer.ca_file.empty()
                               ? std::string("no se pudieron leer las autoridades del sistema")
                               : fmt::format("el archivo {} de {} no contiene autoridades que se puedan usar",
                                             peer.ca_file, peer.setting));
    }
    if (result == CURLE_SSL_CONNECT_ERROR || result == CURLE_USE_SSL_FAILED) {
        return fmt::format("No se pudo establecer una conexión segura con {}", peer.name);
    }
    return "";
}

}  // namespace

void TlsWarnings::note(CURLcode result, const TlsPeer& peer) {
    std::string warning = warning_for(result, peer);
    // A server seen for the first time gets an empty entry here, so its first warning differs from
    // it and is sent.
    std::string& last = last_[std::string(peer.name)];
    if (!warning.empty() && warning != last && warn_) {
        warn_(warning);
    }
    // Stored even when empty: failure, failure, success, failure warns at the first and the last.
    // The move has to follow `warn_`, which gets a view of this text.
    last = std::move(warning);
}

}  // namespace demonio
