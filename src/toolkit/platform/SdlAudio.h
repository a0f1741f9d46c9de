// Real sound: RIFF WAVE images played through SDL2 audio.
//
// The device is opened on the first sound, with a small buffer so that a sound starts and
// ends close to when the call says. A synchronous sound returns once it has been heard, an
// asynchronous one returns at once, Stop silences at once and a new sound stops the playing
// one. Without an audio device every sound is silent: calls answer false ("not played"),
// never throw and never wait for a device that is not there.
//
// All calls come from the loop's thread; SDL's own audio thread only reads the queue.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

#include "Sound.h"

class SdlAudio final : public SoundService {
public:
    SdlAudio() = default;
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool PlayMemory(const void* data, std::size_t size, unsigned flags) override;
    bool PlayFile(const AnsiString& path, unsigned flags) override;
    void Stop() override;

    // Opens the device if that has not been tried yet; false when there is none.
    bool HasDevice();

private:
    bool Play(SDL_RWops* rw, unsigned flags);
    void WaitUntilHeard(std::uint32_t bytes);

    bool tried_ = false;      // the device is opened once; a failure is not retried
    bool subsystem_ = false;  // we hold a reference on SDL's audio subsystem
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};

// Makes a process-wide SdlAudio the installed sound service (the reference host calls this;
// tests keep the recording one).
void InstallSdlAudio();
