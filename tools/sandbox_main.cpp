#include <iostream>
#include <string_view>

#include "sandbox/working_folder.h"

int main(int argc, char** argv) {
    const std::string_view command = argc == 3 ? argv[1] : "";
    try {
        demonio::SystemClock clock;
        if (command == "init") {
            demonio::sandbox::init(argv[2], clock);
            return 0;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cerr << "usage: sandbox init DIR    make a working folder with a sample company\n";
    return 2;
}
