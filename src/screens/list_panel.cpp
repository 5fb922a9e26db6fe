/*
 * Fills a two-column pick list in portions and keeps track of the current row while the list
 * grows. Typed filters take effect only at a reload, which empties the list and loads the first
 * screenful. From then on load takes rows one at a time from fetch, which calls read_block for
 * another block when its queue runs dry; the last key read tells the query where to go on. If a
 * sort order is set, the rows are kept in that order and each new portion is merged in.
 */
#include "screens/list_panel.h"

#include <algorithm>

#include "base/text.h"

namespace demonio {
namespace {

constexpr std::string_view no_rows_status = "No hay registros que cumplan la condición";

bool is_number(const ListColumn& column) {
    return column.kind == ListColumn::Kind::number;
}

/// `text` as a cell of `column` holds it.
std::string cell(const ListColumn& column, std::string_view text) {
    if (is_number(column)) {
        return std::to_string(leading_integer(text));
    }
    return fit(column.kind == ListColumn::Kind::capitals ? to_upper(text) : text, column.width);
}

}  // namespace

ListPanel::ListPanel(Context& context, const ListDefinition& definition,
                     std::function<std::string()> status_shown)
    : context_(context), definition_(definition), status_shown_(std::move(status_shown)) {
    for (const ListField field : {ListField::key, ListField::description}) {
        type_filter(field, "");
    }
}

void ListPanel::type_filter(ListField field, std::string_view text) {
    filters_[static_cast<int>(field)].typed = cell(definition_.column(field), text);
}

void ListPanel::leave_filter(ListField field) {
    Filter& filter = filters_[static_cast<int>(field)];
    // The flag is only ever raised here, and reload lowers it. Leaving a box with "A" and then
    // leaving it blank again still reloads, since the reference moves along with each leaving.
    reload_pending_ = reload_pending_ || filter.typed != filter.reference;
    filter.reference = filter.typed;
}

void ListPanel::reload() {
    reload_pending_ = false;
    for (Filter& filter : filters_) {
        filter.in_force = filter.reference = filter.typed;
    }
    rows_.clear();
    block_.clear();
    last_key_read_.reset();
    all_loaded_ = false;
    load_more();
    current_ = 0;

    if (rows_.empty()) {
        context_.person.status(no_rows_status);
    } else if (status_shown_() == no_rows_status) {
        // Clears only this panel's own message; any other status text stays.
        context_.person.status("");
    }
}

bool ListPanel::reload_if_pending() {
    const bool pending = reload_pending_;
    if (pending) {
        reload();
    }
    return pending;
}

void ListPanel::go_to(int index) {
    if (index >= size() && current_ == size() - 1) {
        // The step off the last row loaded: there may be another.
        load_more();
        current_ = std::min(current_ + 1, size() - 1);
        return;
    }
    const bool downwards = index > current_;
    // The lower bound is applied last, so an empty list gives 0 and not -1.
    current_ = std::max(std::min(index, size() - 1), 0);
    if (downwards && current_ + definition_.screenful >= size()) {
        load_more();
    }
}

void ListPanel::go_to_last() {
    load_all();
    current_ = std::max(size() - 1, 0);
}

void ListPanel::sort_by(ListField field) {
    // The first call for a field sorts ascending, the second descending, the third ascending
    // again.
    order_ = Order{field, order_ && order_->field == field && !order_->descending};
    std::ranges::stable_sort(rows_, std::bind_front(&ListPanel::comes_before, this));
    current_ = 0;
}

std::string ListPanel::current_key() const {
    return rows_.empty() ? cell(definition_.column(ListField::key), "") : rows_[current_].key;
}

void ListPanel::load(int count) {
    const int old_size = size();
    bool over_limit = false;
    while (!all_loaded_ && size() < old_size + count) {
        auto row = fetch();
        // The limit shows only when one row too many arrives: exactly 10000 rows give no notice,
        // while row 10001 is dropped and ends the loading.
        over_limit = row && size() == load_limit;
        all_loaded_ = !row || over_limit;
        if (row && !over_limit) {
            rows_.push_back(std::move(*row));
        }
    }
    if (order_) {
        const auto before = std::bind_front(&ListPanel::comes_before, this);
        const auto newcomers = rows_.begin() + old_size;
        std::stable_sort(newcomers, rows_.end(), before);
        // Counts the newcomers that sort before the current row, which must happen before the
        // merge moves it. With current_ at 5 and three such newcomers it becomes 8. Equal
        // newcomers do not count, because the merge puts them after the old rows.
        if (old_size > 0) {
            current_ += std::lower_bound(newcomers, rows_.end(), rows_[current_], before) - newcomers;
        }
        std::inplace_merge(rows_.begin(), newcomers, rows_.end(), before);
    }
    if (over_limit) {
        context_.person.notice("Número de lineas excedió el límite de10000");
    }
}

std::optional<ListRow> ListPanel::fetch() {
    if (block_.empty()) {
        read_block();
    }
    if (block_.empty()) {
        return std::nullopt;
    }
    ListRow row = std::move(block_.front());
    block_.pop_front();
    return row;
}

void ListPanel::read_block() {
    const auto& [key, description] = definition_.columns;
    const auto pattern = [](const Filter& filter, const ListColumn& column) {
        // Padding with the SQL wildcard makes the filter match beginnings: "AB" in a column of
        // width 5 becomes "AB%%%".
        return fit(trim_right(filter.in_force), column.width, '%');
    };
    DataStore::Parameters parameters;
    if (is_number(key)) {
        parameters = {leading_integer(last_key_read_.value_or(filters_[0].in_force))};
    } else {
        parameters = {last_key_read_.value_or(cell(key, "")), pattern(filters_[0], key)};
    }
    parameters.emplace_back(pattern(filters_[1], description));

    // A block begins with the last row of the block before, unless that row has gone meanwhile.
    for (const Row& row : context_.store.rows(definition_.query, parameters)) {
        ListRow read{cell(key, row.text(key.name)), cell(description, row.text(description.name))};
        // Skips the overlap with the block before. If that repeated row is all the query returns,
        // block_ stays empty, which fetch reports as the end of the list.
        if (read.key != last_key_read_) {
            last_key_read_ = read.key;
            block_.push_back(std::move(read));
        }
    }
}

// Descending swaps the operands instead of negating the result, so equal rows still compare false
// both ways, as the sort algorithms require. Numbers compare by value, 9 before 10.
bool ListPanel::comes_before(const ListRow& a, const ListRow& b) const {
    const auto [field, descending] = order_.value_or(Order{});
    const std::string& first = (descending ? b : a)[field];
    const std::string& second = (descending ? a : b)[field];
    return is_number(definition_.column(field)) ? leading_integer(first) < leading_integer(second)
                                                : to_upper(first) < to_upper(second);
}

}  // namespace demonio
