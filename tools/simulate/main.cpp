// simulate: how the level of a simulated patient moves over trainings, for a range of
// patients, so that therapists can judge the level thresholds. Runs the real engine on the
// real material (the built archive beside this program, another archive, or a material text)
// on virtual time; the same options give the same output.
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "CZarvelinCzyt.h"
#include "Clock.h"
#include "MaterialLoader.h"
#include "Pack.h"
#include "Random.h"
#include "Simulation.h"
#include "SystemServices.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

namespace {

// The defaults are repeated in words in kUsage, so the two have to change together. Levels are
// 1-based here, as the user types them; main turns startLevel into the engine's 0-based level.
struct Options {
    int trainings = 10;
    int upper = 80;
    int lower = 60;
    int minutes = 30;
    int corrections = 2;
    int startLevel = 1;   // 1-based
    int tempo = 2;
    std::uint32_t seed = 1;
    std::string archive;  // default: qel_ZarvelinCzyt.dat beside this program
    std::string material; // a material text instead of an archive
    std::string logFolder;
};

const char kUsage[] =
    "usage: simulate [options]\n"
    "  --trainings N     trainings per simulated patient (default 10)\n"
    "  --upper N         upper threshold in percent (default 80)\n"
    "  --lower N         lower threshold in percent (default 60)\n"
    "  --minutes N       training time in minutes (default 30)\n"
    "  --corrections N   corrections allowed per task (default 2, 0 switches them off)\n"
    "  --start-level N   level of the first training, 1-based (default 1)\n"
    "  --tempo N         1 slow, 2 normal, 3 fast (default 2)\n"
    "  --seed N          seed of the task drawing and of the patients (default 1)\n"
    "  --archive FILE    archive to read the material from (default: the built one)\n"
    "  --material FILE   material text (UTF-8 or Windows-1250) instead of an archive\n"
    "  --log DIR         write the module's log files under DIR (default: no logs)\n"
    "Patients answer each attempt right with p = 0.50, 0.55, ... 0.95.\n";

// Reported by main, after the temporary folder has been cleaned up.
struct Failure {
    // Not derived from std::exception, so main catches it separately; both handlers end with exit
    // code 2.
    std::string message;
};

// Throws instead of exiting, so the destructors on the way out run and TempFolder can delete its
// folder.
[[noreturn]] void Fail(const std::string& message) { throw Failure{message}; }

// Both limits are inclusive. Text that is no number and a number out of range end in the same
// message, which names the option and its range.
int IntArg(const std::string& name, const char* text, int min, int max) {
    int v = 0;
    if (!AnsiString(text).TryToInt(v) || v < min || v > max)
        Fail(name + " needs a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" + text + "'");
    return v;
}

// A repeated option overrides the earlier one. Each number is checked against its range as it is
// read, so the rest of the program relies on these limits.
Options Parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Help is the one option without a value, so it is handled before the check for a
        // following argument. std::exit skips the destructors of locals, which costs nothing here
        // because the temporary folder is made after parsing.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            std::exit(0);
        }
        // The name has not been looked at yet, so a known option lacking its value and an unknown
        // last argument share this message.
        if (i + 1 >= argc) Fail(a == "" ? "empty argument" : "'" + a + "' needs a value or is unknown\n" + kUsage);
        const char* v = argv[++i];
        if (a == "--trainings") o.trainings = IntArg(a, v, 1, 1000);
        else if (a == "--upper") o.upper = IntArg(a, v, 0, 101);
        else if (a == "--lower") o.lower = IntArg(a, v, 0, 101);
        else if (a == "--minutes") o.minutes = IntArg(a, v, 1, 1380);
        else if (a == "--corrections") o.corrections = IntArg(a, v, 0, 10);
        else if (a == "--start-level") o.startLevel = IntArg(a, v, 1, 100000);
        else if (a == "--tempo") o.tempo = IntArg(a, v, 1, 3);
        else if (a == "--seed") o.seed = static_cast<std::uint32_t>(IntArg(a, v, 0, INT_MAX));
        else if (a == "--archive") o.archive = v;
        else if (a == "--material") o.material = v;
        else if (a == "--log") o.logFolder = v;
        else Fail("unknown option '" + a + "'\n" + kUsage);
    }
    if (!o.archive.empty() && !o.material.empty()) Fail("--archive and --material exclude each other");
    return o;
}

