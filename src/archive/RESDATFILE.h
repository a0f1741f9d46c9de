// RESDATFILE: the module's read-only resource archive (material text, sounds, pictures).
//
// File layout, all integers 32-bit little-endian:
//   [N][N directory records][entry data ...]
//   record: [4 bytes, unused][name, zero-ended][offset][size][type, lowest byte used]
// The count and every record lie within the first kDirectoryBlock bytes. Names are
// Windows-1250 and are compared after lower-casing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "AnsiString.h"
#include "Picture.h"

// Type codes of directory records.
constexpr std::uint8_t kEntryText = 1;
constexpr std::uint8_t kEntryJpeg = 2;
constexpr std::uint8_t kEntryWave = 3;
constexpr std::uint8_t kEntryBitmap = 4;
constexpr std::uint8_t kEntryUnknown = 255;  // derived from the name when read

struct FILEENTRY {
    AnsiString name;          // lower-cased
    std::int32_t size = 0;
    std::int32_t offset = 0;  // absolute position in the file
    std::uint8_t type = kEntryUnknown;
};

class RESDATFILE {
public:
    // The directory is read from this many bytes at the start of the file, never more.
    static constexpr std::size_t kDirectoryBlock = 262144;
    // Fixed part of a directory record: unused word, name terminator, offset, size, type.
    static constexpr std::size_t kRecordOverhead = 17;

    explicit RESDATFILE(const AnsiString& path);
    ~RESDATFILE();
    RESDATFILE(const RESDATFILE&) = delete;
    RESDATFILE& operator=(const RESDATFILE&) = delete;

    // Index into `entries`, or -1.
    int FindEntry(const AnsiString& name) const;

    // Decodes the entry as a BMP into a fresh bitmap of `picture`; false when decoding failed
    // (the picture then holds an empty bitmap) or the index is not an entry.
    bool LoadImageEntry(int index, TPicture& picture);
    // 1 loaded, 0 decoding failed, -1 no such entry (with `plainFile`: no such file; the
    // name is then a file path and the picture format follows the file's content).
    int LoadImage(const AnsiString& name, TPicture& picture, bool plainFile);

    // Stops whatever plays, then plays the entry from `soundBuffer` with `flags` | SND_MEMORY.
    bool PlayWaveEntry(int index, unsigned flags);
    // A name that is not in the archive plays nothing and stops nothing.
    bool PlayWave(const AnsiString& name, unsigned flags, bool plainFile);

    // The entry's bytes, read afresh from the file. True when all `size` bytes were read
    // (a negative size counts as 0); false for an index that is not an entry or data that
    // runs past the end of the file, `out` then holding what could be read.
    bool ReadEntry(int index, std::vector<std::uint8_t>& out) const;

    // Type code for a name by its extension (.txt 1, .jpg/.jpeg 2, .wav 3, .bmp 4, else 255).
    static std::uint8_t TypeFromName(std::string_view name);
    static std::uint8_t TypeFromName(const AnsiString& name) { return TypeFromName(name.view()); }

    AnsiString path;
    std::vector<FILEENTRY> entries;  // sorted by name, bytes unsigned

private:
    struct FileCloser {
        void operator()(std::FILE* f) const noexcept { std::fclose(f); }
    };
    std::unique_ptr<std::FILE, FileCloser> file_;

public:
    int status = -1;  // 0 open, -1 the file could not be opened
    // Holds the sound being played; present only when the file is open.
    std::optional<std::vector<std::uint8_t>> soundBuffer;

private:
    void ReadDirectory();
    std::int64_t fileSize_ = 0;
};
