// The copy of an envelope that goes to the receiving company, with the document's free texts.
#pragma once

#include "platform/context.h"

namespace demonio {

inline constexpr char addenda_copy_ending[] = "AD.xml";

/// The `EnvioCFE_entreEmpresas` around the first CFE of `envelope`, whose signed bytes stay as they are.
[[nodiscard]] std::string addenda_copy_text(std::string_view envelope, std::string_view observations,
                                            std::string_view addenda);

/// "Sob_1.xml" gives "Sob_1AD.xml" in the same folder or, from below ACEPTADS, in the folder that holds that.
[[nodiscard]] std::string addenda_copy_path(std::string_view envelope_path);

/// Writes the copy of an envelope file. It replaces an earlier copy of the same CFE, but never that of
/// another: it is then called "Sob_1~2AD.xml". False when the envelope cannot be read, holds no CFE, or the
/// copy was not written.
[[nodiscard]] bool xAdenda(Context& context, std::string_view envelope_path, std::string_view observations,
                           std::string_view addenda);

}  // namespace demonio
