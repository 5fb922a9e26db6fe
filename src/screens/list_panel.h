// The pick list over one table, without its window.
#pragma once

#include <array>
#include <deque>
#include <functional>

#include "platform/context.h"

namespace demonio {

enum class ListField { key = 0, description = 1 };

/// One of a list's two columns, with the filter box that goes with it.
struct ListColumn {
    enum class Kind { text, capitals, number };

    std::string_view name;  // in the query
    Kind kind;
    int width;  // in characters
    std::string_view header;
    std::string_view filter_label;
    int help_topic;  // of its cells
};

/// What sets one list panel apart from another.
struct ListDefinition {
    std::string_view caption;
    std::string_view program_name;
    int help_topic;
    std::array<ListColumn, 2> columns;
    int screenful;
    bool scrolls_sideways;
    /// A block of rows in key order. Its parameters are the lowest key wanted, then a pattern for each text
    /// column. A number key has no pattern: its filter is the lowest key of the first block.
    Sql query;

    [[nodiscard]] const ListColumn& column(ListField field) const { return columns[static_cast<int>(field)]; }
};

/// Texts are padded to their width; a number is its digits.
struct ListRow {
    std::string key;
    std::string description;

    [[nodiscard]] const std::string& operator[](ListField field) const {
        return field == ListField::key ? key : description;
    }
};

/// The rows of one opening of a panel. It reads a block at a time, so no result stays open between calls.
class ListPanel {
public:
    static constexpr int load_limit = 10'000;

    struct Order {
        ListField field;
        bool descending;
    };

    /// Empty until the first `reload`. `status_shown` tells what the status line holds.
    ListPanel(Context& context, const ListDefinition& definition, std::function<std::string()> status_shown);

    void type_filter(ListField field, std::string_view text);
    /// A filter that has changed makes a reload pending.
    void leave_filter(ListField field);
    /// Loads the first screenful under the filters as typed, and goes to the first row.
    void reload();
    /// True when there was a reload to carry out.
    bool reload_if_pending();

    /// One more screenful. The current row stays the same row, wherever the order puts it.
    void load_more() { load(definition_.screenful); }
    void load_all() { load(load_limit + 1); }
    /// Moves to the nearest row there is, and loads more on coming down within a screenful of the end.
    void go_to(int index);
    void go_to_last();
    /// Ascending, or descending when already ascending by `field`. The order holds for rows loaded later.
    void sort_by(ListField field);

    [[nodiscard]] const std::vector<ListRow>& rows() const { return rows_; }
    [[nodiscard]] int size() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] bool all_loaded() const { return all_loaded_; }
    [[nodiscard]] const std::optional<Order>& order() const { return order_; }
    [[nodiscard]] int current() const { return current_; }
    /// Blanks, or "0" for a number, when the list is empty.
    [[nodiscard]] std::string current_key() const;

private:
    struct Filter {
        std::string typed;
        std::string reference;  // as it was at the last reload, or when its box was last left
        std::string in_force;   // as it was at the last reload
    };

    void load(int count);
    std::optional<ListRow> fetch();
    void read_block();
    [[nodiscard]] bool comes_before(const ListRow& a, const ListRow& b) const;

    Context& context_;
    const ListDefinition& definition_;
    std::function<std::string()> status_shown_;

    std::array<Filter, 2> filters_;
    bool reload_pending_ = false;
    std::optional<Order> order_;

    std::vector<ListRow> rows_;
    int current_ = 0;
    bool all_loaded_ = true;
    std::deque<ListRow> block_;  // read, but not yet loaded
    std::optional<std::string> last_key_read_;
};

}  // namespace demonio
