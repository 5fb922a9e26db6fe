/*
 * Times pieces of work on a chosen clock and prints the outcome as rows of a table.
 * medians_in_turns() gathers its samples through milliseconds_of() and reduces each series with
 * median(); print() then judges a finished Figure against its target. No state is kept between
 * calls.
 */
#include "bench/measure.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include <fmt/core.h>

namespace demonio::bench {
namespace {

constexpr std::string_view line_form = "{:<46} {:>11} {:>11} {:>6} {:>7}  {}\n";

double milliseconds_on(clockid_t clock) {
    // The monotonic clock counts from an arbitrary point, so a single reading means nothing and
    // callers take differences.
    timespec now{};
    ::clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

double milliseconds_of(const Work& work, clockid_t clock) {
    const double start = milliseconds_on(clock);
    work();
    return milliseconds_on(clock) - start;
}

double median(std::vector<double> samples) {
    std::ranges::sort(samples);
    // Of 5 samples, index 2 is the middle one; of 4, it is the upper of the two in the middle.
    // With no samples, at() throws.
    return samples.at(samples.size() / 2);
}

std::vector<double> medians_in_turns(int rounds, const std::vector<Work>& works, clockid_t clock) {
    std::vector<std::vector<double>> samples(works.size());
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < works.size(); ++i) {
            samples[i].push_back(milliseconds_of(works[i], clock));
        }
    }
    std::vector<double> medians(works.size());
    std::ranges::transform(samples, medians.begin(), median);
    return medians;
}

void require(bool holds, const std::string& what) {
    if (!holds) {
        throw std::runtime_error("The benchmark expected " + what);
    }
}

void print_heading() {
    fmt::print(line_form, "work", "measured", "floor", "ratio", "target", "result");
}

void print(const Figure& figure) {
    const auto amount = [&figure](double value) {
        // So 3.14159 shows as 3.142 and 42.77 as 42.8.
        return fmt::format("{:.{}f} {}", value, value < 10 ? 3 : 1, figure.unit);
    };
    // A measured 3 over a floor of 2 is judged as 1.5, which meets a target of 2. With a floor of
    // 0 the amount itself is judged, which also avoids dividing by zero.
    const bool relative = figure.floor > 0;
    const double judged = relative ? figure.measured / figure.floor : figure.measured;
    std::string target = "-";
    std::string result = "-";
    if (figure.target) {
        target = relative ? fmt::format("{:.2f}", *figure.target)
                          : fmt::format("{} {}", *figure.target, figure.unit);
        result = judged <= *figure.target ? "met" : "missed";
    }
    fmt::print(line_form, figure.work, amount(figure.measured), relative ? amount(figure.floor) : "-",
               relative ? fmt::format("{:.2f}", judged) : "-", target, result);
    // When the output goes to a pipe or a file, finished lines would otherwise sit in the buffer
    // while the next benchmark runs.
    std::fflush(stdout);
}

}  // namespace demonio::bench
