#pragma once

#include "platform/context.h"

namespace demonio {

struct EncryptedCfe {
    enum class Result { encrypted, nothing_to_encrypt, failed };

    Result result;
    std::string text;  // the CFE as it was given, unless it is `encrypted`
};

/// Encrypts the first `Compl_Fiscal_Data` element of a CFE that is not yet signed, with the key and vector of
/// the settings, so that only the holder of the certificate "dgiprueba.pem" can read it. Shows nothing.
[[nodiscard]] EncryptedCfe xtriple(Context& context, std::string_view cfe);

}  // namespace demonio
