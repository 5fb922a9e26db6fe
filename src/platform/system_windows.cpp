/*
 * Keeps stop requests, keyboard input and file writes on Win32 calls. A console event sets a flag
 * and a Windows event object: `Keyboard::read` polls the flag, while an event loop can wait on the
 * object through `stop_handle`. Failures of the file operations pass through `last_error`, which
 * turns the common codes into portable conditions.
 */
#include <algorithm>
#include <array>
#include <atomic>

#include <conio.h>
#include <windows.h>

#include "base/encoding.h"
#include "platform/system.h"

namespace demonio::os {
namespace {

// A console handler can reach nothing but a global.
std::atomic<bool> stop_signal = false;

// Windows calls this on a thread of its own, hence the atomic flag. The flag is set before the
// event, so that a loop woken by the event finds `stop_signalled` true.
BOOL WINAPI on_console_event(DWORD event) {
    stop_signal = true;
    SetEvent(reinterpret_cast<HANDLE>(stop_handle()));
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) {
        // When the console is closed, Windows ends the process as soon as this thread returns. Waiting gives
        // the main thread some seconds for its shutdown.
        Sleep(INFINITE);
    }
    // TRUE marks the event as handled; otherwise the default handler would end the process.
    return TRUE;
}

std::string name_from(BOOL(WINAPI* query)(LPWSTR, LPDWORD)) {
    std::array<wchar_t, 257> name{};
    auto size = static_cast<DWORD>(name.size());
    query(name.data(), &size);
    // The text is cut at the first NUL and not at `size`, because GetUserNameW counts the NUL in
    // it and GetComputerNameW does not.
    return utf16_to_utf8(std::u16string(name.begin(), std::find(name.begin(), name.end(), L'\0')));
}

/// The reason of the call that just failed, as the portable condition where there is one, so that the
/// operator's words for it are the same on both systems.
std::error_code last_error() {
    // Has to be read before any other system call, which could overwrite it.
    const DWORD code = GetLastError();
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return std::make_error_code(std::errc::no_space_on_device);
        case ERROR_ACCESS_DENIED: return std::make_error_code(std::errc::permission_denied);
        case ERROR_WRITE_PROTECT: return std::make_error_code(std::errc::read_only_file_system);
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION: return std::make_error_code(std::errc::device_or_resource_busy);
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND: return std::make_error_code(std::errc::no_such_file_or_directory);
        case ERROR_FILENAME_EXCED_RANGE: return std::make_error_code(std::errc::filename_too_long);
        // A code without a portable counterpart keeps its Windows number, and with it the system's
        // own message.
        default: return {static_cast<int>(code), std::system_category()};
    }
}

/// Whether reading one byte of redirected input would return at once, with the byte or with the end.
bool input_ready(HANDLE input) {
    DWORD waiting = 0;
    // Anything but a pipe counts as ready. So does a pipe that cannot be peeked, such as one whose
    // writer has gone, since ReadFile then reports the end without waiting.
    return GetFileType(input) != FILE_TYPE_PIPE ||
           !PeekNamedPipe(input, nullptr, 0, nullptr, &waiting, nullptr) || waiting > 0;
}

}  // namespace

std::string computer_name() {
    return name_from(GetComputerNameW);
}

std::string login_name() {
    return name_from(GetUserNameW);
}

std::chrono::minutes utc_offset(std::time_t at) {
    std::tm local{};
    localtime_s(&local, &at);
    // _mkgmtime reads the local clock time as if it were UTC, so the difference is the offset:
    // 09:00 local at 12:00 UTC gives -10800 s, or -180 minutes.
    return std::chrono::minutes((_mkgmtime(&local) - at) / 60);
}

bool has_display() {
    return true;
}

std::error_code write_and_flush(const std::filesystem::path& file, std::string_view bytes) {
    // The share mode 0 keeps others from opening the file until it is closed; CREATE_ALWAYS
    // empties one that exists.
    HANDLE handle =
        CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return last_error();
    }
    DWORD written = 0;
    std::error_code error;
    if (!WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        error = last_error();
    } else if (written != bytes.size()) {
        error = std::make_error_code(std::errc::no_space_on_device);
    } else if (!FlushFileBuffers(handle)) {
        error = last_error();
    }
    // The handle is closed whatever happened before, and an earlier error is kept over one from
    // closing.
    if (!CloseHandle(handle) && !error) {
        error = last_error();
    }
    return error;
}

std::error_code rename_and_flush(const std::filesystem::path& from, const std::filesystem::path& to) {
    // With MOVEFILE_WRITE_THROUGH the call returns only once the move is on the disk, so no
    // separate flush follows.
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)
               ? std::error_code()
               : last_error();
}

void catch_stop_signals() {
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

bool stop_signalled() {
    return stop_signal;
}

std::intptr_t stop_handle() {
    // Created once, on first use, as a manual-reset event (the TRUE): it stays set after waking a
    // waiter.
    static HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return reinterpret_cast<std::intptr_t>(event);
}

Keyboard::Keyboard() {
    DWORD mode = 0;
    // GetConsoleMode succeeds only for a console, so redirected input gives false.
    is_terminal_ = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode);
}

// Nothing to restore: _getch reads without echo or Enter by itself, and the constructor only looks
// at the console mode.
Keyboard::~Keyboard() = default;

std::optional<char> Keyboard::read(std::chrono::milliseconds timeout) {
    constexpr DWORD polling_interval_ms = 50;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Input is looked for before the deadline is checked, so a timeout of 0 still picks up a
    // waiting key. The sleep between rounds means that a stop or a key may be noticed about 50 ms
    // late.
    while (!stop_signalled()) {
        if (is_terminal_ && _kbhit()) {
            return static_cast<char>(_getch());
        }
        if (!is_terminal_ && !ended_ && input_ready(input)) {
            char byte = 0;
            DWORD count = 0;
            // A failed read or one of 0 bytes marks the end. Later calls then skip this branch and
            // sleep until the deadline.
            ended_ = !ReadFile(input, &byte, 1, &count, nullptr) || count == 0;
            return ended_ ? std::nullopt : std::optional(byte);
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            break;
        }
        Sleep(polling_interval_ms);
    }
    return std::nullopt;
}

}  // namespace demonio::os
