// The archive reader on any file: the directory, lookups, entry bytes and the text stream
// over every entry, and each entry decoded as a picture and played as a sound the way the
// module asks for them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "Clock.h"
#include "Cp1250.h"
#include "FuzzInput.h"
#include "Picture.h"
#include "RESDATFILE.h"
#include "Sound.h"
#include "memistream.h"

namespace {

// Entries looked at in depth per input; the directory itself is always read whole.
constexpr std::size_t kDeepEntries = 16;

struct Setup {
    fuzz::InputFile file;
    VirtualClock clock;  // synchronous sounds take their length here, at once
    Setup() {
        fuzz::InstallQuietSystem();
        SetClock(&clock);
    }
};

// Capitals of a lower-cased name (the reverse of the code page's lower-casing), so the
// lookup has something to lower-case.
AnsiString Capitals(const AnsiString& name) {
    static const auto upper = [] {
        std::array<unsigned char, 256> map{};
        for (int b = 0; b < 256; ++b) map[b] = static_cast<unsigned char>(b);
        for (int b = 0; b < 256; ++b) {
            const unsigned char low = cp1250::Lower(static_cast<unsigned char>(b));
            if (low != b) map[low] = static_cast<unsigned char>(b);
        }
        return map;
    }();
    std::string s(name.view());
    for (char& c : s) c = static_cast<char>(upper[static_cast<unsigned char>(c)]);
    return AnsiString(s);
}

// The stream over a name holds the bytes of the entry the lookup finds (with duplicate
// names, not necessarily the entry the name came from).
void ReadStream(RESDATFILE& archive, const AnsiString& name) {
    std::vector<std::uint8_t> bytes;
    archive.ReadEntry(archive.FindEntry(name), bytes);
    const std::size_t expected = bytes.size();
    memistream stream(archive, name, false);
    fuzz::Check(stream.size >= 0 && static_cast<std::size_t>(stream.size) == stream.buffer.size(), "stream size");
    std::size_t total = 0;
    std::string line;
    while (std::getline(stream, line)) total += line.size() + 1;
    fuzz::Check(total <= expected + 1, "stream read past its bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    setup.file.Write(data, size);
    RESDATFILE archive(setup.file.Path());
    fuzz::Check(archive.status == 0, "a regular file opens");
    fuzz::Check(archive.soundBuffer.has_value(), "an open archive has a sound buffer");

    const auto& entries = archive.entries;
    fuzz::Check(entries.size() <= size / RESDATFILE::kRecordOverhead, "more entries than records fit");
    for (std::size_t i = 1; i < entries.size(); ++i)
        fuzz::Check(!(entries[i].name < entries[i - 1].name), "directory sorted");

    RecordingSound sound;
    SetSoundService(&sound);
    for (std::size_t i = 0; i < entries.size() && i < kDeepEntries; ++i) {
        const FILEENTRY& e = entries[i];
        fuzz::Check(e.name.LowerCase() == e.name, "names lower-cased");
        const int found = archive.FindEntry(Capitals(e.name));
        fuzz::Check(found >= 0 && entries[static_cast<std::size_t>(found)].name == e.name, "every entry is found");

        std::vector<std::uint8_t> bytes;
        const bool whole = archive.ReadEntry(static_cast<int>(i), bytes);
        fuzz::Check(bytes.size() <= size, "entry larger than the file");
        if (whole) fuzz::Check(bytes.size() == static_cast<std::size_t>(std::max(e.size, 0)), "whole entry has its size");
        ReadStream(archive, e.name);

        TPicture picture;
        const bool decoded = archive.LoadImageEntry(static_cast<int>(i), picture);
        if (!decoded) fuzz::Check(picture.Width() == 0 && picture.Height() == 0, "a failed picture is left empty");

        sound.events.clear();
        archive.PlayWaveEntry(static_cast<int>(i), SND_SYNC);
        fuzz::Check(!sound.events.empty() && sound.events.front().kind == RecordingSound::Kind::Stop, "stop before play");
    }
    SetSoundService(nullptr);

    // A name not in the directory: the one-zero-byte stream.
    const AnsiString absent = "\x01missing"_a;
    if (archive.FindEntry(absent) >= 0) return 0;
    memistream missing(archive, absent, false);
    fuzz::Check(missing.size == 1 && missing.get() == 0 && missing.get() == std::char_traits<char>::eof(),
                "a missing entry streams one zero byte");
    return 0;
}
