/*
 * Checks signatures and schemas and tells the result as text, so a caller can compare it with an
 * empty string and show it when it differs. Each function parses its input anew and keeps nothing.
 */
#include "standin/checks.h"

#include <cstdlib>

#include <fmt/core.h>

#include "standin/signature.h"
#include "standin/xml.h"

namespace demonio::standin {

std::filesystem::path schema_folder() {
    const char* folder = std::getenv("DGI_SCHEMAS");
    // A variable that is set but empty counts as not set.
    return folder != nullptr && *folder != '\0' ? folder : DEFAULT_DGI_SCHEMAS;
}

std::string check_signature(std::string_view xml, std::string_view element) {
    const Document document(xml);
    if (!document.problem().empty()) {
        return document.problem();
    }
    // The search starts at the root's parent so that the root itself can be found, as when the
    // text is a single CFE. The parse check above must come first, since a text that failed to
    // parse may have no root.
    const auto elements = Element(document.root().node()->parent).find_all(element);
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (const auto problem = signature_problem(elements[i]); !problem.empty()) {
            // Stops at the first bad element and counts from 1, so "CFE 2: ..." means the second
            // in the text.
            return fmt::format("{} {}: {}", element, i + 1, problem);
        }
    }
    return elements.empty() ? fmt::format("there is no {} element", element) : "";
}

std::string check_soap_signature(std::string_view request) {
    return soap_signature_problem(Document(request));
}

std::string check_schema(std::string_view xml, std::string_view schema, const std::filesystem::path& folder) {
    std::string problems;
    for (const auto& error : Document(xml).validate(folder, schema)) {
        problems += (problems.empty() ? "" : "\n") + error.message;
    }
    return problems;
}

}  // namespace demonio::standin
