/*
 * Turns the texts of a fetched row into numbers, decimals and dates. The typed readers take their
 * value from `Row::text`, give zero or an empty value for a blank, and call `Row::refuse` for a
 * text they can't read. For its message, `refuse` searches the SQL text for the table and column
 * behind the name. That search is a light scan of words, not a parser, and it affects the message
 * alone.
 */
#include "platform/sql.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <stdexcept>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/fatal_error.h"

namespace demonio {
namespace {

bool same_name(std::string_view a, std::string_view b) {
    // Setting bit 0x20 makes 'A' (0x41) and 'a' (0x61) equal; digits already have the bit and stay
    // themselves. It suits ASCII names, not texts in general.
    const auto same_letter = [](char x, char y) { return (x | 0x20) == (y | 0x20); };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), same_letter);
}

bool is_word_character(char character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z') ||
           (character >= '0' && character <= '9') || character == '_';
}

// Refuses numbers and the punctuation words of `words_of`, so the "(" of a subquery after FROM is
// not taken for a table.
bool is_name(std::string_view word) {
    return !word.empty() && is_word_character(word[0]) && (word[0] < '0' || word[0] > '9');
}

/// The words of a statement, and each ".", ",", "(" and ")" as a word of its own; quoted texts and marks in
/// braces are left out.
std::vector<std::string_view> words_of(std::string_view statement) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < statement.size();) {
        const char character = statement[at];
        if (character == '{' || character == '\'') {
            // With no closing mark, `find` gives npos, `min` cuts it to the size, and the loop
            // ends. A doubled quote needs no special case: 'it''s' is skipped as two quoted texts
            // side by side.
            at = std::min(statement.find(character == '{' ? '}' : '\'', at + 1), statement.size()) + 1;
        } else if (is_word_character(character)) {
            std::size_t end = at;
            while (end < statement.size() && is_word_character(statement[end])) {
                ++end;
            }
            // The words are views into `statement`, which must outlive the list.
            words.push_back(statement.substr(at, end - at));
            at = end;
        } else {
            if (std::string_view(".,()").find(character) != std::string_view::npos) {
                words.push_back(statement.substr(at, 1));
            }
            ++at;
        }
    }
    return words;
}

// These words can follow a table's name, so they must not be read as its alias: in "FROM Orders
// WHERE", WHERE is none.
bool is_keyword(std::string_view word) {
    constexpr std::array keywords{"WHERE", "ON",    "INNER", "LEFT",   "RIGHT", "FULL",  "CROSS",
                                  "JOIN",  "ORDER", "GROUP", "HAVING", "UNION", "LIMIT", "WITH"};
    return std::ranges::any_of(keywords, [word](const char* keyword) { return same_name(word, keyword); });
}

/// The column of a table that `name` stands for in a SELECT: the one that "column AS name" renames, else
/// `name` itself.
std::string_view column_behind(const std::vector<std::string_view>& words, std::string_view name) {
    for (std::size_t at = 2; at < words.size(); ++at) {
        // In "o.Total AS amount", the name "amount" leads to "Total". In "SUM(o.Total) AS amount"
        // the word before AS is ")", no name, so "amount" itself is kept.
        if (same_name(words[at], name) && same_name(words[at - 1], "AS") && is_name(words[at - 2]) &&
            !is_keyword(words[at - 2])) {
            return words[at - 2];
        }
    }
    return name;
}

