#pragma once

#include "platform/context.h"

namespace demonio {

/// The operator's way out of a loop over rows. One object serves one procedure, whose loops all end once the
/// operator has confirmed; its caller's loops go on.
class EscCheck {
public:
    explicit EscCheck(Operator& person) : person_(person) {}

    /// Takes one waiting key, and asks whether to cancel when it is Esc. True once that has been confirmed;
    /// from then on no key is taken.
    bool after_row();
    [[nodiscard]] bool cancelled() const { return cancelled_; }

private:
    Operator& person_;
    bool cancelled_ = false;
};

/// The first row of a lookup. A row that is found is followed by the Esc check, whose answer changes nothing.
[[nodiscard]] std::optional<Row> look_up(Context& context, Sql statement,
                                         const DataStore::Parameters& parameters = {});

}  // namespace demonio
