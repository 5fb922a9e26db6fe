/*
 * Runs the record screen of one table as a state machine over a list of text values, one per
 * field, with the key first. Moving the focus or confirming checks the fields in order, and
 * checked_ counts those that have passed. Outside DSP, checking the key locks its row and,
 * depending on the mode, loads it, starts a blank record or refuses the key. Confirming writes the
 * values and deleting removes the row; both commit, which ends the lock, so the key must be
 * checked again before another write. Call open first; once closed_ is set, no check passes and
 * the focus stays put.
 */
#include "screens/maintenance_screen.h"

#include <algorithm>

#include <fmt/core.h>

#include "base/text.h"

namespace demonio {
namespace {

constexpr int lock_wait_tries = 3;

/// `refusal` is any outcome but `done`.
std::string_view message_for(Outcome refusal) {
    switch (refusal) {
        case Outcome::duplicate_key: return "Ya existe el registro";
        case Outcome::locked: return "Registro reservado por otro";
        case Outcome::no_row: return "No se encontró el registro";
        case Outcome::done: break;
    }
    return {};
}

Sql statement_for(Move move, const TableStatements& statements) {
    switch (move) {
        case Move::first: break;
        case Move::previous: return statements.previous;
        case Move::next: return statements.next;
        case Move::last: return statements.last;
    }
    // Move::first has no statement of its own: browse passes a blank key, and the first row from
    // there on is the first of the table.
    return statements.seek;
}

/// What `field` holds once `text` has been typed into it.
std::string as_typed(const Field& field, std::string_view text) {
    // Values are kept without trailing blanks, so that comparing them detects real changes and an
    // empty one can be recognised. as_parameter pads texts again for the data store.
    const std::string kept = trim_right(left(text, field.width));
    switch (field.kind) {
        case Field::Kind::number: return std::to_string(leading_integer(kept));
        case Field::Kind::capitals: return to_upper(kept);
        case Field::Kind::text:
        case Field::Kind::tick:
        case Field::Kind::yes_no: break;
    }
    return kept;
}

SqlValue as_parameter(const Field& field, std::string_view value) {
    return field.kind == Field::Kind::number ? SqlValue(leading_integer(value)) : fit(value, field.width);
}

/// A yes-or-no field that was left blank means no.
std::string settled(const Field& field, std::string value) {
    return field.kind == Field::Kind::yes_no && value.empty() ? "N" : std::move(value);
}

}  // namespace

std::string_view mode_text(Mode mode) {
    switch (mode) {
        case Mode::INS: return "Insertar";
        case Mode::UPD: return "Modificar";
        case Mode::DLT: return "Eliminar";
        case Mode::DSP: return "DSP";
    }
    return {};
}

MaintenanceScreen::MaintenanceScreen(Context& context, MaintenanceDefinition definition, Mode mode,
                                     int preset_key, std::function<void()> before_message)
    : context_(context),
      definition_(std::move(definition)),
      opening_mode_(mode),
      preset_key_(preset_key),
      before_message_(std::move(before_message)),
      mode_(mode) {
    // Gives values_ one entry per field, which the other methods index without checking. Nothing
    // is read from the table until open.
    show_blank(preset_key != 0 ? std::to_string(preset_key) : "");
}

void MaintenanceScreen::open() {
    if (mode_ != Mode::DSP || preset_key_ != 0) {
        read_picture();
    }
    if (definition_.automatic || mode_ == Mode::DSP) {
        show_from_key();
    } else if (mode_ == Mode::DLT) {
        remove_at_opening();
    }
    // With a preset key in UPD or INS on a screen that is not automatic, this call does the
    // loading: enter steps past the key, which makes the key's check run.
    enter(key_field);
}

bool MaintenanceScreen::takes_typing(std::size_t field) const {
    // Goes by the opening mode, because mode_ changes while the screen is in use.
    return field == key_field ? preset_key_ == 0 : opening_mode_ == Mode::INS || opening_mode_ == Mode::UPD;
}

void MaintenanceScreen::type(std::size_t field, std::string_view text) {
    std::string value = as_typed(fields()[field], text);
    if (takes_typing(field) && value != values_[field]) {
        values_[field] = std::move(value);
        // A new key alone is no change to the record, so it leads to no question about discarding.
        changed_ = changed_ || field != key_field;
        // This field and those after it must be checked again. With four fields passed, typing
        // into field 2 lowers the count to 2, so fields 2 and 3 are due again.
        checked_ = std::min(checked_, field);
    }
}

// The field chain

void MaintenanceScreen::enter(std::size_t field) {
    if (field == key_field && preset_key_ != 0) {
        ++field;  // a preset key is checked, but never holds the focus
    }
    if (check_fields_before(field)) {
        // Going back also lowers checked_. A return to the key sets it to 0, so moving on locks
        // and reads the row afresh. When a check fails, check_fields_before has already put the
        // focus on the failing field.
        focus_ = checked_ = field;
    }
}

void MaintenanceScreen::advance() {
    if (focus_ + 1 == fields().size()) {
        confirm();
    } else if (takes_typing(focus_ + 1)) {
        enter(focus_ + 1);
    } else if (check_fields_before(focus_ + 1)) {
        // The next field takes no typing, as in DSP or DLT, so the focus returns to the key once
        // the key has been looked up.
        enter(key_field);
    }
}

void MaintenanceScreen::step_back() {
    if (focus_ != key_field) {
        enter(focus_ - 1);
    }
}

bool MaintenanceScreen::check_fields_before(std::size_t end) {
    if (closed_) {
        return false;
    }
    if (!definition_.automatic) {
        // A refused delete leaves mode_ at UPD, for instance; the checks that follow must run in
        // the mode the screen was opened in.
        mode_ = opening_mode_;
    }
    for (; checked_ < end; ++checked_) {
        if (!check(checked_)) {
            focus_ = checked_;
            // The operator cannot correct a preset key, so its failure ends the screen.
            closed_ = focus_ == key_field && preset_key_ != 0;
            return false;
        }
    }
    return true;
}

bool MaintenanceScreen::check(std::size_t field) {
    if (mode_ == Mode::DSP) {
        if (field == key_field) {
            show_from_key();
        }
        return true;
    }
    if (field == key_field) {
        return check_key();
    }
    const Field& definition = fields()[field];
    // Settled before the write, so that a blank yes-or-no field is stored as "N".
    values_[field] = settled(definition, values_[field]);
    if (definition.reference && !read_referenced_name(field)) {
        tell(definition.reference->missing);
        return false;
    }
    return true;
}

bool MaintenanceScreen::check_key() {
    const auto [outcome, row] = lock_row();
    if (outcome == Outcome::locked) {
        tell(message_for(outcome));
        return false;
    }
    // A missing row is not an error yet: whether the key is acceptable depends on the mode, which
    // the two accept methods decide.
    if (!(row ? accept_existing_key(*row) : accept_new_key())) {
        return false;
    }
    if (tied_to_preset()) {
        values_[key_field] = std::to_string(preset_key_);
    }
    read_picture();
    return true;
}

bool MaintenanceScreen::accept_existing_key(const Row& row) {
    if (mode_ == Mode::INS && !definition_.automatic) {
        // Shown before the refusal, so that the message appears over the record that already has
        // the key.
        show(row);
        tell(message_for(Outcome::duplicate_key));
        return false;
    }
    if (mode_ == Mode::DLT) {
        // Nothing is loaded here, as remove_guarded reads the stored row before it asks.
        return true;
    }
    if (may_discard()) {
        show(row);
    } else {
        // The operator keeps the changes, so the key returns to that of the record they belong to.
        values_[key_field] = loaded_key_;
    }
    return true;
}

bool MaintenanceScreen::accept_new_key() {
    if (mode_ != Mode::INS && !definition_.automatic) {
        tell(message_for(Outcome::no_row));
        return false;
    }
    mode_ = Mode::INS;
    show_blank(values_[key_field]);
    return true;
}

bool MaintenanceScreen::may_discard() {
    // Without changes no question is asked. A yes clears the flag, so the same changes are not
    // asked about twice.
    changed_ = changed_ && !ask("¿Descarta modificaciones? (S/N)");
    return !changed_;
}

// Loading and browsing

void MaintenanceScreen::show(const Row& row) {
    for (std::size_t field = 0; field < fields().size(); ++field) {
        const Field& definition = fields()[field];
        const std::string stored = trim_right(row.text(definition.column));
        // A null number reads as empty text; "0" is what typing a blank into the field would give.
        const bool null_number = definition.kind == Field::Kind::number && stored.empty();
        values_[field] = null_number ? "0" : settled(definition, stored);
        if (definition.reference) {
            read_referenced_name(field);
        }
    }
    loaded_key_ = values_[key_field];
    if (definition_.automatic && mode_ == Mode::INS) {
        mode_ = Mode::UPD;
    }
    read_picture();
}

// The key comes by value because callers pass values_[key_field], which the clearing below would
// destroy.
void MaintenanceScreen::show_blank(std::string key) {
    values_.clear();
    for (const Field& field : fields()) {
        values_.push_back(as_typed(field, ""));
    }
    if (!key.empty()) {
        values_[key_field] = std::move(key);
    }
    loaded_key_ = values_[key_field];
    referenced_name_.clear();
}

void MaintenanceScreen::show_from_key() {
    // The seek accepts the next higher key when the wanted one does not exist.
    if (const auto row = read_by_key(definition_.statements.seek)) {
        show(*row);
    } else if (definition_.automatic) {
        mode_ = Mode::INS;
        show_blank("");
    } else {
        show_blank(values_[key_field]);
    }
}

bool MaintenanceScreen::show_stored() {
    // Reads exactly this key, not the next one. If the row has gone, the values on show stay as
    // they are.
    const auto row = read_by_key(definition_.statements.read);
    if (row) {
        show(*row);
    }
    return row.has_value();
}

bool MaintenanceScreen::read_referenced_name(std::size_t field) {
    const auto& reference = fields()[field].reference;
    const auto row =
        reference ? context_.store.first(reference->read_name, {parameter(field)}) : std::nullopt;
    // The screen has room for one name, so a second field with a Reference would overwrite it. A
    // code without a row clears it.
    referenced_name_ = row ? to_upper(trim_right(row->values().front())) : "";
    return row.has_value();
}

void MaintenanceScreen::read_picture() {
    if (has_picture()) {
        picture_ = definition_.picture_of(context_, values_[key_field]);
    }
}

void MaintenanceScreen::browse(Move move) {
    // Resets the checks first, so the row browsed to is locked and read again before anything can
    // be written to it.
    enter(key_field);
    // Under a preset key, another row's values would be confirmed into the preset row.
    if (tied_to_preset() || !may_discard()) {
        return;
    }
    const bool from_an_end = move == Move::first || move == Move::last;
    // The blank start becomes 0 for a number key and blanks for a text key, so that both ends are
    // sought from the lowest key. The other moves start from the key on show.
    const SqlValue start = as_parameter(fields()[key_field], from_an_end ? "" : values_[key_field]);
    if (const auto row = context_.store.first(statement_for(move, definition_.statements), {start})) {
        show(*row);
    }
}

void MaintenanceScreen::select(std::string_view key) {
    if (!tied_to_preset()) {
        values_[key_field] = as_typed(fields()[key_field], key);
        if (const auto row = read_by_key(definition_.statements.seek)) {
            show(*row);
        }
    }
    enter(key_field);
}

// Writing

void MaintenanceScreen::confirm() {
    if (mode_ == Mode::DSP || !check_fields_before(fields().size())) {
        return;
    }
    if (mode_ == Mode::DLT) {
        remove();  // never past the probes and the question
        return;
    }
    if (const Outcome outcome = write(); outcome != Outcome::done) {
        recover_from(outcome);
        return;
    }
    context_.store.commit();
    changed_ = false;
    // The commit has released the row, so the next write has to begin with a new check of the key.
    checked_ = 0;
    if (mode_ == Mode::INS) {
        show_blank("");
    } else {
        closed_ = !definition_.automatic;
    }
    enter(key_field);
}

Outcome MaintenanceScreen::write() {
    DataStore::Parameters parameters;
    // The key is left for last, to match the parameter order of insert and update alike: key, name
    // and branch are passed as name, branch, key.
    for (std::size_t field = key_field + 1; field < fields().size(); ++field) {
        parameters.push_back(parameter(field));
    }
    parameters.push_back(parameter(key_field));
    const TableStatements& statements = definition_.statements;
    return context_.store.write(mode_ == Mode::INS ? statements.insert : statements.update, parameters,
                                OnLock::report);
}

void MaintenanceScreen::recover_from(Outcome refusal) {
    tell(message_for(refusal));
    // A lock passes, so the record stays ready for another try. Any other refusal means that the key has
    // come or gone since its check, which therefore runs again.
    if (refusal != Outcome::locked) {
        changed_ = false;
        checked_ = 0;
    }
    // Entering the last field can run the key's check again, which may load the stored row or
    // blank the record. The copy lets a screen that is not automatic put the typed values back; an
    // automatic one shows what the check found.
    const std::vector<std::string> typed = values_;
    enter(fields().size() - 1);
    if (!definition_.automatic) {
        values_ = typed;
    }
}

// Deleting

void MaintenanceScreen::remove() {
    if (mode_ == Mode::DSP) {
        return;
    }
    // An automatic screen in INS has no stored row to delete, and any other screen deletes only if
    // it was opened for that.
    if (definition_.automatic ? mode_ == Mode::INS : opening_mode_ != Mode::DLT) {
        enter(key_field);
        return;
    }
    mode_ = Mode::DLT;
    const bool removed = remove_guarded();
    if (removed && !definition_.automatic) {
        closed_ = true;
        return;
    }
    mode_ = Mode::UPD;
    if (removed) {
        changed_ = false;
        // Seeks from the deleted key upwards. With rows 3 and 5, deleting 3 shows 5, while
        // deleting 5 finds nothing further on and leaves a blank record in INS.
        show_from_key();
    }
    if (definition_.automatic) {
        enter(key_field);
    }
}

void MaintenanceScreen::remove_at_opening() {
    const Outcome outcome = lock_row().outcome;
    if (outcome == Outcome::done) {
        remove();
    } else {
        tell(message_for(outcome));
    }
    // remove closes the screen only after a successful delete; a refused or declined one is closed
    // here.
    closed_ = outcome != Outcome::locked;
}

bool MaintenanceScreen::remove_guarded() {
    // Other screens arrive with the lock already tried, by remove_at_opening or by the key's
    // check. A missing row passes this test and is reported just below.
    if (definition_.automatic && lock_row().outcome == Outcome::locked) {
        tell(message_for(Outcome::locked));
        return false;
    }
    if (!show_stored()) {
        tell(message_for(Outcome::no_row));
        return false;
    }
    for (const Probe& probe : definition_.probes) {
        // A locked row counts as a use too: only a clear answer that there is none lets the delete
        // go on.
        if (context_.store.try_first(probe.read, {parameter(key_field)}).outcome != Outcome::no_row) {
            mode_ = Mode::UPD;
            tell(fmt::format("Eliminación no válida, hay información en {}", probe.label));
            return false;
        }
    }
    // The wait comes after the question, so a declined delete never waits for the row. Either way
    // out reads the stored row again.
    if (!ask("Realmente desea eliminar estos datos?") || !wait_for_lock()) {
        show_stored();
        return false;
    }
    if (context_.store.write(definition_.statements.remove, {parameter(key_field)}, OnLock::report) ==
        Outcome::locked) {
        tell(message_for(Outcome::locked));
        return false;
    }
    context_.store.commit();
    return true;
}

bool MaintenanceScreen::wait_for_lock() {
    // Runs only if the last locking read found the row taken. Each round gives a notice and then
    // tries once more, so after three failed tries the delete is given up.
    for (int tries = 0; row_held_by_another_ && tries < lock_wait_tries; ++tries) {
        tell(fmt::format("{}   reservado por otro", definition_.table));
        lock_row();
    }
    return !row_held_by_another_;
}

// The data store and the operator

DataStore::Attempt MaintenanceScreen::lock_row() {
    auto attempt = context_.store.try_first(definition_.statements.lock, {parameter(key_field)});
    // Remembered for wait_for_lock, which has no other way to know how the last try ended.
    row_held_by_another_ = attempt.outcome == Outcome::locked;
    return attempt;
}

std::optional<Row> MaintenanceScreen::read_by_key(Sql statement) {
    return context_.store.first(statement, {parameter(key_field)});
}

SqlValue MaintenanceScreen::parameter(std::size_t field) const {
    return as_parameter(fields()[field], values_[field]);
}

void MaintenanceScreen::tell(std::string_view message) {
    // The view catches up here, so callers must set mode_ and the values before they call.
    before_message_();
    context_.person.notice(message);
}

bool MaintenanceScreen::ask(std::string_view question) {
    before_message_();
    // Any answer other than yes counts as no, which is also the default.
    return context_.person.question(question, Answer::no) == Answer::yes;
}

}  // namespace demonio
