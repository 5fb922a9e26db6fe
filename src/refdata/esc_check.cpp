/*
 * Polls for Esc without waiting, so a loop isn't held up, and remembers a confirmed cancellation
 * for the object's life.
 */
#include "refdata/esc_check.h"

namespace demonio {

bool EscCheck::after_row() {
    if (!cancelled_ && person_.wait_for_key(std::chrono::milliseconds(0)) == escape_key) {
        cancelled_ = person_.question("¿Cancela el programa? (S/N)", Answer::no) == Answer::yes;
    }
    return cancelled_;
}

}  // namespace demonio
