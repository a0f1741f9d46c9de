/*
 * Builds an archive from a folder or a manifest: Pack has CollectFolder or ReadManifest make a
 * list of names and files, and WriteArchive sorts, checks and writes it. The directory at the
 * front has a size that follows from the names alone, so zeros hold its place while the contents
 * are written and the real one then overwrites them. Output goes to a TempFile beside the target
 * and is renamed over it last, so an error before that leaves an earlier archive as it was.
 */
#include "Pack.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

#include "RESDATFILE.h"
#include "TextCodec.h"

namespace fs = std::filesystem;

namespace {

std::string Quote(const fs::path& p) { return Quoted(p.string()); }
// Manifest entries carry "file:line" as their origin, to point at the line at fault. Entries from
// a folder have none and get no prefix.
std::string Prefix(const PackSource& s) { return s.origin.empty() ? std::string() : s.origin + ": "; }
std::string SystemError(int err) { return std::strerror(err); }

// An archive name from UTF-8 text; folders are separated by "\" inside the archive.
AnsiString ArchiveName(std::string name, const std::string& where) {
    std::replace(name.begin(), name.end(), '/', '\\');
    if (name.empty()) throw ResdatError(where + ": empty entry name");
    // Names end with a zero byte in the directory, so one inside a name would cut it short and
    // shift the fields read after it.
    if (name.find('\0') != std::string::npos) throw ResdatError(where + ": entry name holds a zero byte");
    std::string cp;
    CodecProblem problem;
    if (!Utf8ToCp1250(name, cp, &problem)) throw ResdatError(where + ": entry name: " + Describe(problem));
    return AnsiString(cp);
}

std::string ReadWhole(const fs::path& file, const std::string& prefix) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) throw ResdatError(prefix + "cannot open " + Quote(file) + ": " + SystemError(errno));
    std::string bytes;
    char chunk[65536];
    std::size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes.append(chunk, got);
    // fread returns 0 both at the end and on an error, and ferror tells them apart. errno is saved
    // before fclose can change it.
    const bool failed = std::ferror(f);
    const int err = errno;
    std::fclose(f);
    if (failed) throw ResdatError(prefix + "cannot read " + Quote(file) + ": " + SystemError(err));
    return bytes;
}

// Low byte first; bits above the lowest 32 are dropped. WriteArchive keeps offsets and sizes
// within INT32_MAX before they get here.
void PutInt32(std::string& b, std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(u >> (8 * i)));
}

// The temporary archive: removed unless it was renamed into place.
class TempFile {
public:
    // The temporary name extends the target's path, so both lie in one folder and the rename stays
    // within one file system. mkstemp replaces the six X's inside path_ itself.
    explicit TempFile(const fs::path& out) : path_(out.string() + ".XXXXXX") {
        const int fd = mkstemp(path_.data());
        if (fd < 0) throw ResdatError("cannot create " + Quote(out) + ": " + SystemError(errno));
        // mkstemp makes the file private; an archive is as readable as any new file.
        const mode_t mask = umask(0);
        // umask reveals the old mask only by setting a new one, so the old one is put back at
        // once. With a mask of 022 the file gets 0666 & ~022 = 0644.
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        file_ = fdopen(fd, "wb");
        // The destructor does not run for a constructor that throws, so the descriptor and the
        // file are cleaned up here.
        if (!file_) {
            ::close(fd);
            ::unlink(path_.c_str());
            throw ResdatError("cannot create " + Quote(out) + ": " + SystemError(errno));
        }
    }
    ~TempFile() {
        if (file_) std::fclose(file_);
        if (!renamed_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    std::FILE* get() const { return file_; }
    // The order matters: fflush empties the stdio buffer, fsync puts the data on disk, and only
    // then does the rename give it the target's name. After a crash the target should not name an
    // archive whose data was never stored.
    void Commit(const fs::path& out) {
        const bool flushed = std::fflush(file_) == 0 && fsync(fileno(file_)) == 0;
        const int closeResult = std::fclose(file_);
        // Cleared before the checks that may throw, so the destructor does not close the file
        // twice; it still removes the temporary, as renamed_ is false.
        file_ = nullptr;
        if (!flushed || closeResult != 0) throw ResdatError("cannot write " + Quote(out) + ": " + SystemError(errno));
        if (std::rename(path_.c_str(), out.c_str()) != 0) throw ResdatError("cannot write " + Quote(out) + ": " + SystemError(errno));
        renamed_ = true;
    }

private:
    std::string path_;
    std::FILE* file_ = nullptr;
    bool renamed_ = false;
};

}  // namespace

// `exclude` is the archive being written, which may lie inside the folder from an earlier run.
// Names come out in the order of the walk, which is unspecified; WriteArchive sorts them.
std::vector<PackSource> CollectFolder(const fs::path& folder, const fs::path& exclude) {
    std::vector<PackSource> out;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, ec), end;
    // increment(ec) ends the walk on an error instead of throwing, and the check after the loop
    // then reports it. A partly read folder is never returned.
    for (; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        // Compares the files themselves, so different spellings of one path match. If the target
        // does not exist yet, this is false and nothing is skipped.
        if (!exclude.empty() && fs::equivalent(it->path(), exclude, typeError)) continue;
        const std::string relative = it->path().lexically_relative(folder).generic_string();
        out.push_back(PackSource{ArchiveName(relative, Quote(it->path())), it->path(), {}});
    }
    if (ec) throw ResdatError("cannot read folder " + Quote(folder) + ": " + ec.message());
    return out;
}

