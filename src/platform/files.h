#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/date.h"

namespace demonio {

class array;

struct FileEntry {
    std::string name;
    Date date;  // of the last change
};

/// The file system as the database names it: paths use "\" or "/" and any letter case, and relative ones
/// start at the working folder. No operation throws.
class Files {
public:
    virtual ~Files() = default;

    [[nodiscard]] virtual bool exists(std::string_view file) = 0;
    [[nodiscard]] virtual bool folder_exists(std::string_view folder) = 0;
    /// True when the folder is there afterwards. Its parent is not created.
    [[nodiscard]] virtual bool make_folder(std::string_view folder) = 0;
    /// The files of `folder` whose names match `pattern` ("*" and "?"), in the order of their names.
    [[nodiscard]] virtual std::vector<FileEntry> list(std::string_view folder, std::string_view pattern) = 0;

    /// Nothing when the file is missing or cannot be read to its end.
    [[nodiscard]] virtual std::optional<std::string> read(std::string_view file) = 0;
    /// Creates or replaces the file, which appears whole or not at all. True only once it is on the disk.
    [[nodiscard]] virtual bool write(std::string_view file, std::string_view bytes) = 0;
    /// Renames, replacing `to`. Whatever happens, the file is at one of the two places.
    [[nodiscard]] virtual bool move(std::string_view from, std::string_view to) = 0;
    /// True when the file is gone afterwards.
    virtual bool remove(std::string_view file) = 0;

    /// The absolute path under which other libraries and programs find `path`.
    [[nodiscard]] virtual std::filesystem::path host_path(std::string_view path) = 0;

    /// Why the latest `read`, `write`, `move`, `remove` or `make_folder` failed, in the operator's words
    /// ("disco lleno"), for the warning that names its file. Empty when it succeeded, or when the system gave
    /// no reason; so a caller asks right after the operation that failed.
    [[nodiscard]] virtual std::string failure() const = 0;
};

/// The operator's words for a system's error; empty for none.
[[nodiscard]] std::string reason_of(std::error_code error);
/// `text`, followed by `reason` when there is one: "No se pudo escribir X: disco lleno".
[[nodiscard]] std::string with_reason(std::string_view text, std::string_view reason);
/// `text` with the reason of the files' latest failure.
[[nodiscard]] std::string with_failure(const Files& files, std::string_view text);

/// The whole file; empty when it cannot be read.
[[nodiscard]] std::string readstringfromfile(Files& files, std::string_view path);
/// Writes the whole file or nothing.
[[nodiscard]] bool writefilefromstring(Files& files, std::string_view path, std::string_view text);
/// The files that match a folder-and-wildcard mask, such as "EFACTUR\*.xml".
[[nodiscard]] std::vector<FileEntry> xadir(Files& files, std::string_view mask);
/// The same files as the rows of `listing`, in place of what it held: the name in column 1 and the date in
/// column 3. Gives their number.
int xadir(Files& files, std::string_view mask, array& listing);

/// `path` with a number before its extension: "a.xml", "a~2.xml".
[[nodiscard]] std::string numbered_name(std::string_view path, std::size_t number);
/// Writes a record that must not replace another: when `path` holds other content, the newcomer gets a
/// `numbered_name`. Gives the path that holds `bytes`, or nothing on failure.
[[nodiscard]] std::optional<std::string> write_beside(Files& files, std::string_view path,
                                                      std::string_view bytes);
/// Moves a record to `to`, or beside it as `write_beside` does, and gives the path that holds it. On failure
/// the record is not lost.
[[nodiscard]] std::optional<std::string> move_beside(Files& files, std::string_view from,
                                                     std::string_view to);

/// What follows the last separator of `path`, and what comes before it, separator included.
[[nodiscard]] std::string file_name_of(std::string_view path);
[[nodiscard]] std::string folder_of(std::string_view path);
/// A name from outside, reduced to one that cannot leave its folder and that any file system accepts.
[[nodiscard]] std::string plain_file_name(std::string_view name);

}  // namespace demonio
