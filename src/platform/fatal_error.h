#pragma once

#include <stdexcept>

namespace demonio {

/// Ends the program: a bad settings file, or a database that cannot be used. The daemon catches it in two
/// places, each showing its text and exiting 1: `run` in `main.cpp` for the settings file, and `run_daemon`
/// for all that follows, once the data store has rolled back. Everything that a later pass can mend is a
/// result, not an exception.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace demonio
