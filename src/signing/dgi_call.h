#pragma once

#include "platform/context.h"

namespace demonio {

/// Flag files in the working folder.
inline constexpr char test_flag_file[] = "_dgiprueba.txt";                 // DGI's test service and test RUC
inline constexpr char certification_flag_file[] = "_dgihomologacion.txt";  // DGI's certification service
inline constexpr char skip_probe_flag_file[] = "_dgicertificacion.txt";    // a run does not wait for DGI

/// Sends `data` to DGI, once, in a request that the company signs. The actions "sobre", "reporte" and
/// "estado" take a whole document and give the `xmlData` element with DGI's document decoded inside it;
/// "ruc", "statcfe", "statrep", "resprep", "diacfe" and "envios" take filter elements and give their answer
/// element. Empty when no certificate is usable (see `pgetcertemp`), the action is unknown, or DGI gives no
/// answer, in which case the request may have arrived all the same.
[[nodiscard]] std::string xcall(Context& context, std::string_view action, std::string_view data);

/// The `ConsultaCFE` element, which is the data of the action "estado". Both values are element content as
/// DGI's answer holds it, and are trimmed.
[[nodiscard]] std::string state_query(std::string_view IdReceptor, std::string_view token);

}  // namespace demonio
