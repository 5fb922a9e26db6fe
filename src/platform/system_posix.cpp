/*
 * Keeps stop signals, terminal input and file writes on POSIX calls. A stop signal sets a flag and
 * puts one byte into a pipe: `Keyboard::read` goes by the flag, while an event loop can watch the
 * pipe through `stop_handle`. `catch_stop_signals` has to run before a signal arrives, since it
 * makes the pipe and installs the handler. The file operations return the first failure as an
 * errno value in the generic category, and close what they opened even then.
 */
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <termios.h>
#include <unistd.h>

#include "platform/system.h"

namespace demonio::os {
namespace {

// A signal handler can reach nothing but a global.
volatile std::sig_atomic_t stop_signal = 0;
std::array<int, 2> stop_pipe{-1, -1};

// Only the first signal writes its byte, and nothing here reads it back, so the pipe stays
// readable and cannot fill up.
void on_stop_signal(int /*signal*/) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved_errno = errno;
    if (stop_signal == 0) {
        stop_signal = 1;
        [[maybe_unused]] const ssize_t written = ::write(stop_pipe[1], "", 1);
    }
    errno = saved_errno;
}

std::error_code last_error() {
    // A quota is a full disk to the person who meets it.
    return {errno == EDQUOT ? ENOSPC : errno, std::generic_category()};
}

// Closes the descriptor even when the flush failed, and keeps the first error. A close can itself
// report a write that failed late, so its result counts too.
std::error_code flush_and_close(int descriptor) {
    std::error_code error;
    if (::fsync(descriptor) != 0 && errno != EINVAL) {  // EINVAL: nothing there to flush
        error = last_error();
    }
    if (::close(descriptor) != 0 && !error) {
        error = last_error();
    }
    return error;
}

void set_line_editing(bool on) {
    termios mode{};
    if (::tcgetattr(STDIN_FILENO, &mode) == 0) {
        // Without ICANON each byte arrives at once instead of after Enter. ISIG is left alone, so
        // Ctrl+C still raises SIGINT.
        constexpr tcflag_t editing = ICANON | ECHO;
        mode.c_lflag = on ? mode.c_lflag | editing : mode.c_lflag & ~editing;
        ::tcsetattr(STDIN_FILENO, TCSANOW, &mode);
    }
}

}  // namespace

std::string computer_name() {
    // Zeroed, and filled up to one byte less than its size, so that the name ends in a NUL even
    // when it was cut.
    std::array<char, 256> name{};
    ::gethostname(name.data(), name.size() - 1);
    const std::string full_name = name.data();
    // "caja1.tienda.local" gives "caja1"; without a dot, find returns npos and the whole name
    // stays.
    return full_name.substr(0, full_name.find('.'));
}

std::string login_name() {
    const passwd* const user = ::getpwuid(::geteuid());
    return user != nullptr ? user->pw_name : "";
}

std::chrono::minutes utc_offset(std::time_t at) {
    std::tm local{};
    ::localtime_r(&at, &local);
    // tm_gmtoff counts seconds east of UTC at that moment, daylight saving included: -10800 gives
    // -180 minutes.
    return std::chrono::minutes(local.tm_gmtoff / 60);
}

bool has_display() {
    const auto is_set = [](const char* variable) {
        const char* const value = std::getenv(variable);
        return value != nullptr && *value != '\0';
    };
    return is_set("DISPLAY") || is_set("WAYLAND_DISPLAY");
}

std::error_code write_and_flush(const std::filesystem::path& file, std::string_view bytes) {
    const int descriptor = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        return last_error();
    }
    std::error_code error;
    // A write may take fewer bytes than it was given: if it takes 4 of 10, the other 6 go in the
    // next round.
    while (!bytes.empty() && !error) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            error = last_error();
        } else if (written == 0) {
            // Reported as a full disk, because trying again might never end.
            error = std::make_error_code(std::errc::no_space_on_device);
        } else {
            bytes.remove_prefix(written);
        }
    }
    const std::error_code closing = flush_and_close(descriptor);
    return error ? error : closing;
}

std::error_code rename_and_flush(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Opened before the rename, so that a folder that cannot be opened leaves both names as they
    // were. Flushing it afterwards is what puts the new name on the disk.
    const int folder = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return last_error();
    }
    const std::error_code renaming =
        ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code() : last_error();
    const std::error_code flushing = flush_and_close(folder);
    return renaming ? renaming : flushing;
}

void catch_stop_signals() {
    static_cast<void>(stop_handle());  // the handler needs the pipe
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    // Interrupted calls such as write resume instead of failing with EINTR. ppoll is never
    // resumed, so a signal still ends the wait in `Keyboard::read`.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    std::signal(SIGPIPE, SIG_IGN);  // a reader of our output that goes away must not kill us mid-document
}

bool stop_signalled() {
    return stop_signal != 0;
}

std::intptr_t stop_handle() {
    if (stop_pipe[0] < 0 && ::pipe2(stop_pipe.data(), O_CLOEXEC) != 0) {
        return -1;
    }
    return stop_pipe[0];
}

Keyboard::Keyboard() {
    if (::isatty(STDIN_FILENO) == 1) {
        // A background job that touched its terminal would be suspended.
        is_terminal_ = ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
        // Treated as input that has already ended, so that `read` never touches the terminal.
        ended_ = !is_terminal_;
    }
    if (is_terminal_) {
        set_line_editing(false);
    }
}

Keyboard::~Keyboard() {
    if (is_terminal_) {
        set_line_editing(true);
    }
}

std::optional<char> Keyboard::read(std::chrono::milliseconds timeout) {
    // Signals are let in only inside ppoll, so that none falls between the test and the wait.
    sigset_t stops;
    sigset_t usual;
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    ::pthread_sigmask(SIG_BLOCK, &stops, &usual);
    // ppoll ignores a negative descriptor, so once the input has ended it simply waits out the
    // timeout.
    pollfd input{ended_ ? -1 : STDIN_FILENO, POLLIN, 0};
    // 1500 ms become 1 s and 500,000,000 ns.
    const timespec limit{timeout.count() / 1000, timeout.count() % 1000 * 1'000'000};
    const bool ready = !stop_signalled() && ::ppoll(&input, 1, &limit, &usual) > 0;
    ::pthread_sigmask(SIG_SETMASK, &usual, nullptr);

    char byte = 0;
    if (ready && ::read(STDIN_FILENO, &byte, 1) == 1) {
        return byte;
    }
    // Input that was ready but gave no byte is at its end. A timeout or a signal leaves `ready`
    // false and so does not count as the end.
    ended_ = ended_ || ready;
    return std::nullopt;
}

}  // namespace demonio::os
