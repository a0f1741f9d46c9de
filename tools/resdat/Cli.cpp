/*
 * Runs the resdat commands: RunResdat picks a handler by the first argument, gives it the
 * remaining ones and turns its result or exception into the exit status. Listing, extracting and
 * checking a .dat file go through OpenArchive, whose RESDATFILE then finds and reads entries by
 * index, while packing is handed on to Pack.cpp. Handlers report a bad command line by throwing
 * UsageError and a failed operation by throwing ResdatError; what they return themselves is 0, or
 * 1 for findings in data that could be read.
 */
#include "Cli.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "MaterialCheck.h"
#include "Pack.h"
#include "RESDATFILE.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: resdat pack [--text-utf8] OUT.dat SOURCE\n"
    "       resdat list ARCHIVE.dat\n"
    "       resdat extract ARCHIVE.dat NAME [OUT]\n"
    "       resdat check [--utf8] MATERIAL.txt\n"
    "       resdat check ARCHIVE.dat\n"
    "\n"
    "pack     writes the module's archive. SOURCE is a folder (every file below it, named by\n"
    "         its relative path with \"\\\" between folders) or a manifest: lines\n"
    "         \"<entry name><TAB><file relative to the manifest>\", blank lines and lines\n"
    "         starting with \"#\" skipped. Names are UTF-8 (\"/\" is taken as \"\\\") and are\n"
    "         stored as Windows-1250. --text-utf8 converts .txt entries to Windows-1250.\n"
    "list     prints one line per entry: name, type, offset, size (tab-separated).\n"
    "extract  writes one entry's bytes to OUT or to standard output; NAME is UTF-8.\n"
    "check    reports every line of a material text outside the format the module reads,\n"
    "         then the levels and their sets. A .dat file is checked through its entry\n"
    "         \"qel_Zarvelin_Czytanie.txt\"; --utf8 reads a UTF-8 material file.\n"
    "         Exit status 1 when any line is outside the format.\n";

// Kept apart from other errors so that RunResdat can answer with status 2 and point to the help.
// Its catch clause has to stand before the one for std::exception, which would match this type
// too.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string Quote(const std::string& s) { return Quoted(s); }

// Opens the archive the way the module does, but says why it could not.
struct OpenArchive {
    // A status of 0 means the archive is open. For any other status the file is opened once more
    // with fopen, just to get an errno for the message.
    explicit OpenArchive(const std::string& file) : archive(AnsiString::FromUtf8(file)) {
        if (archive.status == 0) return;
        std::FILE* f = std::fopen(file.c_str(), "rb");
        // fopen in read mode can succeed on a folder, so a success here is reported as EISDIR.
        // errno is copied before later calls can change it.
        const int err = f ? EISDIR : errno;
        if (f) std::fclose(f);
        throw ResdatError("cannot open " + Quote(file) + ": " + std::strerror(err));
    }
    RESDATFILE archive;
};

// The entry count that the first four bytes claim, low byte first, whatever number of entries was
// parsed: 03 01 00 00 gives 259. List compares the two. A file shorter than four bytes gives 0,
// which List takes as nothing to compare.
std::int32_t StoredCount(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    unsigned char b[4] = {};
    if (!f.read(reinterpret_cast<char*>(b), 4)) return 0;
    // The top byte is shifted as unsigned, because 0x80 or more in it would not fit a signed int;
    // such a count comes out negative.
    return static_cast<std::int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<std::uint32_t>(b[3]) << 24);
}

// Names in the archive are Windows-1250, so a name from the command line is converted before
// FindEntry compares it. A character the code page lacks is an error, not a failed search.
AnsiString EntryName(const std::string& utf8) {
    std::string cp;
    CodecProblem problem;
    if (!Utf8ToCp1250(utf8, cp, &problem)) throw ResdatError("entry name " + Quote(utf8) + ": " + Describe(problem));
    return AnsiString(cp);
}

// Options may stand before, between or after the paths. A path that itself begins with "--" has to
// be written as "./--name".
int Pack(const std::vector<std::string>& args) {
    PackOptions options;
    std::vector<std::string> rest;
    for (const auto& a : args) {
        if (a == "--text-utf8") options.textUtf8 = true;
        else if (a.starts_with("--")) throw UsageError("unknown option " + Quote(a));
        else rest.push_back(a);
    }
    if (rest.size() != 2) throw UsageError("pack takes OUT.dat and SOURCE");
    // This calls the global three-argument Pack. The function here hides that name, and
    // argument-dependent lookup finds it through PackOptions.
    Pack(fs::path(rest[0]), fs::path(rest[1]), options);
    return 0;
}

// Goes on after a damaged entry, so the listing stays complete; the damage shows in `err` and in
// the status.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) throw UsageError("list takes one ARCHIVE.dat");
    OpenArchive open(args[0]);
    const RESDATFILE& a = open.archive;
    std::error_code ec;
    const auto fileSize = static_cast<std::int64_t>(fs::file_size(args[0], ec));
    int status = 0;
    for (const auto& e : a.entries) {
        // Names come from the archive, which may be hostile: no control byte reaches the terminal.
        const std::string name = Printable(e.name.view());
        out << name << '\t' << int(e.type) << '\t' << e.offset << '\t' << e.size << '\n';
        // The sum is made in 64 bits: offset 2,000,000,000 plus size 1,000,000,000 would overflow
        // 32. A negative size counts as 0, and an entry ending exactly at the file's end passes.
        if (e.offset < 0 || static_cast<std::int64_t>(e.offset) + (e.size > 0 ? e.size : 0) > fileSize) {
            err << "resdat: entry " << Quote(name) << " runs past the end of the archive\n";
            status = 1;
        }
    }
    const std::int32_t stored = StoredCount(args[0]);
    // The sign is tested first, since a negative count cast to size_t would become huge.
    if (stored > 0 && static_cast<std::size_t>(stored) > a.entries.size()) {
        err << "resdat: the directory claims " << stored << " entries, " << a.entries.size()
            << " could be read within the first 262,144 bytes\n";
        status = 1;
    }
    return status;
}

