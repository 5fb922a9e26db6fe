/*
 * Turns instants into dates and ISO text. wall_time knows no zone, so local time comes from
 * shifting the instant by its offset beforehand.
 */
#include "platform/clock.h"

#include <thread>

#include <fmt/core.h>

#include "platform/system.h"

namespace demonio {
namespace {

namespace chrono = std::chrono;

DateTime wall_time(Clock::Instant at) {
    // Rounds down, also before 1970: one millisecond before the epoch is day -1 at 86399999 ms,
    // not day 0 at -1.
    const auto midnight = chrono::floor<chrono::days>(at);
    return {Date(1970, 1, 1) + static_cast<int>(midnight.time_since_epoch().count()),
            static_cast<int>(chrono::floor<chrono::milliseconds>(at - midnight).count())};
}

std::string iso_text(const DateTime& moment) {
    return pdgidate(moment.date) + 'T' + moment.time_text();
}

}  // namespace

DateTime Clock::local_time(Instant at) {
    return wall_time(at + utc_offset(at));
}

Clock::Instant SystemClock::instant() {
    return chrono::system_clock::now();
}

chrono::minutes SystemClock::utc_offset(Instant at) {
    return os::utc_offset(chrono::system_clock::to_time_t(at));
}

void SystemClock::sleep(chrono::milliseconds duration) {
    std::this_thread::sleep_for(duration);
}

std::string iso_datestring(Clock& clock) {
    return iso_text(wall_time(clock.instant())) + 'Z';
}

std::string local_timestamp(Clock& clock) {
    // Read once, so that the time and its offset belong to the same moment.
    const Clock::Instant at = clock.instant();
    const auto offset = clock.utc_offset(at).count();
    // The sign is written apart from the digits: -210 minutes gives "-03:30", and -30 keeps its
    // minus as "-00:30".
    return fmt::format("{}{}{:02}:{:02}", iso_text(clock.local_time(at)), offset < 0 ? '-' : '+',
                       std::abs(offset) / 60, std::abs(offset) % 60);
}

}  // namespace demonio
