#pragma once

#include <functional>
#include <map>

#include "platform/clock.h"
#include "platform/files.h"

namespace demonio {

/// The real file system. Where it tells letter cases apart, names are still found whatever their case.
class DiskFiles final : public Files {
public:
    DiskFiles(const std::filesystem::path& working_folder, Clock& clock);

    bool exists(std::string_view file) override;
    bool folder_exists(std::string_view folder) override;
    bool make_folder(std::string_view folder) override;
    std::vector<FileEntry> list(std::string_view folder, std::string_view pattern) override;
    std::optional<std::string> read(std::string_view file) override;
    bool write(std::string_view file, std::string_view bytes) override;
    bool move(std::string_view from, std::string_view to) override;
    bool remove(std::string_view file) override;
    std::filesystem::path host_path(std::string_view path) override;
    std::string failure() const override { return reason_of(failure_); }

    /// The name under which a file is written until it is whole. No step picks it up, and the next attempt
    /// overwrites what a crash leaves of it.
    [[nodiscard]] static std::string draft_name(const std::string& name) { return '.' + name + ".tmp"; }

private:
    /// The names of one folder that hold capitals, by their lower case; the others need no index. It follows
    /// our own changes, so the folder is listed again only after somebody else's, or on a new day.
    struct FolderIndex {
        std::filesystem::file_time_type changed;
        std::map<std::string, std::string> names;

        void add(const std::filesystem::path& name);
    };
    class OwnChange;
    using EntryHandler = std::function<void(const std::filesystem::directory_entry&)>;

    std::filesystem::path entry_of(const std::filesystem::path& folder, std::string_view name);
    void index_folder(const std::filesystem::path& folder, const EntryHandler& on_entry);
    void forget_old_indexes();
    /// Keeps `error` as the outcome of the latest operation; true when it is none.
    bool succeeded(std::error_code error);

    std::filesystem::path working_folder_;
    Clock& clock_;
    std::map<std::filesystem::path, FolderIndex> indexes_;
    Date indexed_on_;
    std::error_code failure_;
};

}  // namespace demonio
