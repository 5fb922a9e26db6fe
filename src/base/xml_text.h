// Cutting and escaping XML as text. Signed XML must keep its exact bytes, which no object model promises.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace demonio {

inline constexpr char dgi_cfe_namespace[] = "http://cfe.dgi.gub.uy";
inline constexpr char dgi_general_namespace[] = "http://dgi.gub.uy";

/// The `k`-th element called `name`, tags included; empty when there is none. The whole local name must
/// match, in the same letter case, under any prefix. An element inside one of its own name is not counted.
[[nodiscard]] std::string gettoken(std::string_view text, std::string_view name, int k = 1);
/// Every element that `gettoken` would find, in one walk over the text.
[[nodiscard]] std::vector<std::string> all_tokens(std::string_view text, std::string_view name);
/// The `k`-th element called `name` that contains `marker`.
[[nodiscard]] std::string getenvtoken(std::string_view text, std::string_view marker, std::string_view name,
                                      int k = 1);

/// The text between the tags of one element. Entities are left as they are.
[[nodiscard]] std::string getvalue(std::string_view element);
/// The `getvalue` of the first element called `name`.
[[nodiscard]] std::string value_of(std::string_view text, std::string_view name);

/// `<name>content</name>`, the content as it is.
[[nodiscard]] std::string xml_element(std::string_view name, std::string_view content);
/// `text` as element content: "&", "<" and ">" are escaped, and characters that XML forbids are dropped.
[[nodiscard]] std::string xml_escape(std::string_view text);
/// Element content as text: entities, character references and CDATA sections are decoded once.
[[nodiscard]] std::string xml_unescape(std::string_view content);

/// The fixed texts of DGI's schemas that the system writes. A schema that enumerates one accepts it only as
/// spelled there, so they are signed as they stand.
inline constexpr std::array<std::string_view, 2> schema_texts{
    "No coinciden cantidad CFE de carátula y contenido", "No cumple validaciones de Formato comprobantes"};

/// `text` reduced to the 7-bit characters that are let into signed XML. Accented vowels and "Ñ" lose their
/// marks; tab, carriage return, apostrophe, "^", "`", "&" and all else above 127 are deleted. Only the
/// content of an element that is exactly one of `schema_texts` stays as it is.
[[nodiscard]] std::string clean_for_signing(std::string_view text);

}  // namespace demonio