int Extract(const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2 && args.size() != 3) throw UsageError("extract takes ARCHIVE.dat, NAME and an optional OUT");
    OpenArchive open(args[0]);
    const int index = open.archive.FindEntry(EntryName(args[1]));
    if (index < 0) throw ResdatError("no entry " + Quote(args[1]) + " in " + Quote(args[0]));
    std::vector<std::uint8_t> bytes;
    if (!open.archive.ReadEntry(index, bytes))
        throw ResdatError("entry " + Quote(args[1]) + " runs past the end of " + Quote(args[0]));
    if (args.size() == 3) {
        // OUT is created after the entry has been read whole, so an unknown name or a cut-off
        // entry leaves an existing OUT as it was.
        std::ofstream f(args[2], std::ios::binary | std::ios::trunc);
        if (!f) throw ResdatError("cannot create " + Quote(args[2]) + ": " + std::strerror(errno));
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing writes out what is still buffered; a full disk may show up only here, so the
        // stream is tested again afterwards.
        f.close();
        if (!f) throw ResdatError("cannot write " + Quote(args[2]));
    } else {
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        out.flush();
    }
    return 0;
}

// The last extension decides, letter case aside: "A.DAT" is an archive, "a.dat.txt" a material
// text. The cast to unsigned char is needed because tolower is undefined for negative values other
// than EOF.
bool IsArchiveName(const std::string& file) {
    std::string ext = fs::path(file).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".dat";
}

// Gets the text from the file itself or from the archive's material entry; after that both take
// the same path.
int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool utf8 = false;
    std::vector<std::string> rest;
    for (const auto& a : args) {
        if (a == "--utf8") utf8 = true;
        else if (a.starts_with("--")) throw UsageError("unknown option " + Quote(a));
        else rest.push_back(a);
    }
    if (rest.size() != 1) throw UsageError("check takes one MATERIAL.txt or ARCHIVE.dat");
    const std::string& file = rest[0];

    std::string text, shownAs = file;
    if (IsArchiveName(file)) {
        if (utf8) throw UsageError("--utf8 is for a material file; the archive's material is Windows-1250");
        OpenArchive open(file);
        const int index = open.archive.FindEntry(kMaterialEntry);
        if (index < 0) throw ResdatError("no entry " + Quote(kMaterialEntry) + " in " + Quote(file));
        std::vector<std::uint8_t> bytes;
        if (!open.archive.ReadEntry(index, bytes))
            throw ResdatError("entry " + Quote(kMaterialEntry) + " runs past the end of " + Quote(file));
        text.assign(bytes.begin(), bytes.end());
        shownAs = file + ":" + kMaterialEntry;
    } else {
        std::ifstream f(file, std::ios::binary);
        if (!f) throw ResdatError("cannot open " + Quote(file) + ": " + std::strerror(errno));
        text.assign(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
        std::string converted;
        // Text that converts from UTF-8 and gets shorter held multi-byte characters: "ł" takes two
        // bytes in UTF-8 and one in Windows-1250. Plain ASCII keeps its length and gives no note.
        // The note changes neither the check nor the status.
        if (!utf8 && Utf8ToCp1250(text, converted) && converted.size() < text.size())
            err << "resdat: note: " << Quote(file) << " looks like UTF-8, the module reads Windows-1250 (--utf8 checks a UTF-8 file)\n";
    }

    const MaterialReport report = utf8 ? CheckMaterialUtf8(text) : CheckMaterial(text);
    for (const auto& f : report.findings) out << shownAs << ':' << f.line << ": " << Describe(f) << '\n';
    out << "levels: " << report.setsPerLevel.size() << '\n';
    for (std::size_t i = 0; i < report.setsPerLevel.size(); ++i)
        out << "level " << i + 1 << ": " << report.setsPerLevel[i] << (report.setsPerLevel[i] == 1 ? " set\n" : " sets\n");
    if (!report.findings.empty()) out << report.findings.size() << (report.findings.size() == 1 ? " problem\n" : " problems\n");
    // Findings alone decide the status: a text without levels or findings prints "levels: 0" and
    // returns 0.
    return report.findings.empty() ? 0 : 1;
}

}  // namespace

int RunResdat(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        // Usage shown for lack of arguments goes to `err` with status 2; help that was asked for
        // goes to `out` with status 0.
        err << kUsage;
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h" || command == "help") {
        out << kUsage;
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    try {
        if (command == "pack") return Pack(rest);
        if (command == "list") return List(rest, out, err);
        if (command == "extract") return Extract(rest, out);
        if (command == "check") return Check(rest, out, err);
        throw UsageError("unknown command " + Quote(command));
    } catch (const UsageError& e) {
        err << "resdat: " << e.what() << " (see resdat --help)\n";
        return 2;
    } catch (const std::exception& e) {
        err << "resdat: " << e.what() << '\n';
        return 1;
    }
}
