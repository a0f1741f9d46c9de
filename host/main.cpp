// tremorak-host: the reference host. See Host.h and the README for its modes and options.
#include <cstdio>
#include <string>

#include "Host.h"

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "tremorak-host: %s\n", error.c_str());
        std::fprintf(error.empty() ? stdout : stderr,
                     "usage: tremorak-host [--headless] [--script FILE] [--start \"YYYY-MM-DD HH:MM:SS\"]\n"
                     "                     [--short-date-format FMT] [--long-time-format FMT] [--seed N]\n"
                     "                     [--results FILE] [--shots DIR]\n"
                     "With a display: the settings window. Without one, with --headless or --script:\n"
                     "the virtual clock and a script (the built-in demo when none is given).\n");
        return error.empty() ? 0 : 2;
    }
    Host host(std::move(options));
    return host.Run();
}
