#pragma once

#include <stdexcept>

namespace demonio {

/// Ends the program: a bad settings file, or a database that cannot be used. Only `main` catches it, to show
/// its text. Everything that a later pass can mend is a result, not an exception.
class FatalError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace demonio
