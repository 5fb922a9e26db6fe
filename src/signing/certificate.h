// The company certificate, which is loaded once and kept in the context.
#pragma once

#include "platform/context.h"

namespace demonio {

/// Makes the certificate that the company row names ready for use, and gives it in Base64. Empty when there
/// is no such file, and, after a notice that gives the reason, when it does not load.
[[nodiscard]] std::string pgetcertemp(Context& context);

/// The same for a certificate file and its password in stored form. The files are not read again while the
/// certificate of that name is loaded; a load that fails leaves none loaded.
[[nodiscard]] std::string xCrypCreate(Context& context, std::string_view file,
                                      std::string_view stored_password);

/// Releases the certificate, so that the next `pgetcertemp` reads its files again.
void xCrypClose(Context& context);
/// Releases the certificate at shutdown.
void xBye(Context& context);

/// The loaded certificate, or null. One that has expired is reported in a notice and released.
[[nodiscard]] xCryptoUtils* usable_certificate(Context& context);

enum class MakeCertResult {
    made,         // both files are beside the key file
    no_file,      // there is no key file of that name: nothing written
    unreadable,   // the password does not open it: nothing written
    not_written,  // a file could not be written; the caller may try again
};

/// Writes the certificate of a PKCS#12 file beside it, as ".cer" and ".pem". The password is the plain one.
[[nodiscard]] MakeCertResult xmakecert(Files& files, std::string_view pfx_file, std::string_view password);

}  // namespace demonio
