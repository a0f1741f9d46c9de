#include "RESDATFILE.h"

#include <algorithm>
#include <cstring>
#include <sys/stat.h>

#include "Sound.h"
#include "SystemServices.h"

namespace {

// The archive whose sound buffer an asynchronous sound is playing from, if any. Every
// request through an archive stops that sound first, so only the latest one can be it.
const RESDATFILE* g_asyncSource = nullptr;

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
    std::vector<std::uint8_t> block(kDirectoryBlock);
    if (std::fseek(file_.get(), 0, SEEK_SET) != 0) return;
    const std::size_t got = std::fread(block.data(), 1, block.size(), file_.get());
    if (got < 4) return;

    const std::int32_t count = ReadInt32(block.data());
    if (count <= 0) return;
    // Never trust the count for the reservation: a record takes at least 17 bytes.
    entries.reserve(std::min<std::size_t>(static_cast<std::size_t>(count), got / kRecordOverhead));

    // A count or records running past the bytes read end the directory at the last
    // complete record.
    std::size_t cursor = 4;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::size_t nameStart = cursor + 4;
        if (nameStart >= got) break;
        const auto* zero = static_cast<const std::uint8_t*>(std::memchr(block.data() + nameStart, 0, got - nameStart));
        if (!zero) break;
        const std::size_t nameLength = static_cast<std::size_t>(zero - (block.data() + nameStart));
        if (cursor + nameLength + kRecordOverhead > got) break;

        const std::uint8_t* fields = zero + 1;
        FILEENTRY e;
        e.name = AnsiString(reinterpret_cast<const char*>(block.data() + nameStart), nameLength).LowerCase();
        e.offset = ReadInt32(fields);
        e.size = ReadInt32(fields + 4);
        e.type = fields[8];
        if (e.type == kEntryUnknown) e.type = TypeFromName(e.name);
        entries.push_back(std::move(e));
        cursor += nameLength + kRecordOverhead;
    }

    std::sort(entries.begin(), entries.end(), [](const FILEENTRY& a, const FILEENTRY& b) { return a.name < b.name; });
}

std::uint8_t RESDATFILE::TypeFromName(const AnsiString& name) {
    std::string_view n = name.view();
    const std::size_t folderEnd = n.find_last_of("\\/:");
    std::string_view file = folderEnd == std::string_view::npos ? n : n.substr(folderEnd + 1);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos) return kEntryUnknown;
    AnsiString ext = AnsiString(file.substr(dot)).LowerCase();
    if (ext == ".jpg" || ext == ".jpeg") return kEntryJpeg;
    if (ext == ".txt") return kEntryText;
    if (ext == ".wav") return kEntryWave;
    if (ext == ".bmp") return kEntryBitmap;
    return kEntryUnknown;
}

int RESDATFILE::FindEntry(const AnsiString& name) const {
    const AnsiString key = name.LowerCase();
    std::size_t lo = 0, hi = entries.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const auto order = entries[mid].name <=> key;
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
