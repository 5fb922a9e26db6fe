// Reads a password from standard input and prints the form in which the database stores it.
#include <iostream>

#include "base/stored_password.h"
#include "platform/fatal_error.h"
#include "platform/settings.h"

int main() {
    using namespace demonio;
    try {
        const std::string key = load_settings(settings_file_name).passwords.key;
        if (key.empty()) {
            throw FatalError(std::string(settings_file_name) + ": falta passwords.key");
        }
        std::string password;
        std::getline(std::cin, password);
        std::erase(password, '\r');
        std::cout << xencripta(key, password) << '\n';
        return 0;
    } catch (const FatalError& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
