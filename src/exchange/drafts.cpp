/*
 * Packs a draft's fields into its file name and splits them out of a folder listing again, so a
 * later run can rebuild every draft from its name alone.
 */
#include "exchange/drafts.h"

#include <cstdint>

#include <fmt/core.h>

namespace demonio {

std::string Draft::path() const {
    return fmt::format("{}.{}_{}_{}.draft", folder, origin, part, name);
}

std::vector<Draft> drafts_in(Files& files, const std::string& folder) {
    std::vector<Draft> drafts;
    for (const FileEntry& file : files.list(folder, ".*_*_*.draft")) {
        const std::string fields = file.name.substr(1, file.name.rfind('.') - 1);
        // Only the first two underscores separate fields, so `name` may hold more:
        // `.0a_ME_sob_1.xml.draft` gives `0a`, `ME` and `sob_1.xml`.
        const std::size_t first = fields.find('_');
        const std::size_t second = fields.find('_', first + 1);
        drafts.push_back({folder, fields.substr(0, first), fields.substr(first + 1, second - first - 1),
                          fields.substr(second + 1)});
    }
    return drafts;
}

std::string fingerprint(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325;  // FNV-1a
    for (const unsigned char byte : bytes) {
        hash = (hash ^ byte) * 0x100000001B3;
    }
    return fmt::format("{:016x}", hash);
}

}  // namespace demonio
