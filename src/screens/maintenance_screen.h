// The maintenance screen of one table, without its window.
//
// Its modes, and what moves it from one to another. An automatic screen (MaintenanceDefinition::automatic)
// lets the key decide; any other goes back to the mode it was opened in whenever its fields are checked.
//
// | from | on                                                            | to                              |
// |------|---------------------------------------------------------------|---------------------------------|
// |      | opening                                                       | the mode passed, UPD by default |
// | UPD  | automatic: no row from the key on, opening or after a delete  | INS, on a blank record          |
// | UPD  | automatic: a key that does not exist                          | INS                             |
// | INS  | automatic: a key that exists, typed or browsed to             | UPD                             |
// | INS  | confirm                                                       | INS, on a blank record          |
// | UPD  | confirm                                                       | UPD if automatic, else closed   |
// | UPD  | automatic: Eliminar                                           | DLT while it deletes, then UPD  |
// | DLT  | opening, not automatic: the preset row is deleted             | closed                          |
// | DLT  | that delete refused by a probe or declined                    | UPD, closed                     |
// | DLT  | that row held by another program                              | DLT, for a confirm to delete it |
// | any  | not automatic: a key that exists in INS, or is missing in UPD | the same, with the key refused  |
// |      | or DLT                                                        |                                 |
// | any  | a preset key that fails its check                             | closed                          |
// | DSP  | anything                                                      | DSP: it browses and writes none |

#pragma once

#include <functional>

#include "screens/maintenance_definition.h"

namespace demonio {

enum class Mode { INS, UPD, DLT, DSP };

/// The mode as the status line names it.
[[nodiscard]] std::string_view mode_text(Mode mode);

enum class Move { first, previous, next, last };

/// What a maintenance screen does: it browses, adds, changes and deletes the rows of one table. A view passes
/// on what the operator does and shows the state that results; messages and questions go to the Operator.
///
/// A field is checked when the focus passes beyond it, and one that fails takes the focus back. The check of
/// the key locks its row until the connection's next commit. Every write is committed at once and nothing
/// else commits, so a screen may be left at any moment; its caller's next commit frees the rows it read.
class MaintenanceScreen {
public:
    static constexpr std::size_t key_field = 0;

    /// A `preset_key` other than 0 ties the screen to that row. `before_message` lets a view catch up with
    /// the state that a message or question is about.
    MaintenanceScreen(
        Context& context, MaintenanceDefinition definition, Mode mode = Mode::UPD, int preset_key = 0,
        std::function<void()> before_message = [] {});

    /// Shows the first record. Opened in DLT, the screen deletes its row here and closes.
    void open();
    /// Moves the focus to `field`, as far as the fields before it pass their checks.
    void enter(std::size_t field);
    /// Enters the next field. Leaving the last one is confirming.
    void advance();
    void step_back();
    /// Replaces a field's value, as far as the field takes it.
    void type(std::size_t field, std::string_view text);
    /// Checks the remaining fields, writes the record and commits.
    void confirm();
    /// Deletes the row on show and commits, unless another table names it or the operator declines.
    void remove();
    /// Asks before it drops changes. With no row in that direction, nothing happens.
    void browse(Move move);
    /// Shows the first row from `key` on, dropping changes without a question.
    void select(std::string_view key);

    [[nodiscard]] const std::vector<Field>& fields() const { return definition_.fields; }
    /// Without trailing blanks.
    [[nodiscard]] const std::string& value(std::size_t field) const { return values_[field]; }
    [[nodiscard]] bool takes_typing(std::size_t field) const;
    /// The name of the row that the field with a Reference points to.
    [[nodiscard]] const std::string& referenced_name() const { return referenced_name_; }
    [[nodiscard]] bool has_picture() const { return definition_.picture_of != nullptr; }
    [[nodiscard]] const std::string& picture() const { return picture_; }
    [[nodiscard]] Mode mode() const { return mode_; }
    [[nodiscard]] std::size_t focus() const { return focus_; }
    /// True once the screen has ended of its own accord.
    [[nodiscard]] bool closed() const { return closed_; }

private:
    bool check_fields_before(std::size_t end);
    bool check(std::size_t field);
    bool check_key();
    bool accept_existing_key(const Row& row);
    bool accept_new_key();
    bool may_discard();

    void show(const Row& row);
    void show_blank(std::string key);
    void show_from_key();
    bool show_stored();
    bool read_referenced_name(std::size_t field);
    void read_picture();

    Outcome write();
    void recover_from(Outcome refusal);
    void remove_at_opening();
    bool remove_guarded();
    bool wait_for_lock();

    DataStore::Attempt lock_row();
    std::optional<Row> read_by_key(Sql statement);
    [[nodiscard]] SqlValue parameter(std::size_t field) const;
    [[nodiscard]] bool tied_to_preset() const { return preset_key_ != 0 && mode_ != Mode::DSP; }
    void tell(std::string_view message);
    bool ask(std::string_view question);

    Context& context_;
    MaintenanceDefinition definition_;
    Mode opening_mode_;
    int preset_key_;
    std::function<void()> before_message_;

    Mode mode_;
    std::vector<std::string> values_;
    std::string loaded_key_;  // of the record on show, whatever has been typed over it
    std::string referenced_name_;
    std::string picture_;
    std::size_t focus_ = key_field;
    std::size_t checked_ = 0;  // so many fields, from the first on, have passed their checks
    bool changed_ = false;
    bool row_held_by_another_ = false;  // as the last locking read found it
    bool closed_ = false;
};

}  // namespace demonio
