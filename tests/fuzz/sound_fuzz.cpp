// Sounds from the archive: any bytes in an entry, played the two ways the module plays them
// (synchronously, which on virtual time takes the sound's length from its header, and
// asynchronously), first through the silent service and then through SDL audio on its dummy
// driver, which decodes and converts the wave for the device.
#include <cstdint>
#include <cstdlib>

#include "Clock.h"
#include "FuzzInput.h"
#include "RESDATFILE.h"
#include "SdlAudio.h"
#include "Sound.h"

namespace {
struct Setup {
    fuzz::InputFile file;
    VirtualClock clock;
    SdlAudio audio;
    Setup() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        fuzz::InstallQuietSystem();
        SetClock(&clock);
        if (!audio.HasDevice()) fuzz::Fail("no dummy audio device");
    }
};
const AnsiString& Name() {
    static const AnsiString name = "proszę poprawić.wav"_a;
    return name;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Setup setup;
    const int ms = WaveDurationMs(data, size);
    fuzz::Check(ms >= -1, "a length or -1");

    const auto bytes = fuzz::OneEntryArchive(Name().view(), data, size, kEntryWave);
    setup.file.Write(bytes.data(), bytes.size());
    RESDATFILE archive(setup.file.Path());

    SetSoundService(nullptr);  // silent: a synchronous sound moves the virtual clock
    const auto before = setup.clock.Milliseconds();
    fuzz::Check(archive.PlayWave("PROSZĘ POPRAWIĆ.WAV"_a, SND_SYNC, false), "the silent service plays anything");
    fuzz::Check(setup.clock.Milliseconds() - before == (ms > 0 ? ms : 0), "a synchronous sound takes its length");

    // Asynchronous only: a synchronous sound on a device waits the sound's real length.
    SetSoundService(&setup.audio);
    archive.PlayWave("proszę poprawić.wav"_a, SND_ASYNC, false);
    setup.audio.Stop();
    SetSoundService(nullptr);
    return 0;
}
