// Prints the benchmark table, or the lines of it that the arguments name. A missed target is no failure: the
// exit code is 1 only when the work itself went wrong.
#include <algorithm>
#include <array>
#include <iostream>

#include "bench/memory.h"
#include "bench/speed.h"

namespace demonio::bench {
namespace {

struct Benchmark {
    std::string_view name;
    Figures (*run)();
};

constexpr std::array<Benchmark, 6> benchmarks{{{"signing", signing},
                                               {"envelope", envelope},
                                               {"processor", processor},
                                               {"growth", growth},
                                               {"report", report},
                                               {"weeks", weeks}}};

void print_table(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        require(std::ranges::count(benchmarks, name, &Benchmark::name) > 0,
                "a name that it knows, not " + name);
    }
    print_heading();
    for (const Benchmark& benchmark : benchmarks) {
        if (names.empty() || std::ranges::count(names, benchmark.name) > 0) {
            std::ranges::for_each(benchmark.run(), print);
        }
    }
}

}  // namespace
}  // namespace demonio::bench

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    try {
        if (arguments.size() == 3 && arguments[0] == demonio::bench::apart_option) {
            demonio::bench::work_apart(arguments[1], std::stoi(arguments[2]));
        } else {
            demonio::bench::print_table(arguments);
        }
        return 0;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
