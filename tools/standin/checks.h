#pragma once

#include <filesystem>
#include <string>
#include <string_view>

/// The independent judge of what the daemon writes: xmlsec and libxml2, and none of the daemon's code.
/// Each check returns the problem as text, and an empty text when there is none.
namespace demonio::standin {

/// Where DGI's schemas are: $DGI_SCHEMAS, else the project's own copy in schemas/dgi.
[[nodiscard]] std::filesystem::path schema_folder();

/// Verifies every element of that name ("CFE", "Reporte", "ACKSobre", "ACKCFE") as a document of its own,
/// with the certificate in its signature. A text without such an element is a problem.
[[nodiscard]] std::string check_signature(std::string_view xml, std::string_view element);

/// Verifies that the WS-Security signature of a SOAP request covers its body.
[[nodiscard]] std::string check_soap_signature(std::string_view request);

/// Validates against a schema such as "EnvioCFE.xsd". A schema that isn't in the folder is a problem that
/// names the folder.
[[nodiscard]] std::string check_schema(std::string_view xml, std::string_view schema,
                                       const std::filesystem::path& folder = schema_folder());

}  // namespace demonio::standin
