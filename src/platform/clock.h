#pragma once

#include <chrono>
#include <string>

#include "base/date.h"

namespace demonio {

/// The source of all time in the program.
class Clock {
public:
    using Instant = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    [[nodiscard]] virtual Instant instant() = 0;
    /// Local time minus UTC.
    [[nodiscard]] virtual std::chrono::minutes utc_offset(Instant at) = 0;
    virtual void sleep(std::chrono::milliseconds duration) = 0;

    [[nodiscard]] DateTime local_time(Instant at);
    [[nodiscard]] DateTime now() { return local_time(instant()); }
    [[nodiscard]] Date today() { return now().date; }
};

class SystemClock final : public Clock {
public:
    Instant instant() override;
    std::chrono::minutes utc_offset(Instant at) override;
    void sleep(std::chrono::milliseconds duration) override;
};

/// The present moment in UTC, 20 characters: "2013-03-15T13:20:30Z".
[[nodiscard]] std::string iso_datestring(Clock& clock);
/// The present local time with its offset, 25 characters: "2013-03-15T10:20:30-03:00".
[[nodiscard]] std::string local_timestamp(Clock& clock);

}  // namespace demonio
