#pragma once

#include <memory>

namespace demonio {

/// The connection to the window system, which must outlive every window.
class WindowSystem {
public:
    /// Without a display that can be opened, the result is not `usable`.
    WindowSystem();
    ~WindowSystem();

    [[nodiscard]] bool usable() const;

private:
    struct Application;
    std::unique_ptr<Application> application_;
};

}  // namespace demonio
