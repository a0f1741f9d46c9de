// tremorak-host: the reference host. See Host.h and the README for its modes and options.
#include <cstdio>
#include <string>

#include "Host.h"

// Parses the options, then either prints the usage and exits or hands everything to a Host, whose
// Run result becomes the exit status.
int main(int argc, char** argv) {
    HostOptions options;
    std::string error;
    // A false return covers two cases, told apart by `error`: an empty one is treated as a plain
    // request for the usage, a filled one as a mistake to report first.
    if (!ParseHostOptions(argc, argv, options, error)) {
        if (!error.empty()) std::fprintf(stderr, "tremorak-host: %s\n", error.c_str());
        // The usage goes to stdout when there is no error, so it can be piped, and to stderr
        // otherwise. The text is itself the format string and has no arguments after it, so a
        // percent sign added to it must be doubled. Its commands and key names repeat those in
        // ParseScript and KeyNames; a change there needs one here.
        std::fprintf(error.empty() ? stdout : stderr,
                     "usage: tremorak-host [--headless] [--script FILE] [--start \"YYYY-MM-DD HH:MM:SS\"]\n"
                     "                     [--short-date-format FMT] [--long-time-format FMT] [--seed N]\n"
                     "                     [--results FILE] [--shots DIR]\n"
                     "With a display: the settings window. Without one, with --headless or --script:\n"
                     "the virtual clock and a script (the built-in demo when none is given).\n"
                     "\n"
                     "  --results FILE  the trainings' results as JSON lines (the CSV and the picture beside it)\n"
                     "  --shots DIR     where relative screenshot names go\n"
                     "  --seed N        the task order (the same seed, the same tasks)\n"
                     "  --start MOMENT  the virtual clock's first moment (default: now)\n"
                     "\n"
                     "A script has one command a line; \"#\" starts a comment:\n"
                     "  start P1 P2          ShowExerForm(P1, P2); the commands after it run inside the\n"
                     "                       training until it ends (a wait it outlives is cut short)\n"
                     "  wait SECONDS         virtual time passes (fractions allowed)\n"
                     "  key CODE [ctrl] [shift] [alt]\n"
                     "                       a virtual-key code, or escape, enter, space, tab, pause,\n"
                     "                       left, up, right, down, add, multiply, divide\n"
                     "  click NAME           the control of that name (the \"ZarvelinCzyt\" prefix may be left out)\n"
                     "  click-text TEXT      the answer panel showing TEXT (inside a training)\n"
                     "  set NAME VALUE       an edit's text, then leaving the edit (its checks run)\n"
                     "  check NAME on|off    a check box or radio button, by clicking it\n"
                     "  select NAME INDEX    a drop-down list's entry (from 0)\n"
                     "  snapshot             one JSON line: the window's texts, answers, frames, selection\n"
                     "  screenshot FILE      the current form as PNG\n"
                     "  finalize             FinalizeScriptForms\n"
                     "Before start the commands act on the settings panel, inside a training on the exercise\n"
                     "window. A bad line stops the script with its number and exit status 2.\n");
        // Status 2 is also what the usage text promises for a bad script line, so callers see the
        // same code for a bad option and a bad script.
        return error.empty() ? 0 : 2;
    }
    // The options are moved from here on, so nothing below may read them.
    Host host(std::move(options));
    return host.Run();
}
