#include "RESDATFILE.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "Cp1250.h"
#include "Sound.h"
#include "SystemServices.h"

namespace {

// The archive whose sound buffer an asynchronous sound is playing from, if any. Every
// request through an archive stops that sound first, so only the latest one can be it.
const RESDATFILE* g_asyncSource = nullptr;

// The Windows-1250 lower-casing of AnsiString::LowerCase, applied to raw bytes in place:
// the directory and every lookup would otherwise build two throwaway texts per name.
struct LowerTable {
    unsigned char map[256];
    LowerTable() {
        for (int b = 0; b < 256; ++b) map[b] = cp1250::Lower(static_cast<unsigned char>(b));
    }
};
const LowerTable& Lowering() {
    static const LowerTable table;
    return table;
}

std::int32_t ReadInt32(const std::uint8_t* p) {
    std::uint32_t u = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                      static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    return static_cast<std::int32_t>(u);
}

}  // namespace

RESDATFILE::RESDATFILE(const AnsiString& archivePath) : path(archivePath) {
    std::FILE* f = std::fopen(SystemServices::NativePath(path).c_str(), "rb");
    if (!f) return;
    file_.reset(f);
    // A folder opens for reading here but is no archive.
    struct stat st {};
    if (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        file_.reset();
        return;
    }
    fileSize_ = st.st_size;
    status = 0;
    ReadDirectory();
    soundBuffer.emplace();
}

RESDATFILE::~RESDATFILE() {
    // An asynchronous sound must not outlive the buffer it plays from.
    if (g_asyncSource == this) {
        Sound().Stop();
        g_asyncSource = nullptr;
    }
}

void RESDATFILE::ReadDirectory() {
    // Left uninitialised: only the bytes actually read are ever looked at.
    std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kDirectoryBlock]);
    std::uint8_t* const block = buffer.get();
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return;
    const std::size_t got = std::fread(block, 1, kDirectoryBlock, file_.get());
    if (got < 4) return;

    const std::int32_t count = ReadInt32(block);
    if (count <= 0) return;

    // Records are parsed into views of the block and sorted there; the entries are built
    // afterwards in their final order, so sorting moves no texts.
    struct Record {
        std::string_view name;
        std::int32_t offset, size;
        std::uint8_t type;
    };
    std::vector<Record> records;
    // Never trust the count for the reservation: a record takes at least 17 bytes.
    records.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), got / kRecordOverhead));

    // A count or records running past the bytes read end the directory at the last
    // complete record.
    const unsigned char* lower = Lowering().map;
    std::size_t cursor = 4;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t nameStart = cursor + 4;
        if (nameStart >= got) break;
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(block + nameStart, 0, got - nameStart));
        if (!zero) break;
        const std::size_t nameLength = static_cast<std::size_t>(zero - (block + nameStart));
        if (cursor + nameLength + kRecordOverhead > got) break;

        for (std::size_t k = 0; k < nameLength; ++k) block[nameStart + k] = lower[block[nameStart + k]];
        const std::uint8_t* fields = zero + 1;
        Record r{std::string_view(reinterpret_cast<const char*>(block + nameStart), nameLength), ReadInt32(fields),
                 ReadInt32(fields + 4), fields[8]};
        if (r.type == kEntryUnknown) r.type = TypeFromName(r.name);
        records.push_back(r);
        cursor += nameLength + kRecordOverhead;
    }

    // Byte order with bytes unsigned, a prefix first: the order AnsiString compares in.
    // Archives are usually written sorted already, which costs one pass.
    auto less = [](const Record& a, const Record& b) { return a.name < b.name; };
    if (!std::is_sorted(records.begin(), records.end(), less)) std::sort(records.begin(), records.end(), less);

    entries.reserve(records.size());
    for (const Record& r : records) entries.push_back(FILEENTRY{AnsiString(r.name), r.size, r.offset, r.type});
}

