// The namespace of the SOAP 1.1 envelope that wraps every request to a web service.
#pragma once

namespace demonio {

inline constexpr char soap_namespace[] = "http://schemas.xmlsoap.org/soap/envelope/";

}  // namespace demonio
