/*
 * Gives tests a scratch folder, files in it, shell commands and a certificate made with the
 * openssl program.
 */
#include "support/temp_folder.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include <fmt/core.h>
#include <sys/wait.h>

namespace demonio {

TempFolder::TempFolder() {
    std::string name = (std::filesystem::temp_directory_path() / "demonio-XXXXXX").string();
    // Replaces the X's in `name` itself and creates the folder in the same step, so two tests
    // cannot get the same one.
    if (::mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("Cannot create " + name);
    }
    path_ = name;
}

TempFolder::~TempFolder() {
    // Takes the error code so that a failed removal does not throw, which in a destructor would
    // end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::put(const std::string& name, std::string_view bytes) const {
    const std::filesystem::path file = path_ / name;
    std::filesystem::create_directories(file.parent_path());
    // The unnamed stream is closed at the end of this statement, so the file is written out before
    // its path is returned.
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

CommandResult run_command(const std::string& command) {
    // The parentheses make the redirection cover every part of a command such as `cd x && openssl
    // ...`, not just its last.
    FILE* const pipe = ::popen(("(" + command + ") 2>&1").c_str(), "r");
    std::string output;
    for (int byte = 0; (byte = std::fgetc(pipe)) != EOF;) {
        output += static_cast<char>(byte);
    }
    const int status = ::pclose(pipe);
    // A shell ended by a signal has no exit code and gives -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

std::filesystem::path make_certificate(const TempFolder& folder, const std::string& name) {
    // Clients that connect by address check it against the subjectAltName. `-nodes` leaves the key
    // without a password.
    const CommandResult made = run_command(fmt::format(
        "cd {} && openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=server "
        "-addext subjectAltName=IP:127.0.0.1 -keyout {}.key -out {}.pem",
        folder.path().string(), name, name));
    if (made.exit_code != 0) {
        throw std::runtime_error("Cannot make a certificate: " + made.output);
    }
    return folder.path() / (name + ".pem");
}

}  // namespace demonio
