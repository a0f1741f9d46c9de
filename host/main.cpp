// tremorak-host: the reference host. See Host.h and the README for its modes and options.
#include <cstdio>
#include <string>

#include "Host.h"

int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    if (!ParseHostOptions(argc, argv, options, error)) {
        std::fprintf(stderr,
                     "tremorak-host: %s\n"
                     "usage: tremorak-host [--headless] [--script FILE] [--start \"YYYY-MM-DD HH:MM:SS\"]\n"
                     "                     [--short-date-format FMT] [--long-time-format FMT] [--seed N]\n"
                     "                     [--results FILE] [--shots DIR]\n",
                     error.c_str());
        return 2;
    }
    Host host(std::move(options));
    return host.Run();
}
