/*
 * Helpers over the `Files` interface that split and number paths, list by mask, word errors in
 * Spanish and make safe names out of foreign ones. `write_beside` and `move_beside` give a file a
 * numbered name when other content holds its own: both rely on `place_for`, which goes through the
 * forms of `numbered_name`. Failures come back as empty results, and `with_failure` adds the
 * reason to a message.
 */
#include "platform/files.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/array.h"
#include "base/encoding.h"
#include "base/text.h"

namespace demonio {
namespace {

std::size_t name_position(std::string_view path) {
    // Without a separator npos + 1 wraps to 0, and the whole path is the name.
    return path.find_last_of("\\/") + 1;
}

/// The first of `path` and its numbered forms that is free or already holds `bytes`.
std::optional<std::string> place_for(Files& files, std::string_view path, std::string_view bytes) {
    std::string candidate(path);
    // If "a.xml" holds other bytes, "a~2.xml" is tried, then "a~3.xml".
    for (std::size_t number = 2; files.exists(candidate); ++number) {
        const auto held = files.read(candidate);
        if (!held) {
            // Whether an unreadable file holds the same bytes cannot be told, so the search ends
            // without a place.
            return std::nullopt;
        }
        if (*held == bytes) {
            break;
        }
        candidate = numbered_name(path, number);
    }
    return candidate;
}

/// Windows opens a device instead of a file of these names, whatever the extension.
bool is_device_name(std::string_view name) {
    // Only what precedes the first dot counts, less trailing spaces: "Con .txt" and "com1.tar.gz"
    // are devices, "com10.txt" is not.
    const std::string stem = to_lower(trim_right(name.substr(0, name.find('.'))));
    const bool port = stem.size() == 4 && (stem.starts_with("com") || stem.starts_with("lpt")) &&
                      starts_with_digit(stem.substr(3));
    return port || stem == "con" || stem == "prn" || stem == "aux" || stem == "nul";
}

}  // namespace

std::string reason_of(std::error_code error) {
    if (!error) {
        return "";
    }
    using enum std::errc;
    static const std::pair<std::errc, std::string_view> words[] = {
        {no_space_on_device, "disco lleno"},
        {permission_denied, "acceso denegado"},
        {operation_not_permitted, "acceso denegado"},
        {read_only_file_system, "disco de solo lectura"},
        {no_such_file_or_directory, "no existe"},
        {not_a_directory, "una carpeta de la ruta no existe"},
        {is_a_directory, "es una carpeta"},
        {file_exists, "ya existe"},
        {device_or_resource_busy, "en uso por otro programa"},
        {text_file_busy, "en uso por otro programa"},
        {filename_too_long, "nombre demasiado largo"},
        {file_too_large, "archivo demasiado grande"},
        {too_many_files_open, "demasiados archivos abiertos"},
        {io_error, "error de lectura o escritura en el disco"},
    };
    for (const auto& [condition, word] : words) {
        // Compares by meaning, not by number, so a system's own code matches when the library maps
        // it to the condition. The rest keep the system's message.
        if (error == condition) {
            return std::string(word);
        }
    }
    return error.message();
}

std::string with_reason(std::string_view text, std::string_view reason) {
    return reason.empty() ? std::string(text) : fmt::format("{}: {}", text, reason);
}

// Call it before the next operation on `files`: `DiskFiles` keeps only the latest outcome.
std::string with_failure(const Files& files, std::string_view text) {
    return with_reason(text, files.failure());
}

std::string readstringfromfile(Files& files, std::string_view path) {
    // An unreadable file and an empty one look the same to the caller.
    return files.read(path).value_or("");
}

bool writefilefromstring(Files& files, std::string_view path, std::string_view text) {
    return files.write(path, text);
}

std::vector<FileEntry> xadir(Files& files, std::string_view mask) {
    return files.list(folder_of(mask), file_name_of(mask));
}

int xadir(Files& files, std::string_view mask, array& listing) {
    // Each row takes three values, the middle one blank, so a narrower array is widened and a
    // wider one keeps its columns.
    listing.Init(listing.rows(), std::max(listing.columns(), 3));
    for (const FileEntry& file : xadir(files, mask)) {
        listing.assign(listing.tope() + 1, {file.name, {}, file.date});
    }
    return listing.tope();
}

std::string numbered_name(std::string_view path, std::size_t number) {
    const std::size_t dot = path.rfind('.');
    // The dot counts only inside the name and after its first character: "in.d/a" becomes
    // "in.d/a~2", and ".tmp" becomes ".tmp~2".
    const std::size_t end = dot != std::string_view::npos && dot > name_position(path) ? dot : path.size();
    return fmt::format("{}~{}{}", path.substr(0, end), number, path.substr(end));
}

std::optional<std::string> write_beside(Files& files, std::string_view path, std::string_view bytes) {
    auto place = place_for(files, path, bytes);
    // A place that already holds the bytes is written again, so a repeated call adds no second
    // copy.
    return place && files.write(*place, bytes) ? place : std::nullopt;
}

std::optional<std::string> move_beside(Files& files, std::string_view from, std::string_view to) {
    std::optional<std::string> place(to);
    // The source is read only when the target is taken. If both hold the same bytes, the move
    // still goes ahead, so that the source does not stay behind.
    if (files.exists(to)) {
        const auto bytes = files.read(from);
        place = bytes ? place_for(files, to, *bytes) : std::nullopt;
    }
    return place && files.move(from, *place) ? place : std::nullopt;
}

std::string file_name_of(std::string_view path) {
    return std::string(path.substr(name_position(path)));
}

std::string folder_of(std::string_view path) {
    // Keeps the separator at the end, so this and `file_name_of` together give the path back.
    return std::string(path.substr(0, name_position(path)));
}

std::string plain_file_name(std::string_view name) {
    // Short enough to leave room for the prefixes that answers put before a name.
    constexpr std::size_t longest_bytes = 120;
    constexpr std::size_t kept_ending = 8;

    std::string plain = as_utf8(file_name_of(name));
    const auto forbidden = [](char byte) {
        // Without the cast, the bytes of accented letters would be negative where char is signed,
        // and count as control characters.
        return static_cast<unsigned char>(byte) < ' ' || contains("<>:\"|?*\x7F", {&byte, 1});
    };
    std::replace_if(plain.begin(), plain.end(), forbidden, '_');
    // A name of dots and spaces alone becomes empty here, and "_" at the end.
    plain.erase(plain.find_last_not_of(". ") + 1);
    plain.erase(0, plain.find_first_not_of(". "));
    if (plain.size() > longest_bytes) {
        const std::string ending = mid(plain, width(plain) - kept_ending + 1, kept_ending);
        // The cut at a byte may split a character, so one fewer is kept. Of 130 plain letters the
        // first 111 and the last 8 remain, 119 bytes.
        plain = left(plain, width(plain.substr(0, longest_bytes - ending.size())) - 1) + ending;
    }
    // Tested last, because the trimming can lay a device name bare: " con." has become "con" and
    // turns into "_con".
    return plain.empty() || is_device_name(plain) ? '_' + plain : plain;
}

}  // namespace demonio
