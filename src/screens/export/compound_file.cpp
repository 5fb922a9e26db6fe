// After the header come the sectors of the stream, the directory, the allocation table and, when the header
// has no room to list all the sectors of that table, the index that lists the rest.
#include <algorithm>

#include "screens/export/fields.h"
#include "screens/export/writers.h"

namespace demonio {
namespace {

// Sectors are numbered from behind the header, which fills 512 bytes itself, so the stream begins
// at sector 0.
constexpr std::size_t sector_bytes = 512;
constexpr std::size_t link_bytes = 4;
constexpr std::size_t links_in_sector = sector_bytes / link_bytes;
// These links take 436 bytes and fill the header up after its first 76.
constexpr std::size_t links_in_header = 109;
constexpr std::size_t links_in_index_sector = links_in_sector - 1;  // the last leads to the next sector
constexpr std::size_t shortest_stream = 4096;  // a shorter one would have to live in a "mini stream"

constexpr std::uint32_t index_sector = 0xFFFFFFFC;
constexpr std::uint32_t table_sector = 0xFFFFFFFD;
constexpr std::uint32_t end_of_chain = 0xFFFFFFFE;
constexpr std::uint32_t no_link = 0xFFFFFFFF;

enum class EntryType { unused = 0, stream = 2, root = 5 };

// Rounds up: 513 bytes in sectors of 512 need 2, and 0 bytes need none.
std::size_t divided_up(std::size_t count, std::size_t size) {
    return (count + size - 1) / size;
}

struct Layout {
    // The size has to be a whole number of sectors, as compound_file makes it; the directory then
    // takes the one sector after the stream.
    explicit Layout(std::size_t stream_bytes) : directory(stream_bytes / sector_bytes) {
        // The table also accounts for its own sectors and for those of the index.
        while (table_sectors * links_in_sector < first_index() + index_sectors) {
            // Each added sector also has to be covered by the table, so the need is worked out
            // again every time. A stream of 4096 bytes puts the directory at 8, and one table
            // sector with its 128 links covers the 10 sectors in use.
            ++table_sectors;
            const std::size_t beyond_header = table_sectors - std::min(table_sectors, links_in_header);
            index_sectors = divided_up(beyond_header, links_in_index_sector);
        }
    }

    [[nodiscard]] std::size_t first_table() const { return directory + 1; }
    [[nodiscard]] std::size_t first_index() const { return first_table() + table_sectors; }

    std::size_t directory;
    std::size_t table_sectors = 0;
    std::size_t index_sectors = 0;
};

/// Where `count` sectors of the allocation table are, from its sector `first` on.
std::string table_places(const Layout& layout, std::size_t first, std::size_t count) {
    std::string links;
    for (std::size_t sector = first; sector < first + count; ++sector) {
        // Places beyond the end of the table are filled with no_link, so a list always has its
        // full length.
        links += u32(sector < layout.table_sectors ? layout.first_table() + sector : no_link);
    }
    return links;
}

std::string header(const Layout& layout) {
    const std::string signature = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1" + zeros(16);
    const std::string version_and_byte_order = u16(0x3E) + u16(3) + u16(0xFFFE);
    // The 9 is the power of two that gives 512 and has to change together with sector_bytes.
    const std::string sector_size_powers = u16(9) + u16(6) + zeros(10);
    const std::string no_mini_stream = u32(shortest_stream) + u32(end_of_chain) + u32(0);
    return signature + version_and_byte_order + sector_size_powers + u32(layout.table_sectors) +
           u32(layout.directory) + zeros(4) + no_mini_stream +
           u32(layout.index_sectors > 0 ? layout.first_index() : end_of_chain) + u32(layout.index_sectors) +
           table_places(layout, 0, links_in_header);
}

// Each entry is 128 bytes long, so the four that compound_file writes fill exactly one sector.
std::string directory_entry(EntryType type, std::string_view name, std::size_t bytes) {
    std::string entry;
    for (const char letter : name) {
        entry += u16(letter);
    }
    // Pads the name with zero bytes. The length written below includes a closing zero, so "Root
    // Entry" gives (10 + 1) * 2 = 22, and a name has room for 31 letters.
    entry.resize(64);
    const bool used = type != EntryType::unused;
    const bool root = type == EntryType::root;
    const std::string colour = u8(used ? 1 : 0);
    // The root's child is entry 1, so the stream has to come second in the directory.
    const std::string siblings_and_child = u32(no_link) + u32(no_link) + u32(root ? 1 : no_link);
    return entry + u16(used ? (name.size() + 1) * 2 : 0) + u8(static_cast<unsigned>(type)) + colour +
           siblings_and_child + zeros(36) + u32(root ? end_of_chain : 0) + u32(bytes) + zeros(4);
}

std::string allocation_table(const Layout& layout) {
    std::string links;
    // The link of a sector names the one that follows it in its chain. With the directory at 8,
    // sectors 0 to 6 lead to 1 to 7, and sectors 7 and 8 each end a chain.
    for (std::size_t next = 1; next < layout.directory; ++next) {
        links += u32(next);
    }
    links += u32(end_of_chain) + u32(end_of_chain);  // of the stream, and of the directory
    for (std::size_t sector = 0; sector < layout.table_sectors + layout.index_sectors; ++sector) {
        links += u32(sector < layout.table_sectors ? table_sector : index_sector);
    }
    // Four bytes of FF are one no_link, which marks the rest of the last table sector as free.
    links.resize(layout.table_sectors * sector_bytes, '\xFF');
    return links;
}

std::string table_index(const Layout& layout) {
    std::string links;
    for (std::size_t sector = 0; sector < layout.index_sectors; ++sector) {
        // The index goes on where the header stops: its first sector lists table sectors from 109
        // on, the second from 236 on.
        links +=
            table_places(layout, links_in_header + sector * links_in_index_sector, links_in_index_sector);
        links += u32(sector + 1 < layout.index_sectors ? layout.first_index() + sector + 1 : end_of_chain);
    }
    return links;
}

}  // namespace

std::string compound_file(std::string_view stream_name, std::string stream) {
    // Pads with zero bytes to at least 4096 and to whole sectors: 5000 bytes become 5120. The
    // directory states the padded size.
    stream.resize(divided_up(std::max(stream.size(), shortest_stream), sector_bytes) * sector_bytes);
    const Layout layout(stream.size());
    const std::string unused = directory_entry(EntryType::unused, "", 0);
    const std::string directory = directory_entry(EntryType::root, "Root Entry", 0) +
                                  directory_entry(EntryType::stream, stream_name, stream.size()) + unused +
                                  unused;
    // The parts have to stand in this order, because Layout derives the sector numbers from it.
    return header(layout) + stream + directory + allocation_table(layout) + table_index(layout);
}

}  // namespace demonio
