/*
 * Stands in for a sound device and routes requests to the installed service. Both services here
 * play nothing, but a synchronous request still advances a virtual clock by the sound's length,
 * which WaveDurationMs works out from the image's chunks. With any other clock no time is passed.
 */
#include "Sound.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include "Clock.h"
#include "SystemServices.h"

namespace {
SilentSound g_silent;
SoundService* g_sound = &g_silent;

// Little-endian read. The top byte is widened to unsigned first, so the shift cannot reach a sign
// bit.
std::uint32_t U32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24; }
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

// A synchronous sound holds the caller for its length; on virtual time that length passes
// at once, so timing code sees the same clock it would see with a real device.
void PassSyncTime(unsigned flags, const void* data, std::size_t size) {
    if (flags & SND_ASYNC) return;
    auto* clock = dynamic_cast<VirtualClock*>(&CurrentClock());
    if (!clock) return;
    int ms = WaveDurationMs(data, size);
    // An image that is not a readable wave gives -1 and passes no time.
    if (ms > 0) clock->Advance(ms);
}

void PassSyncFileTime(const AnsiString& path, unsigned flags) {
    // Checked before opening the file, so it is read only when its length will be used.
    if ((flags & SND_ASYNC) || !dynamic_cast<VirtualClock*>(&CurrentClock())) return;
    std::ifstream in(SystemServices::NativePath(path), std::ios::binary);
    std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PassSyncTime(flags, image.data(), image.size());
}
}  // namespace

// Walks the chunks after the 12-byte header until "data". A "fmt " chunk must come first, because
// it supplies the byte rate.
int WaveDurationMs(const void* data, std::size_t size) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    if (!p || size < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0) return -1;
    std::uint32_t byteRate = 0;
    std::size_t pos = 12;
    while (pos + 8 <= size) {
        std::uint32_t len = U32(p + pos + 4);
        const std::uint8_t* body = p + pos + 8;
        std::size_t avail = size - pos - 8;
        if (std::memcmp(p + pos, "fmt ", 4) == 0 && avail >= 16) {
            byteRate = U32(body + 8);
            if (U16(body) != 1 || byteRate == 0) return -1;
        } else if (std::memcmp(p + pos, "data", 4) == 0) {
            if (byteRate == 0) return -1;
            // A cut-off image counts only the bytes present. At 88200 bytes per second, 44100
            // bytes give 500 ms; the 64-bit product keeps long sounds from overflowing.
            std::size_t bytes = len < avail ? len : avail;
            return static_cast<int>(bytes * 1000ull / byteRate);
        }
        if (len > avail) return -1;
        // Chunks are padded to an even length: one of 5 bytes moves the position by 8 + 5 + 1 =
        // 14.
        pos += 8 + len + (len & 1);
    }
    return -1;
}

bool RecordingSound::PlayMemory(const void* data, std::size_t size, unsigned flags) {
    Event e{Kind::Memory, flags, {}, {}};
    // Copies the bytes, so the event stays valid after the caller changes or frees its buffer.
    if (data && size) e.bytes.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    events.push_back(std::move(e));
    // The request is recorded either way, but a refused sound takes no time.
    if (accept) PassSyncTime(flags, data, size);
    return accept;
}

bool RecordingSound::PlayFile(const AnsiString& path, unsigned flags) {
    events.push_back(Event{Kind::File, flags, {}, path});
    if (accept) PassSyncFileTime(path, flags);
    return accept;
}

bool SilentSound::PlayMemory(const void* data, std::size_t size, unsigned flags) {
    PassSyncTime(flags, data, size);
    return true;
}

bool SilentSound::PlayFile(const AnsiString& path, unsigned flags) {
    PassSyncFileTime(path, flags);
    return true;
}

void RecordingSound::Stop() { events.push_back(Event{Kind::Stop, 0, {}, {}}); }

SoundService& Sound() { return *g_sound; }
// The service is not owned and must stay alive while it is installed.
void SetSoundService(SoundService* service) { g_sound = service ? service : &g_silent; }
