/*
 * Works on real files whose paths may come with either slash and in any letter case. Operations
 * first have `host_path` find the real path, name by name; where a spelling is not on the disk,
 * `entry_of` consults an index of that folder's names. Operations that change a folder hold an
 * `OwnChange` meanwhile, so that its index stays good without a new listing. Reads and changes
 * leave their outcome in `failure_` through `succeeded`, while listings and tests of existence
 * leave it alone.
 */
#include "platform/disk_files.h"

#include <algorithm>
#include <fstream>
#include <utility>

#include "base/text.h"
#include "platform/system.h"

namespace demonio {
namespace {

namespace fs = std::filesystem;

// Goes through char8_t so that the bytes are taken as UTF-8 on Windows too, where plain chars
// would be read in the system's code page.
fs::path path_of(std::string_view text) {
    return std::u8string(text.begin(), text.end());
}

std::string text_of(const fs::path& path) {
    const std::u8string text = path.u8string();
    return {text.begin(), text.end()};
}

/// The "//server/" that a network path begins with; else empty. GCC's library does not know such a root, and
/// would look for a folder of the server's name on the current drive.
std::string_view server_of(std::string_view path) {
    // "//srv/in/a.xml" gives "//srv/". With no slash after the server's name, npos + 1 wraps to 0
    // and the result is empty.
    return path.starts_with("//") ? path.substr(0, path.find('/', 2) + 1) : "";
}

fs::file_type type_of(const fs::path& path) {
    std::error_code ignored;
    return fs::status(path, ignored).type();
}

// A path whose status cannot be read counts as not there.
bool is_there(const fs::path& path) {
    return fs::exists(fs::file_status(type_of(path)));
}

// On failure this is the least time there is, so the empty index of a missing folder holds good
// until the folder appears.
fs::file_time_type change_time(const fs::path& path) {
    std::error_code ignored;
    return fs::last_write_time(path, ignored);
}

// '?' stands for one byte and '*' for any run of bytes, even none. For "a12.xml" and "a*.xml" the
// loop uses up the "a", and the star then tries "12.xml", "2.xml" and ".xml", which fits. Case
// counts here, so the caller lowers both sides.
bool matches(std::string_view name, std::string_view pattern) {
    for (; !pattern.empty() && pattern.front() != '*'; name.remove_prefix(1), pattern.remove_prefix(1)) {
        if (name.empty() || (pattern.front() != '?' && pattern.front() != name.front())) {
            return false;
        }
    }
    if (pattern.empty()) {
        return name.empty();
    }
    for (std::size_t skipped = 0; skipped <= name.size(); ++skipped) {
        if (matches(name.substr(skipped), pattern.substr(1))) {
            return true;
        }
    }
    return false;
}

}  // namespace

/// Carries a folder's index over one change of ours to `file`, unless somebody else changed the folder first.
class DiskFiles::OwnChange {
public:
    OwnChange(DiskFiles& files, fs::path file) : file_(std::move(file)) {
        const auto known = files.indexes_.find(file_.parent_path());
        // Has to run before the change, while the folder's time can still show whether the index
        // is current. If it is not, `index_` stays null and the next lookup that needs the index
        // lists the folder again.
        if (known != files.indexes_.end() && known->second.changed == change_time(known->first)) {
            index_ = &known->second;
        }
    }
    OwnChange(const OwnChange&) = delete;
    OwnChange& operator=(const OwnChange&) = delete;

