#pragma once

#include <fmt/format.h>

#include "screens/maintenance_screen.h"
#include "support/workplace.h"

namespace demonio {

inline const std::string held = "Registro reservado por otro";
inline const std::string exists = "Ya existe el registro";
inline const std::string not_found = "No se encontró el registro";
inline const std::string discard = "¿Descarta modificaciones? (S/N)";
inline const std::string really_delete = "Realmente desea eliminar estos datos?";

/// A workplace with one maintenance screen. Row locks need PostgreSQL: SQLite locks the whole file.
class MaintenanceTest : public ::testing::Test, public Workplace {
protected:
    using Texts = std::vector<std::string>;

    explicit MaintenanceTest(Database database) : Workplace(database) {}

    void open(MaintenanceDefinition definition, Mode mode, int preset_key) {
        screen = std::make_unique<MaintenanceScreen>(context, std::move(definition), mode, preset_key,
                                                     [this] { before_message(); });
        screen->open();
    }

    void fill(std::size_t field, std::string_view text) {
        screen->enter(field);
        screen->type(field, text);
    }

    /// The mode, then the first `count` fields.
    [[nodiscard]] std::string shown(std::size_t count) const {
        Texts values;
        for (std::size_t field = 0; field < count; ++field) {
            values.push_back(screen->value(field));
        }
        return fmt::format("{} {}", mode_text(screen->mode()), fmt::join(values, "|"));
    }

    /// What was shown or asked since the last call.
    Texts notices() { return std::exchange(person.notices, {}); }
    Texts questions() { return std::exchange(person.questions, {}); }

    std::unique_ptr<MaintenanceScreen> screen;
    std::function<void()> before_message = [] {};
};

}  // namespace demonio
