#pragma once

#include <filesystem>
#include <string>

namespace demonio {

/// A new, empty folder that is removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    /// Writes a file as another program would, making its folders; gives its path.
    std::filesystem::path put(const std::string& name, std::string_view bytes) const;

private:
    std::filesystem::path path_;
};

struct CommandResult {
    int exit_code;
    std::string output;  // standard output and standard error
};

/// Runs a shell command to its end.
CommandResult run_command(const std::string& command);

/// A server's certificate for 127.0.0.1, which no authority of the system stands behind: `name`.pem, with
/// its key in `name`.key, in `folder`. Gives the certificate's path.
std::filesystem::path make_certificate(const TempFolder& folder, const std::string& name);

}  // namespace demonio
