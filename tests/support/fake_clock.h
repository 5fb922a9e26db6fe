#pragma once

#include <atomic>

#include "platform/clock.h"

namespace demonio {

/// Montevideo time that moves only when it is told to. It starts on Wednesday 2025-03-12 at 10:00:00, and a
/// stand-in server's thread may read it.
class FakeClock final : public Clock {
public:
    FakeClock() { set("2025-03-12 10:00:00"); }

    Instant instant() override { return instant_; }
    std::chrono::minutes utc_offset(Instant /*at*/) override { return std::chrono::hours(-3); }
    void sleep(std::chrono::milliseconds duration) override { instant_ = instant_.load() + duration; }

    void set(std::string_view local_time) {
        const DateTime moment = pgetisotime(local_time);
        const std::chrono::sys_days day =
            std::chrono::year(moment.date.year()) / moment.date.month() / moment.date.day();
        instant_ = day + std::chrono::milliseconds(moment.millisecond_of_day) - utc_offset({});
    }

private:
    std::atomic<Instant> instant_;
};

}  // namespace demonio
