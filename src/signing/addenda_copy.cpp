/*
 * Builds and writes the copy of an envelope that carries free texts beside its CFE. xAdenda reads
 * the envelope, looks for a path not held by another CFE, and writes the text there. The caption
 * values come from the envelope itself, so the copy cannot disagree with it.
 */
#include "signing/addenda_copy.h"

#include <fmt/core.h>

#include "base/text.h"
#include "base/xml_text.h"

namespace demonio {
namespace {

// The nine placeholders are filled by position in `addenda_copy_text`. CantCFE is fixed at 1
// because a single CFE is put in.
constexpr std::string_view copy_form = R"(<?xml version="1.0" encoding="UTF-8"?>
<EnvioCFE_entreEmpresas version="1.0" xmlns="{}">
<Caratula version="1.0">
<RutReceptor>{}</RutReceptor>
<RUCEmisor>{}</RUCEmisor>
<Idemisor>{}</Idemisor>
<CantCFE>1</CantCFE>
<Fecha>{}</Fecha>
<X509Certificate>{}</X509Certificate>
</Caratula>
<CFE_Adenda>
{}
<Adenda>
<Observaciones>{}</Observaciones>
<Notas>{}</Notas>
</Adenda>
</CFE_Adenda>
</EnvioCFE_entreEmpresas>)";

/// The copy's path up to its ending.
std::string copy_stem(std::string_view envelope_path) {
    std::string folder = folder_of(envelope_path);
    // The search ignores letter case and the kind of slash, and the last match counts. For
    // "C:\Cfe\Aceptads\Mayo\" the folder is cut to "C:\Cfe\", with its final separator kept for
    // the name that follows.
    const std::size_t accepted = to_lower(strt(folder, "/", "\\")).rfind("\\aceptads\\");
    if (accepted != std::string::npos) {
        folder.resize(accepted + 1);
    }
    const std::string name = file_name_of(envelope_path);
    return folder + name.substr(0, name.rfind('.'));
}

// Type, series and number together tell one CFE from another.
bool same_cfe(std::string_view one, std::string_view other) {
    const auto same = [&](std::string_view name) { return value_of(one, name) == value_of(other, name); };
    return same("TipoCFE") && same("Serie") && same("Nro");
}

}  // namespace

std::string addenda_copy_text(std::string_view envelope, std::string_view observations,
                              std::string_view addenda) {
    // DocRecep of the envelope becomes RutReceptor. The CFE goes in without escaping or trimming,
    // since a changed byte would break its signature; the free texts are escaped because they may
    // hold characters such as "<" or "&".
    return fmt::format(copy_form, dgi_cfe_namespace, trim(value_of(envelope, "DocRecep")),
                       trim(value_of(envelope, "RUCEmisor")), trim(value_of(envelope, "Idemisor")),
                       value_of(envelope, "Fecha"), value_of(envelope, "X509Certificate"),
                       gettoken(envelope, "CFE"), xml_escape(observations), xml_escape(addenda));
}

std::string addenda_copy_path(std::string_view envelope_path) {
    return copy_stem(envelope_path) + addenda_copy_ending;
}

bool xAdenda(Context& context, std::string_view envelope_path, std::string_view observations,
             std::string_view addenda) {
    const std::string envelope = readstringfromfile(context.files, envelope_path);
    if (gettoken(envelope, "CFE").empty()) {
        return false;
    }
    // An envelope's name leaves out the series, so the copy of another CFE can be waiting under this name.
    std::string path = addenda_copy_path(envelope_path);
    // Tries "Sob_1AD.xml", "Sob_1~2AD.xml", "Sob_1~3AD.xml" and so on, until a name is free or
    // holds the same CFE, which is then overwritten. A copy that exists but cannot be read ends
    // the search, because it might belong to another CFE.
    for (int number = 2; context.files.exists(path); ++number) {
        const auto held = context.files.read(path);
        if (!held) {
            return false;
        }
        if (same_cfe(*held, envelope)) {
            break;
        }
        path = fmt::format("{}~{}{}", copy_stem(envelope_path), number, addenda_copy_ending);
    }
    return writefilefromstring(context.files, path, addenda_copy_text(envelope, observations, addenda));
}

}  // namespace demonio
