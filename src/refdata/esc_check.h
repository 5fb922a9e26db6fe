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

}  // namespace demonio