std::uint8_t RESDATFILE::TypeFromName(std::string_view n) {
    // The file-name part: after the last folder or drive separator.
    std::size_t fileStart = n.size();
    while (fileStart > 0 && n[fileStart - 1] != '\\' && n[fileStart - 1] != '/' && n[fileStart - 1] != ':') --fileStart;
    const std::string_view file = n.substr(fileStart);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || file.size() - dot > 5) return kEntryUnknown;
    char buffer[5];
    const std::size_t length = file.size() - dot;
    for (std::size_t k = 0; k < length; ++k) buffer[k] = static_cast<char>(Lowering().map[static_cast<unsigned char>(file[dot + k])]);
    const std::string_view ext(buffer, length);
    if (ext == ".jpg" || ext == ".jpeg") return kEntryJpeg;
    if (ext == ".txt") return kEntryText;
    if (ext == ".wav") return kEntryWave;
    if (ext == ".bmp") return kEntryBitmap;
    return kEntryUnknown;
}

int RESDATFILE::FindEntry(const AnsiString& name) const {
    std::string key(name.view());
    for (char& c : key) c = static_cast<char>(Lowering().map[static_cast<unsigned char>(c)]);
    const std::string_view wanted(key);
    std::size_t lo = 0, hi = entries.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const auto order = entries[mid].name.view() <=> wanted;
        if (order == 0) return static_cast<int>(mid);
        if (order > 0) hi = mid;
        else lo = mid + 1;
    }
    return -1;
}

bool RESDATFILE::ReadEntry(int index, std::vector<std::uint8_t>& out) const {
    out.clear();  // keeps the capacity: the sound buffer grows to the largest sound only
    if (!file_ || index < 0 || static_cast<std::size_t>(index) >= entries.size()) return false;
    const FILEENTRY& e = entries[static_cast<std::size_t>(index)];
    const std::int64_t wanted = e.size > 0 ? e.size : 0;
    if (wanted == 0) return true;
    if (e.offset < 0 || e.offset >= fileSize_) return false;

    // Sized by what the file can give, so a bogus size cannot make a huge allocation.
    const std::int64_t available = std::min(wanted, fileSize_ - e.offset);
    if (std::fseek(file_.get(), e.offset, SEEK_SET) != 0) return false;
    out.resize(static_cast<std::size_t>(available));
    const std::size_t got = std::fread(out.data(), 1, out.size(), file_.get());
    out.resize(got);
    return static_cast<std::int64_t>(got) == wanted;
}

bool RESDATFILE::LoadImageEntry(int index, TPicture& picture) {
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return false;
    std::vector<std::uint8_t> bytes;
    ReadEntry(index, bytes);  // a short entry decodes from what is there, or fails below
    TBitmap& bitmap = picture.NewBitmap();
    try {
        bitmap.LoadFromBmpMemory(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic&) {
        return false;
    }
    return true;
}

int RESDATFILE::LoadImage(const AnsiString& name, TPicture& picture, bool plainFile) {
    if (plainFile) {
        if (!Sys().FileExists(name)) return -1;
        TBitmap& bitmap = picture.NewBitmap();
        try {
            bitmap.LoadFromFile(name);
        } catch (const EInvalidGraphic&) {
            return 0;
        }
        return 1;
    }
    const int index = FindEntry(name);
    if (index < 0) return -1;
    return LoadImageEntry(index, picture) ? 1 : 0;
}

bool RESDATFILE::PlayWaveEntry(int index, unsigned flags) {
    if (!soundBuffer || index < 0 || static_cast<std::size_t>(index) >= entries.size()) return false;
    // Stop first: an asynchronous sound may still be playing from the buffer.
    Sound().Stop();
    g_asyncSource = nullptr;
    ReadEntry(index, *soundBuffer);
    const bool started = Sound().PlayMemory(soundBuffer->data(), soundBuffer->size(), flags | SND_MEMORY);
    if (started && (flags & SND_ASYNC)) g_asyncSource = this;
    return started;
}

bool RESDATFILE::PlayWave(const AnsiString& name, unsigned flags, bool plainFile) {
    if (plainFile) {
        const bool started = Sound().PlayFile(name, flags);
        // A sound that started has stopped the one playing from our buffer.
        if (started) g_asyncSource = nullptr;
        return started;
    }
    const int index = FindEntry(name);
    if (index < 0) return false;
    return PlayWaveEntry(index, flags);
}
