#include "SdlAudio.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "SystemServices.h"

namespace {
constexpr int kWantedRate = 44100;
constexpr Uint16 kWantedSamples = 512;  // about 12 ms: low delay at start and end
constexpr Uint32 kStallMarginMs = 1000; // a device that stops taking data is given up on after this
std::uint32_t Le32(const std::uint8_t* p) {
    return p[0] | p[1] << 8 | p[2] << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
void PutLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// SDL allocates a chunk at the length its header states before reading it, so a few bytes
// of a hostile or cut-off wave could ask for gigabytes. Lengths that run past the end of the
// image are cut to what is there, in `copy` (a cut-off sound plays what it holds); the image
// itself is returned when nothing needed cutting.
const std::uint8_t* FitChunks(const std::uint8_t* p, std::size_t size, std::vector<std::uint8_t>& copy) {
    // SDL also takes a wave whose RIFF header is missing: chunks straight after "WAVE".
    std::size_t pos;
    if (size >= 12 && std::memcmp(p, "RIFF", 4) == 0 && std::memcmp(p + 8, "WAVE", 4) == 0) pos = 12;
    else if (size >= 4 && std::memcmp(p, "WAVE", 4) == 0) pos = 4;
    else return p;
    const std::uint8_t* image = p;
    auto cut = [&](std::size_t at, std::uint32_t length) {
        if (image == p) {
            copy.assign(p, p + size);
            image = copy.data();
        }
        PutLe32(copy.data() + at, length);
    };
    if (pos == 12 && Le32(p + 4) > size - 8) cut(4, static_cast<std::uint32_t>(size - 8));
    while (pos + 8 <= size) {
        const std::uint32_t length = Le32(image + pos + 4);
        const std::size_t avail = size - pos - 8;
        if (length > avail) {
            cut(pos + 4, static_cast<std::uint32_t>(avail));
            break;
        }
        pos += 8 + length + (length & 1);
    }
    return image;
}

}  // namespace

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudio::HasDevice() {
    if (tried_) return device_ != 0;
    tried_ = true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    subsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = kWantedSamples;
    // Whatever the device prefers; each sound is converted to it.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_ANY_CHANGE);
    if (device_ == 0 || spec_.freq <= 0 || spec_.channels == 0) {
        if (device_) SDL_CloseAudioDevice(device_);
        device_ = 0;
        return false;
    }
    return true;
}

void SdlAudio::Stop() {
    if (!device_) return;
    SDL_ClearQueuedAudio(device_);
    // Paused, the device thread stops asking for silence while nothing plays.
    SDL_PauseAudioDevice(device_, 1);
}

bool SdlAudio::PlayMemory(const void* data, std::size_t size, unsigned flags) {
    Stop();
    if (!data || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return false;
    // An asynchronous sound goes on after this returns, but SDL has decoded and queued it by
    // then, so the fitted copy need not outlive the call.
    std::vector<std::uint8_t> fitted;
    const std::uint8_t* image = FitChunks(static_cast<const std::uint8_t*>(data), size, fitted);
    return Play(SDL_RWFromConstMem(image, static_cast<int>(size)), flags);
}

bool SdlAudio::PlayFile(const AnsiString& path, unsigned flags) {
    Stop();
    if (path.IsEmpty()) return false;
    return Play(SDL_RWFromFile(SystemServices::NativePath(path).c_str(), "rb"), flags);
}

bool SdlAudio::Play(SDL_RWops* rw, unsigned flags) {
    if (!rw) return false;
    SDL_AudioSpec wave{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!HasDevice()) {
        SDL_RWclose(rw);
        return false;
    }
    if (!SDL_LoadWAV_RW(rw, 1, &wave, &buffer, &length)) return false;
    if (length == 0) {
        SDL_FreeWAV(buffer);
        return false;
    }
    SDL_AudioCVT cvt;
    int needed = SDL_BuildAudioCVT(&cvt, wave.format, wave.channels, wave.freq, spec_.format, spec_.channels, spec_.freq);
    if (needed < 0) {
        SDL_FreeWAV(buffer);
        return false;
    }
    std::vector<Uint8> converted;
    const Uint8* samples = buffer;
    Uint32 bytes = length;
    if (needed > 0) {
        converted.resize(static_cast<std::size_t>(length) * static_cast<std::size_t>(cvt.len_mult));
        std::memcpy(converted.data(), buffer, length);
        cvt.buf = converted.data();
        cvt.len = static_cast<int>(length);
        if (SDL_ConvertAudio(&cvt) != 0) {
            SDL_FreeWAV(buffer);
            return false;
        }
        samples = converted.data();
        bytes = static_cast<Uint32>(cvt.len_cvt);
    }
    bool queued = SDL_QueueAudio(device_, samples, bytes) == 0;
    SDL_FreeWAV(buffer);
    if (!queued) return false;
    SDL_PauseAudioDevice(device_, 0);
    if (!(flags & SND_ASYNC)) WaitUntilHeard(bytes);
    return true;
}

// Blocking is what a synchronous sound means: the caller goes on only once the patient has
// heard it. The queue drains at the device's pace; then the device's own buffer still plays.
void SdlAudio::WaitUntilHeard(Uint32 bytes) {
    const Uint32 frameBytes = SDL_AUDIO_BITSIZE(spec_.format) / 8 * spec_.channels;
    const Uint64 lengthMs = static_cast<Uint64>(bytes) * 1000 / (static_cast<Uint64>(frameBytes) * spec_.freq);
    const Uint64 bufferMs = static_cast<Uint64>(spec_.samples) * 1000 / spec_.freq + 1;
    const Uint64 start = SDL_GetTicks64();
    const Uint64 deadline = start + lengthMs + bufferMs + kStallMarginMs;
    while (SDL_GetQueuedAudioSize(device_) > 0) {
        Uint64 now = SDL_GetTicks64();
        if (now >= deadline) break;
        SDL_Delay(static_cast<Uint32>(std::min<Uint64>(5, deadline - now)));
    }
    if (SDL_GetQueuedAudioSize(device_) == 0) {
        // Two buffers: the one the device thread took last and the one the hardware holds.
        SDL_Delay(static_cast<Uint32>(2 * bufferMs));
    }
    Stop();
}

void InstallSdlAudio() {
    // Never destroyed: the service stays installed for the whole life of the process.
    static SdlAudio* audio = new SdlAudio;
    SetSoundService(audio);
}
