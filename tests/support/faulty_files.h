/*
 * Wraps another `Files` and asks the replaceable predicate `fails` before it reads, writes, moves
 * or removes. A yes gives the caller the failure value, and the wrapped object is not called. The
 * other calls are passed on unasked, so `fails` has no say in them.
 */
#pragma once

#include <functional>

#include "platform/files.h"

namespace demonio {

/// Real files, but a read, write, move or removal fails and does nothing whenever `fails` says so.
class FaultyFiles final : public Files {
public:
    // Keeps a reference only, so `real` must outlive this object.
    explicit FaultyFiles(Files& real) : real_(real) {}

    bool exists(std::string_view file) override { return real_.exists(file); }
    bool folder_exists(std::string_view folder) override { return real_.folder_exists(folder); }
    bool make_folder(std::string_view folder) override { return real_.make_folder(folder); }
    std::vector<FileEntry> list(std::string_view folder, std::string_view pattern) override {
        return real_.list(folder, pattern);
    }
    std::optional<std::string> read(std::string_view file) override {
        return fails("read", file) ? std::nullopt : real_.read(file);
    }
    bool write(std::string_view file, std::string_view bytes) override {
        return !fails("write", file) && real_.write(file, bytes);
    }
    bool move(std::string_view from, std::string_view to) override {
        // `fails` is shown the destination, so a test that picks a move by its path must match
        // `to`.
        return !fails("move", to) && real_.move(from, to);
    }
    bool remove(std::string_view file) override { return !fails("remove", file) && real_.remove(file); }
    std::filesystem::path host_path(std::string_view path) override { return real_.host_path(path); }

    // Must hold a function whenever a file is used: calling an empty std::function throws.
    std::function<bool(std::string_view operation, std::string_view path)> fails = [](auto, auto) {
        return false;
    };

private:
    Files& real_;
};

}  // namespace demonio
