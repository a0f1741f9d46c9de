// Playing RIFF WAVE sounds, the one service behind every beep and spoken message.
//
// Flags follow the platform's sound call: 0 plays and returns when the sound has ended;
// SND_ASYNC returns at once and the sound goes on; SND_MEMORY says the data is a whole
// RIFF WAVE image in memory. Starting a sound stops the one playing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "AnsiString.h"

constexpr unsigned SND_SYNC = 0x0000;
constexpr unsigned SND_ASYNC = 0x0001;
constexpr unsigned SND_NODEFAULT = 0x0002;
constexpr unsigned SND_MEMORY = 0x0004;
constexpr unsigned SND_FILENAME = 0x00020000;

class SoundService {
public:
    virtual ~SoundService() = default;
    // `data` must stay unchanged while an asynchronous sound plays from it.
    virtual bool PlayMemory(const void* data, std::size_t size, unsigned flags) = 0;
    virtual bool PlayFile(const AnsiString& path, unsigned flags) = 0;
    virtual void Stop() = 0;
};

// Length in milliseconds of a RIFF WAVE image (PCM), or -1 when it is not one.
int WaveDurationMs(const void* data, std::size_t size);

// Plays nothing and remembers every request, in order. Tests read `events`.
class RecordingSound : public SoundService {
public:
    enum class Kind { Memory, File, Stop };
    struct Event {
        Kind kind;
        unsigned flags = 0;
        std::vector<std::uint8_t> bytes;  // the image as it was handed over
        AnsiString path;
    };
    std::vector<Event> events;
    // What a request answers; false plays the part of a device that refused the sound.
    bool accept = true;

    bool PlayMemory(const void* data, std::size_t size, unsigned flags) override;
    bool PlayFile(const AnsiString& path, unsigned flags) override;
    void Stop() override;
};

// Plays nothing and keeps nothing: the default until a real device is installed, so a long
// run without audio does not collect every sound it was asked for. Synchronous sounds still
// take their length on a virtual clock.
class SilentSound : public SoundService {
public:
    bool PlayMemory(const void* data, std::size_t size, unsigned flags) override;
    bool PlayFile(const AnsiString& path, unsigned flags) override;
    void Stop() override {}
};

// The installed service (silent until a real device is installed);
// null puts the default back. The caller keeps ownership.
SoundService& Sound();
void SetSoundService(SoundService* service);