    ~OwnChange() {
        if (index_ == nullptr) {
            return;
        }
        // Takes over the folder's new time, or our own change would look like somebody else's.
        index_->changed = change_time(file_.parent_path());
        // Asks the disk instead of the operation, so a failed one is also recorded rightly: a file
        // that could not be removed keeps its name in the index.
        if (is_there(file_)) {
            index_->add(file_.filename());
        } else {
            index_->names.erase(to_lower(text_of(file_.filename())));
        }
    }

private:
    fs::path file_;
    FolderIndex* index_ = nullptr;
};

void DiskFiles::FolderIndex::add(const fs::path& name) {
    std::string text = text_of(name);
    // "Factura.XML" is kept under "factura.xml", while "factura.xml" itself is left out, since
    // `entry_of` tries the lower case on the disk first. Of two names that differ only in case,
    // the later one stays.
    if (std::string lower = to_lower(text); lower != text) {
        names.insert_or_assign(std::move(lower), std::move(text));
    }
}

// Made absolute at once, so a later change of the current folder does not move it.
DiskFiles::DiskFiles(const fs::path& working_folder, Clock& clock)
    : working_folder_(fs::absolute(working_folder)), clock_(clock) {}

bool DiskFiles::exists(std::string_view file) {
    return type_of(host_path(file)) == fs::file_type::regular;
}

bool DiskFiles::folder_exists(std::string_view folder) {
    return type_of(host_path(folder)) == fs::file_type::directory;
}

bool DiskFiles::make_folder(std::string_view folder) {
    const fs::path path = host_path(folder);
    std::error_code error;
    if (!is_there(path)) {
        const OwnChange change(*this, path);
        // Makes the last folder of the path only; a missing parent is a failure.
        fs::create_directory(path, error);
    }
    // Judged by what is there now, so a folder that already existed, or that another program made
    // just before us, is a success.
    if (type_of(path) == fs::file_type::directory) {
        return succeeded({});
    }
    return succeeded(error ? error
                           : make_error_code(std::errc::file_exists));  // a file of that name is there
}

std::vector<FileEntry> DiskFiles::list(std::string_view folder, std::string_view pattern) {
    const std::string lower_pattern = to_lower(pattern);
    std::vector<FileEntry> found;
    // Must come before `index_folder`, which fills an entry of the map that this may clear.
    forget_old_indexes();
    index_folder(host_path(folder), [&](const fs::directory_entry& entry) {
        std::error_code ignored;
        std::string name = text_of(entry.path().filename());
        if (matches(to_lower(name), lower_pattern) && entry.is_regular_file(ignored)) {
            const auto changed = entry.last_write_time(ignored);
            // A file that vanishes during the listing is left out.
            if (!ignored) {
                found.push_back(
                    {std::move(name), clock_.local_time(std::chrono::file_clock::to_sys(changed)).date});
            }
        }
    });
    // The system lists in no fixed order. This one goes by bytes, with capitals before small
    // letters.
    std::sort(found.begin(), found.end(),
              [](const FileEntry& a, const FileEntry& b) { return a.name < b.name; });
    return found;
}

std::optional<std::string> DiskFiles::read(std::string_view file) {
    const fs::path path = host_path(file);
    std::error_code error;
    const auto size = fs::file_size(path, error);
    if (!succeeded(error)) {
        return std::nullopt;
    }
    std::string bytes(size, '\0');
    std::ifstream input(path, std::ios::binary);
    // A file that has shrunk since its size was taken fails here, while an empty one gives an
    // empty string. The stream tells no reason, so a general one is recorded.
    if (!input.read(bytes.data(), static_cast<std::streamsize>(size))) {
        std::ignore = succeeded(std::make_error_code(std::errc::io_error));
        return std::nullopt;
    }
    return bytes;
}

bool DiskFiles::write(std::string_view file, std::string_view bytes) {
    const fs::path path = host_path(file);
    const OwnChange change(*this, path);
    // In the same folder, since a rename cannot be counted on across file systems. The real name
    // is touched only after the draft was written without error.
    const fs::path draft = path.parent_path() / path_of(draft_name(text_of(path.filename())));
    std::error_code error = os::write_and_flush(draft, bytes);
    if (!error) {
        error = os::rename_and_flush(draft, path);
    }
    if (succeeded(error)) {
        return true;
    }
    // A separate error, so that `failure` still tells why the write failed.
    std::error_code ignored;
    fs::remove(draft, ignored);
    return false;
}

bool DiskFiles::move(std::string_view from, std::string_view to) {
    const fs::path source = host_path(from);
    const fs::path target = host_path(to);
    // Both are made before the rename, while the folders' times still match their indexes. They
    // end in reverse order: the new name is entered first, then the old one is taken out.
    const OwnChange leaving(*this, source);
    const OwnChange arriving(*this, target);
    return succeeded(os::rename_and_flush(source, target));
}

bool DiskFiles::remove(std::string_view file) {
    const fs::path path = host_path(file);
    const OwnChange change(*this, path);
    std::error_code error;
    // A file that is not there is no error, so removing it again succeeds.
    fs::remove(path, error);
    return succeeded(error);
}

fs::path DiskFiles::host_path(std::string_view path) {
    const std::string text = strt(path, "\\", "/");
    const std::string_view server = server_of(text);
    const fs::path given = path_of(text.substr(server.size()));
    // A joined root replaces the working folder, but on Windows a root without a drive keeps the
    // working folder's drive.
    fs::path found = !server.empty()         ? path_of(server)
                     : given.has_root_path() ? working_folder_ / given.root_path()
                                             : working_folder_;
    for (const fs::path& name : given.relative_path()) {
        if (!name.empty() && name != ".") {
            found = entry_of(found, text_of(name));
        }
    }
    return found;
}

// Goes from cheap to dear: the name as given, its lower case, and last the index, listed anew if
// the folder's time has changed. A name found nowhere comes back as given, so a new file gets the
// caller's spelling.
fs::path DiskFiles::entry_of(const fs::path& folder, std::string_view name) {
    fs::path as_given = folder / path_of(name);
    if (is_there(as_given)) {
        return as_given;
    }
    const std::string lower = to_lower(name);
    if (lower != name && is_there(folder / path_of(lower))) {
        return folder / path_of(lower);
    }
    if (const auto known = indexes_.find(folder);
        known == indexes_.end() || known->second.changed != change_time(folder)) {
        index_folder(folder, [](const fs::directory_entry&) {});
    }
    const auto& names = indexes_[folder].names;
    const auto other_case = names.find(lower);
    return other_case != names.end() ? folder / path_of(other_case->second) : as_given;
}

void DiskFiles::index_folder(const fs::path& folder, const EntryHandler& on_entry) {
    // The time is taken before the listing; taken after it, it could hide a name that was added
    // meanwhile.
    FolderIndex& index = indexes_[folder] = {change_time(folder), {}};
    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != end(entry); entry.increment(error)) {
        index.add(entry->path().filename());
        on_entry(*entry);
    }
}

bool DiskFiles::succeeded(std::error_code error) {
    failure_ = error;
    return !error;
}

/// Or the daemon would carry the name of every answer that it has ever filed.
void DiskFiles::forget_old_indexes() {
    // Clears at the first listing of each day. Only `list` calls this, and it holds no
    // `OwnChange`, whose pointer into the map would be left dangling.
    if (const Date today = clock_.today(); std::exchange(indexed_on_, today) != today) {
        indexes_.clear();
    }
}

}  // namespace demonio
