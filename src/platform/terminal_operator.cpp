/*
 * Talks to the operator through lines on standard output and single keys from `keyboard_`. Waits
 * without a limit go through `next_key`, which gives nothing once the input has ended or a stop
 * was requested, so that neither can leave a notice or a question hanging.
 */
#include "platform/terminal_operator.h"

#include <algorithm>
#include <iostream>

#include "base/text.h"

namespace demonio {
namespace {

bool is_enter(char key) {
    return key == '\n' || key == '\r';
}

void print_line(std::string_view text) {
    // Texts quote names from mails, which must not be able to steer the terminal.
    std::string line(text);
    // The byte is taken as unsigned because the bytes of accented UTF-8 letters are 128 or more;
    // as signed chars they would be negative and turn into spaces.
    std::replace_if(
        line.begin(), line.end(), [](unsigned char byte) { return byte < ' '; }, ' ');
    if (!is_blank(line)) {
        // endl also flushes, so the text is visible before a wait for a key begins.
        std::cout << trim_right(line) << std::endl;
    }
}

}  // namespace

void TerminalOperator::status(std::string_view text) {
    print_line(text);
}

void TerminalOperator::notice(std::string_view text) {
    print_line(text);
    next_key();
}

Answer TerminalOperator::question(std::string_view text, Answer by_default) {
    print_line(text);
    // From a pipe a line end only follows the previous key; at a terminal it is the person's choice.
    for (auto key = next_key(); key && !(keyboard_.is_terminal() && is_enter(*key)); key = next_key()) {
        if (*key == 's' || *key == 'S') {
            return Answer::yes;
        }
        if (*key == 'n' || *key == 'N') {
            return Answer::no;
        }
    }
    // Reached by Enter at a terminal, by the end of the input or by a stop; other keys are passed
    // over.
    return by_default;
}

std::optional<char> TerminalOperator::wait_for_key(std::chrono::milliseconds timeout) {
    using std::chrono::steady_clock;
    const auto deadline = steady_clock::now() + timeout;
    auto key = keyboard_.read(timeout);
    // A read that finds the end of the input returns early, so the rest of the time is waited out
    // here.
    while (!key && !stop_requested() && steady_clock::now() < deadline) {
        // Rounded up, so that a remaining 0.4 ms waits 1 ms instead of spinning with a timeout of
        // 0.
        key = keyboard_.read(std::chrono::ceil<std::chrono::milliseconds>(deadline - steady_clock::now()));
    }
    return key;
}

std::string TerminalOperator::choose_workstation() {
    print_line("Seleccionar Puesto: escriba su código y pulse Enter");
    std::string code;
    // The end of the input or a stop also ends the code, with whatever was typed so far.
    for (auto key = next_key(); key && !is_enter(*key); key = next_key()) {
        code += *key;
    }
    return fit(code, 10);
}

std::optional<char> TerminalOperator::next_key() {
    std::optional<char> key;
    // The hour is only the length of one wait; the loop starts another until there is a reason to
    // leave.
    while (!key && !keyboard_.ended() && !stop_requested()) {
        key = keyboard_.read(std::chrono::hours(1));
    }
    return key;
}

}  // namespace demonio
