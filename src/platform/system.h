// Every call into the operating system that the standard library does not offer.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace demonio::os {

[[nodiscard]] std::string computer_name();
[[nodiscard]] std::string login_name();
[[nodiscard]] std::chrono::minutes utc_offset(std::time_t at);
/// Whether windows can be shown.
[[nodiscard]] bool has_display();

/// Creates or replaces the file. No error only once all of `bytes` is on the disk; else the system's reason.
[[nodiscard]] std::error_code write_and_flush(const std::filesystem::path& file, std::string_view bytes);
/// Renames, replacing `to`. No error only once the new name is on the disk; else the system's reason.
[[nodiscard]] std::error_code rename_and_flush(const std::filesystem::path& from,
                                               const std::filesystem::path& to);

/// From now on an interrupt or a termination request only sets `stop_signalled`.
void catch_stop_signals();
[[nodiscard]] bool stop_signalled();
/// What an event loop watches to be woken by a stop signal: a descriptor that becomes readable, or on Windows
/// an event that is set. It stays so.
[[nodiscard]] std::intptr_t stop_handle();

/// Standard input, key by key and without echo when it is a terminal, which is restored at the end.
class Keyboard {
public:
    Keyboard();
    ~Keyboard();
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;

    /// The next byte. Nothing when `timeout` is up, when a stop is signalled, or on finding the end of the
    /// input; once that end has been found, a wait runs its time.
    [[nodiscard]] std::optional<char> read(std::chrono::milliseconds timeout);
    [[nodiscard]] bool ended() const { return ended_; }
    [[nodiscard]] bool is_terminal() const { return is_terminal_; }

private:
    bool ended_ = false;
    bool is_terminal_ = false;
};

}  // namespace demonio::os