std::vector<PackSource> ReadManifest(const fs::path& manifest) {
    const std::string text = ReadWhole(manifest, "");
    fs::path base = manifest.parent_path();
    std::vector<PackSource> out;
    std::string_view rest = SkipBom(text);
    for (int lineNumber = 1; !rest.empty(); ++lineNumber) {
        const std::size_t eol = rest.find('\n');
        std::string_view line = rest.substr(0, eol);
        rest = eol == std::string_view::npos ? std::string_view() : rest.substr(eol + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::string where = manifest.string() + ":" + std::to_string(lineNumber);
        // "#" must be the line's first character. Skipped lines still advance lineNumber, so
        // messages match the file.
        if (line.find_first_not_of(" \t") == std::string_view::npos || line.starts_with('#')) continue;
        // The first tab separates name and file; later tabs belong to the file name.
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) throw ResdatError(where + ": expected <entry name><TAB><file>");
        const std::string_view file = line.substr(tab + 1);
        if (file.empty()) throw ResdatError(where + ": no file after the tab");
        // A relative file is looked up from the manifest's folder; an absolute one replaces
        // `base`, as path's "/" operator does.
        out.push_back(PackSource{ArchiveName(std::string(line.substr(0, tab)), where), base / fs::path(std::string(file)), where});
    }
    return out;
}

void WriteArchive(const fs::path& out, const std::vector<PackSource>& sources, const PackOptions& options) {
    struct Planned {
        const PackSource* source;
        AnsiString key;  // the name as the reader compares it
        std::uint8_t type;
    };
    std::vector<Planned> plan;
    plan.reserve(sources.size());
    for (const auto& s : sources) plan.push_back({&s, s.name.LowerCase(), RESDATFILE::TypeFromName(s.name)});
    // Sorting brings equal names together, so comparing neighbours finds every duplicate. Being
    // stable, it keeps the earlier source first, and the message names that one as the original.
    std::stable_sort(plan.begin(), plan.end(), [](const Planned& a, const Planned& b) { return a.key < b.key; });

    for (std::size_t i = 1; i < plan.size(); ++i) {
        if (plan[i].key != plan[i - 1].key) continue;
        const PackSource& first = *plan[i - 1].source;
        const PackSource& again = *plan[i].source;
        throw ResdatError(Prefix(again) + "duplicate entry name '" + again.name.ToUtf8() + "' (letter case aside, same as " +
                          (first.origin.empty() ? Quote(first.file) : first.origin) + ")");
    }

    std::uint64_t directorySize = 4;
    // kRecordOverhead must equal what the loop below writes besides the name: a 4-byte zero, the
    // terminator and three 4-byte fields, 17 bytes in all. A 10-byte name thus takes 27.
    for (const auto& s : sources) directorySize += static_cast<std::uint64_t>(s.name.Length()) + RESDATFILE::kRecordOverhead;
    if (directorySize > RESDATFILE::kDirectoryBlock)
        throw ResdatError("the directory of " + std::to_string(sources.size()) + " entries takes " + std::to_string(directorySize) +
                          " bytes; it must fit in the first 262,144 bytes of the archive");

    // Created after the checks on names and directory size, so those failures leave no file
    // behind.
    TempFile temp(out);
    auto write = [&](const void* data, std::size_t size) {
        if (size && std::fwrite(data, 1, size, temp.get()) != size)
            throw ResdatError("cannot write " + Quote(out) + ": " + SystemError(errno));
    };
    // The directory goes in last, once every offset and size is known.
    const std::string placeholder(static_cast<std::size_t>(directorySize), '\0');
    write(placeholder.data(), placeholder.size());

    std::string directory;
    PutInt32(directory, static_cast<std::int64_t>(plan.size()));
    std::int64_t offset = static_cast<std::int64_t>(directorySize);
    for (const auto& p : plan) {
        const PackSource& s = *p.source;
        std::string bytes = ReadWhole(s.file, Prefix(s));
        // Conversion comes before the size is used, since it can shorten the text, and offsets
        // have to follow the bytes really written.
        if (options.textUtf8 && p.type == kEntryText) {
            std::string converted;
            CodecProblem problem;
            if (!Utf8ToCp1250(SkipBom(bytes), converted, &problem))
                throw ResdatError(Prefix(s) + Quote(s.file) + " line " + std::to_string(problem.line) + ": " + Describe(problem));
            bytes = std::move(converted);
        }
        if (offset + static_cast<std::int64_t>(bytes.size()) > INT32_MAX)
            throw ResdatError(Prefix(s) + "the archive would grow past 2 GiB with " + Quote(s.file));
        write(bytes.data(), bytes.size());

        PutInt32(directory, 0);  // not read by the module
        directory.append(s.name.view());
        directory.push_back('\0');
        // Contents lie back to back after the directory: with a 60-byte directory and files of 100
        // and 50 bytes, the offsets are 60 and 160.
        PutInt32(directory, offset);
        PutInt32(directory, static_cast<std::int64_t>(bytes.size()));
        PutInt32(directory, p.type);
        offset += static_cast<std::int64_t>(bytes.size());
    }
    if (std::fseek(temp.get(), 0, SEEK_SET) != 0) throw ResdatError("cannot write " + Quote(out) + ": " + SystemError(errno));
    // Has to be exactly as long as the placeholder; a longer directory would overwrite the start
    // of the first entry's contents.
    write(directory.data(), directory.size());
    temp.Commit(out);
}

void Pack(const fs::path& out, const fs::path& source, const PackOptions& options) {
    std::error_code ec;
    if (fs::is_directory(source, ec)) WriteArchive(out, CollectFolder(source, out), options);
    else WriteArchive(out, ReadManifest(source), options);  // which tells why it cannot be opened
}
