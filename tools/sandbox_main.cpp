/*
 * Turns a command and a folder into one call of the sandbox and its result into an exit code: 0
 * for success, 1 for an error or for documents not all accepted, and 2 for wrong usage.
 */
#include <iostream>
#include <string_view>

#include "sandbox/services.h"
#include "sandbox/working_folder.h"

int main(int argc, char** argv) {
    // With any other number of arguments the command stays empty, matches none of the names below
    // and ends at the usage text.
    const std::string_view command = argc == 3 ? argv[1] : "";
    try {
        demonio::SystemClock clock;
        if (command == "init") {
            demonio::sandbox::init(argv[2], clock);
            return 0;
        }
        if (command == "serve") {
            demonio::sandbox::serve(argv[2], std::cout);
            return 0;
        }
        if (command == "status") {
            return demonio::sandbox::status(argv[2], std::cout) ? 0 : 1;
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
    std::cerr << "usage: sandbox init DIR    make a working folder with a sample company\n"
                 "       sandbox serve DIR   stand in for its DGI, central bank and mailbox\n"
                 "       sandbox status DIR  list its documents; exit 0 when DGI has accepted them all\n";
    return 2;
}
