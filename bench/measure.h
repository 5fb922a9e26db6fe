// Taking times, and the table that shows them.
#pragma once

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace demonio::bench {

using Work = std::function<void()>;

inline constexpr clockid_t wall_time = CLOCK_MONOTONIC;
/// In user and kernel mode, of the calling thread alone: the stand-ins have threads of their own.
inline constexpr clockid_t processor_time = CLOCK_THREAD_CPUTIME_ID;

[[nodiscard]] double milliseconds_of(const Work& work, clockid_t clock = wall_time);
[[nodiscard]] double median(std::vector<double> samples);
/// The median milliseconds of each work. They take turns, so that whatever else loads the machine weighs on
/// all of them alike.
[[nodiscard]] std::vector<double> medians_in_turns(int rounds, const std::vector<Work>& works,
                                                   clockid_t clock = wall_time);

/// Throws unless `holds`: the time of work that failed is no figure.
void require(bool holds, const std::string& what);

/// One line of the table.
struct Figure {
    std::string work;
    const char* unit;
    double measured;
    double floor;                  // 0: there is none, and the target is in `unit`
    std::optional<double> target;  // the highest ratio allowed; none for a figure shown for comparison
};
using Figures = std::vector<Figure>;

void print_heading();
void print(const Figure& figure);

}  // namespace demonio::bench
