// What sets one maintenance screen apart from another: its table, its fields and its delete guards.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/context.h"

namespace demonio {

/// Makes a field the code of another table's row, whose name is shown beside it.
struct Reference {
    Sql read_name;  // takes the code
    std::string_view missing;
};

struct Field {
    enum class Kind {
        text,
        capitals,
        number,
        tick,    // "S" or blank
        yes_no,  // "S" or "N"
    };

    std::string_view column;
    std::string_view label;  // empty for a field that shares the line of the one before it
    Kind kind;
    int width;
    int help_topic;
    std::optional<Reference> reference = {};
    std::string_view heading = {};  // above the field
};

/// Asks whether another table still names the row that is to be deleted.
struct Probe {
    Sql read;  // takes the key
    std::string_view label;
};

/// The writes take every field, the key last; all the others take the key. A column that no field shows gets
/// its blank value from `insert` and is left alone by `update`: the row's lock ends with any commit, also
/// that of a screen opened from this one, and writing the column back could then undo another program's
/// change.
struct TableStatements {
    Sql lock;
    Sql read;
    Sql seek;  // the first row from the key on
    Sql next;
    Sql previous;
    Sql last;  // the last row from the key on
    Sql insert;
    Sql update;
    Sql remove;
};

struct MaintenanceDefinition {
    std::string_view table;
    /// Whether the mode follows the key: an existing one is changed, a new one is added. Otherwise the screen
    /// keeps the mode that it was opened in.
    bool automatic;
    std::vector<Field> fields;  // in tab order, the key first
    TableStatements statements;
    std::vector<Probe> probes;
    /// The picture file that goes with a key; null for a screen that shows none.
    std::string (*picture_of)(Context& context, const std::string& key) = nullptr;
};

}  // namespace demonio
