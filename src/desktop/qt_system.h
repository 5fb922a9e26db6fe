// What the windows need of the operating system, with one file for POSIX and one for Windows.
#pragma once

#include <functional>

class QObject;

namespace demonio {

/// Before the application object exists: lets Qt's choice of platform end in one that always opens, since
/// Qt aborts when it can open none of those it tries. A platform named in QT_QPA_PLATFORM comes first.
void prepare_platform_choice();

/// Has the event loop call `stop` once, when a stop is signalled (`os::stop_handle`). The watch ends with
/// `owner`.
void on_stop_signal(QObject& owner, std::function<void()> stop);

}  // namespace demonio