/// Where a column of a SELECT comes from, as the statement names it, "TABLE.Column": the table whose name or
/// alias qualifies the column, or else the only one that the statement reads. Empty when it cannot tell.
std::string place_of(std::string_view statement, std::string_view name) {
    const std::vector<std::string_view> words = words_of(statement);
    const std::string_view column = column_behind(words, name);
    std::map<std::string, std::string_view> by_alias;  // and by name, in lower case
    std::vector<std::string_view> read;
    for (std::size_t at = 0; at + 1 < words.size(); ++at) {
        if ((!same_name(words[at], "FROM") && !same_name(words[at], "JOIN")) || !is_name(words[at + 1])) {
            continue;
        }
        const std::string_view table = words[at + 1];
        read.push_back(table);
        by_alias.emplace(to_lower(table), table);
        // The alias may come with or without AS: "FROM Orders AS o JOIN Clients c" enters orders,
        // o, clients and c. `emplace` keeps the first table entered under a name.
        const std::size_t alias = at + 2 < words.size() && same_name(words[at + 2], "AS") ? at + 3 : at + 2;
        if (alias < words.size() && is_name(words[alias]) && !is_keyword(words[alias])) {
            by_alias.emplace(to_lower(words[alias]), table);
        }
    }
    // The first qualified use of the column decides, wherever it stands in the statement. A
    // qualifier that is not in the map gives an empty answer instead of a guess.
    for (std::size_t at = 2; at < words.size(); ++at) {
        if (same_name(words[at], column) && words[at - 1] == ".") {
            const auto found = by_alias.find(to_lower(words[at - 2]));
            return found != by_alias.end() ? fmt::format("{}.{}", found->second, column) : "";
        }
    }
    // A table that is read twice, as in a join with itself, still counts as one.
    const bool one_table = !read.empty() && std::ranges::all_of(read, [&read](std::string_view table) {
        return same_name(table, read.front());
    });
    return one_table ? fmt::format("{}.{}", read.front(), column) : "";
}

}  // namespace

// If two columns share a name, the first one wins. The reference points into this row and lasts no
// longer than it. A missing column is an error in the program, hence a logic_error and not the
// FatalError used for bad data.
const std::string& Row::text(std::string_view column) const {
    for (std::size_t i = 0; i < columns_->names.size(); ++i) {
        if (same_name(columns_->names[i], column)) {
            return values_[i];
        }
    }
    throw std::logic_error("The statement has no column " + std::string(column));
}

std::int64_t Row::big_integer(std::string_view column) const {
    const std::string& value = text(column);
    // A NULL also comes here as an empty text, because `Statement::fetched` gives one, so NULL
    // reads as 0.
    if (is_blank(value)) {
        return 0;
    }
    // "12.000" is none: a regional form writes twelve thousand so, and a column with decimals is read with
    // `decimal`.
    const auto number = whole_number(value);
    if (!number) {
        refuse(column, "un número entero");
    }
    return *number;
}

int Row::integer(std::string_view column) const {
    using Limits = std::numeric_limits<int>;
    const std::int64_t number = big_integer(column);
    // Checked before the cast: 3000000000 is a valid 64-bit number, but as an int it would turn
    // into -1294967296.
    if (number < Limits::min() || number > Limits::max()) {
        refuse(column, fmt::format("un número entero entre {} y {}", Limits::min(), Limits::max()));
    }
    return static_cast<int>(number);
}

Decimal Row::decimal(std::string_view column) const {
    const std::string& value = text(column);
    if (is_blank(value)) {
        return {};
    }
    const auto number = Decimal::parse(value);
    if (!number) {
        refuse(column, "un número con punto decimal");
    }
    return *number;
}

DateTime Row::date_time(std::string_view column) const {
    const std::string& value = text(column);
    if (is_blank(value)) {
        return {};
    }
    const auto moment = read_iso_moment(value);
    if (!moment) {
        refuse(column, "una fecha AAAA-MM-DD");
    }
    // Undoes the substitution made when an empty date was bound as a parameter, so callers see an
    // empty DateTime; a time stored beside that date is dropped.
    return moment->date == stored_empty_date() ? DateTime{} : *moment;
}

void Row::refuse(std::string_view column, std::string_view expected) const {
    constexpr std::size_t longest_value_shown = 40;
    // When the search finds no place, the message falls back on the column name that the caller
    // used. The value is trimmed and cut to 40 characters so that a long text can't swamp the
    // message.
    const std::string place = place_of(columns_->statement, column);
    throw FatalError(fmt::format(
        "El valor \"{}\" de {} no es {}. Revise que el origen de datos no use la configuración regional. "
        "Aborting.",
        left(trim(text(column)), longest_value_shown),
        place.empty() ? fmt::format("la columna {}", column) : place, expected));
}

}  // namespace demonio
