/*
 * Passes the arguments after the program name to RunResdat and returns its result as exit code.
 */
#include <iostream>

#include "Cli.h"

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    return RunResdat(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