// A private temporary folder, removed at the end.
struct TempFolder {
    TempFolder() {
        // mkdtemp overwrites the six X in place with the name it chose, so it needs a writable
        // string, and the path is taken from it afterwards.
        std::string pattern = (fs::temp_directory_path() / "simulate-XXXXXX").string();
        if (!mkdtemp(pattern.data())) Fail("cannot make a temporary folder");
        path = pattern;
    }
    ~TempFolder() {
        // The error_code form does not throw on a file system error; a destructor that threw while
        // a Failure is under way would terminate the program.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path path;
};

// Packs a material text into an archive of its own, so the engine loads it the usual way.
void PackMaterial(const fs::path& text, const fs::path& archive) {
    std::ifstream in(text, std::ios::binary);
    if (!in) Fail("cannot read '" + text.string() + "'");
    std::stringstream bytes;
    bytes << in.rdbuf();
    std::string converted;
    CodecProblem problem;
    PackOptions options;
    // A trial conversion decides the encoding, and its output is dropped. Text that converts is
    // UTF-8, and so is well-formed text with a character the code page lacks, so that conversion
    // is still requested for it. Only malformed bytes make the file count as Windows-1250, to be
    // packed as it is.
    options.textUtf8 = Utf8ToCp1250(bytes.str(), converted, &problem) || !problem.malformed;
    PackSource source{kMaterialEntryName, text, text.string()};
    WriteArchive(archive, {source}, options);
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options o = Parse(argc, argv);
        // Declared before the engine, so it is destroyed after it: the archive's folder outlasts
        // the engine that reads from it.
        TempFolder temp;
        // The real services are asked only for the program's folder; the engine is given the
        // scripted ones.
        SystemServices real;
        ScriptedSystem sys;
        fs::path archive;
        if (!o.material.empty()) {
            archive = temp.path / kArchiveFileName;
            PackMaterial(o.material, archive);
        } else {
            archive = o.archive.empty() ? fs::path(real.ExeFolder().ToUtf8()) / kArchiveFileName : fs::path(o.archive);
            if (!fs::is_regular_file(archive)) Fail("no archive at '" + archive.string() + "'");
            if (archive.filename() != kArchiveFileName) {
                // The engine looks for its archive by name in the host's folder.
                fs::copy_file(archive, temp.path / kArchiveFileName);
                archive = temp.path / kArchiveFileName;
            }
        }
        sys.exeFolder = AnsiString::FromUtf8(fs::absolute(archive).parent_path().string());
        // The log folder lies under APPDATA; one that does not exist keeps the engine from
        // writing into the therapist's real logs.
        fs::path logBase = temp.path / "no-logs";
        if (!o.logFolder.empty()) {
            logBase = o.logFolder;
            fs::create_directories(logBase / "Quillet" / "Tremorak");
        }
        // Made absolute, like the archive folder above, so neither depends on the current
        // directory.
        sys.env["APPDATA"] = AnsiString::FromUtf8(fs::absolute(logBase).string());
        // The system and the clock are installed before the engine is constructed, so it meets
        // them from its first call.
        SetSystem(&sys);
        VirtualClock clock;
        SetClock(&clock);

        CZarvelinCzyt engine;
        // Without this check for zero levels, the start level below would come out as -1.
        if (!engine.LoadMaterial() || engine.levelCount == 0) Fail("the material in '" + archive.string() + "' did not load");

        std::printf("Simulated patients: %d trainings of %d min each, thresholds %d/%d %%, corrections per task %d, tempo %d, seed %u\n",
                    o.trainings, o.minutes, o.lower, o.upper, o.corrections, o.tempo, o.seed);
        std::printf("Material: %d levels, %s\n", engine.levelCount, (o.material.empty() ? archive.string() : o.material).c_str());
        std::printf("Each row: the level each training ended on (* = ended by the engine), passes over a level\n"
                    "until the top level %d was reached (never: not within the trainings), tasks right.\n\n",
                    engine.levelCount);
        // Four columns a training hold a two-digit level, the star and a space: 10 trainings take
        // 40 columns. The minimum of 32 leaves room for the heading.
        const int width = std::max(32, o.trainings * 4);
        std::printf("%-5s  %-*s  %-14s  %s\n", "p", width, "level after training 1, 2, ...", "passes to top", "right");

        for (int step = 0; step <= 9; ++step) {
            // Computed from the whole step number, so rounding errors do not add up over the rows.
            const double p = 0.5 + 0.05 * step;
            // Reseeded for each patient, so all of them start from the same point in the task
            // drawing and differ in their answers.
            GlobalRandom().Seed(o.seed);
            // Gives each row its own answer sequence: seed 1 yields 1000 to 1009. The product is
            // unsigned, so a large seed wraps around instead of overflowing.
            Trainer trainer(engine, clock, o.seed * 1000u + static_cast<std::uint32_t>(step));
            CProperties& s = engine.settings;
            // RunTraining carries the level on in these settings, so they are reset here;
            // otherwise a patient would start where the previous one stopped.
            s = CProperties{};
            // A start level above the top is lowered to it: 50 with 12 levels becomes index 11.
            s.level = std::min(o.startLevel, engine.levelCount) - 1;
            s.trainingMinutes = o.minutes;
            s.maxCorrections = o.corrections;
            s.upperPercent = o.upper;
            s.lowerPercent = o.lower;
            s.tempo = o.tempo;

            PatientModel patient;
            patient.p = p;
            std::string levels;
            int passes = 0, toTop = -1, tasks = 0, right = 0;
            for (int t = 0; t < o.trainings; ++t) {
                const TrainingOutcome r = trainer.RunTraining(patient);
                // topAfterPasses counts within one training, so the passes of earlier trainings
                // are added: 7 before and 2 now make 9. This has to come before `passes` takes in
                // the current training, and only the first time at the top is kept.
                if (toTop < 0 && r.topAfterPasses >= 0) toTop = passes + r.topAfterPasses;
                passes += r.passes;
                tasks += r.tasks;
                right += r.correct;
                if (!levels.empty()) levels += ' ';
                levels += std::to_string(r.levelAfter) + (r.endedByEngine ? "*" : "");
                clock.Advance(24LL * 3600 * 1000);  // one training a day
            }
            const std::string top = toTop < 0 ? "never" : std::to_string(toTop);
            // The share of tasks right is cut to a whole percent, 2 of 3 giving 66, and is 0 when
            // no task was played.
            std::printf("%-5.2f  %-*s  %-14s  %d%%\n", p, width, levels.c_str(), top.c_str(), tasks ? right * 100 / tasks : 0);
        }
        // Both objects are locals of this block, so they are unregistered while they still exist.
        SetClock(nullptr);
        SetSystem(nullptr);
    } catch (const Failure& f) {
        SetClock(nullptr);
        SetSystem(nullptr);
        std::cerr << "simulate: " << f.message << "\n";
        return 2;
    } catch (const std::exception& ex) {
        SetClock(nullptr);
        SetSystem(nullptr);
        std::cerr << "simulate: " << ex.what() << "\n";
        return 2;
    }
    return 0;
}
