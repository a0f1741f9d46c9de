// Sound: the recording service on virtual time, and the SDL service with and without a device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "Clock.h"
#include "SdlAudio.h"
#include "Sound.h"

namespace {

// A PCM RIFF WAVE image of `ms` milliseconds of a quiet square wave.
std::vector<std::uint8_t> Wave(int ms, int rate = 8000, int channels = 1) {
    // The product is taken before the division, so short lengths keep their frames and any
    // fraction is dropped: 20 ms at 11025 Hz gives 220500 / 1000 = 220 frames. The sum is done in
    // 32 unsigned bits; the longest wave here, 60000 ms at 8000 Hz, reaches 480,000,000 and fits.
    const std::uint32_t frames = static_cast<std::uint32_t>(rate) * ms / 1000;
    const std::uint32_t dataBytes = frames * channels * 2;
    // The 44 bytes are 12 of RIFF header, 24 of format chunk and 8 of data chunk header. The
    // helpers below write through `at` without a bounds check, so the fields and samples written
    // must add up to exactly this size.
    std::vector<std::uint8_t> w(44 + dataBytes);
    std::size_t at = 0;
    // Writes the low byte first, because RIFF numbers are little-endian on whatever machine the
    // test runs.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) w[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w[at++] = static_cast<std::uint8_t>(t[i]); };
    // The RIFF size leaves out the tag and the size field themselves, hence 36 and not 44.
    tag("RIFF"); put(36 + dataBytes, 4); tag("WAVE");
    // In order: chunk size 16, format 1 for PCM, channels, rate, bytes per second, bytes per
    // frame, bits per sample. For 8000 Hz mono the derived two are 16000 and 2.
    tag("fmt "); put(16, 4); put(1, 2); put(channels, 2); put(rate, 4); put(rate * channels * 2, 4); put(channels * 2, 2); put(16, 2);
    tag("data"); put(dataBytes, 4);
    // The sign flips after every 20 samples, starting negative. Channels are interleaved, so in
    // stereo that is 10 frames. The cast turns -2000 into 63536, whose two bytes are the 16-bit
    // two's complement form.
    for (std::uint32_t i = 0; i < frames * channels; ++i) put((i / 20) % 2 ? 2000 : static_cast<std::uint16_t>(-2000), 2);
    return w;
}

// Puts a virtual clock in place of the real one, so the time a sound takes can be read off the
// clock without waiting for it.
class VirtualTime : public ::testing::Test {
protected:
    void SetUp() override { SetClock(&clock); }
    void TearDown() override {
        // The clock is a member of the fixture, so it must be uninstalled before the fixture is
        // destroyed, or the global would point at a dead object.
        SetClock(nullptr);
        // Stays empty unless a test wrote a file, and then there is nothing to remove.
        if (!file.empty()) std::filesystem::remove(file);
    }
    VirtualClock clock;
    RecordingSound sound;
    std::string file;
};

TEST_F(VirtualTime, ASynchronousSoundTakesItsLength) {
    auto wave = Wave(750);
    // Checks the generated image first: 6000 frames at 8000 Hz are 750 ms. If this failed, the
    // clock readings below would mean nothing.
    ASSERT_EQ(WaveDurationMs(wave.data(), wave.size()), 750);
    EXPECT_TRUE(sound.PlayMemory(wave.data(), wave.size(), SND_SYNC | SND_MEMORY));
    EXPECT_EQ(clock.Milliseconds(), 750);

    // Asynchronous sounds, refused sounds and damaged images take no time.
    sound.PlayMemory(wave.data(), wave.size(), SND_ASYNC | SND_MEMORY);
    sound.accept = false;
    // Without SND_ASYNC the request is synchronous, so an accepted one would have moved the clock
    // to 1500.
    EXPECT_FALSE(sound.PlayMemory(wave.data(), wave.size(), SND_MEMORY));
    sound.accept = true;
    // Twenty bytes end right after the size of the format chunk, so neither the rate nor the data
    // length can be read.
    std::vector<std::uint8_t> damaged(wave.begin(), wave.begin() + 20);
    sound.PlayMemory(damaged.data(), damaged.size(), SND_MEMORY);
    sound.PlayMemory(nullptr, 0, SND_MEMORY);
    EXPECT_EQ(clock.Milliseconds(), 750);
    EXPECT_EQ(sound.events.size(), 5u);  // every request is still recorded
}

TEST_F(VirtualTime, ASynchronousFileTakesItsLength) {
    // The process id keeps test runs going on side by side from writing to the same file.
    file = (std::filesystem::temp_directory_path() / ("sound_test_" + std::to_string(::getpid()) + ".wav")).string();
    auto wave = Wave(400);
    // The stream is a temporary that closes at the end of this statement, so the whole file is on
    // disk before it is played.
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(wave.data()), static_cast<std::streamsize>(wave.size()));
    sound.PlayFile(AnsiString(file), SND_FILENAME | SND_ASYNC);
    EXPECT_EQ(clock.Milliseconds(), 0);
    sound.PlayFile(AnsiString(file), SND_FILENAME);
    EXPECT_EQ(clock.Milliseconds(), 400);
    sound.PlayFile("/nonexistent/sound.wav", SND_FILENAME);
    EXPECT_EQ(clock.Milliseconds(), 400);
}

// SDL reads the driver name when its audio subsystem starts; each SdlAudio starts and stops it.
class SdlAudioDriver : public ::testing::Test {
protected:
    // Has to run before the SdlAudio is constructed; a device already opened would not follow the
    // change.
    void Use(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
    void TearDown() override {
        // An unset variable is unset again, not left as an empty string. The SdlAudio of a test is
        // local to its body and is gone by now.
        if (old) setenv("SDL_AUDIODRIVER", old->c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    // Read while the fixture is constructed, before Use can overwrite it, and copied because
    // setenv may invalidate the pointer getenv returned.
    std::optional<std::string> old = std::getenv("SDL_AUDIODRIVER") ? std::optional<std::string>(std::getenv("SDL_AUDIODRIVER")) : std::nullopt;
};

TEST_F(SdlAudioDriver, PlaysStopsAndRefusesOnTheDummyDevice) {
    Use("dummy");
    SdlAudio audio;
    ASSERT_TRUE(audio.HasDevice());
    // A rate and channel count different from the long wave's, so the replacing sound also changes
    // the format.
    auto shortWave = Wave(20, 11025, 2);
    auto longWave = Wave(5000);
    EXPECT_TRUE(audio.PlayMemory(longWave.data(), longWave.size(), SND_ASYNC | SND_MEMORY));
    audio.Stop();  // a five-second sound stopped at once
    EXPECT_TRUE(audio.PlayMemory(longWave.data(), longWave.size(), SND_ASYNC | SND_MEMORY));
    // A new sound replaces the playing one: this short one ends long before the long one would.
    EXPECT_TRUE(audio.PlayMemory(shortWave.data(), shortWave.size(), SND_SYNC | SND_MEMORY));

    // Thirty bytes break off ten bytes into the sixteen of the format fields, and no data chunk
    // follows.
    std::vector<std::uint8_t> damaged(shortWave.begin(), shortWave.begin() + 30);
    EXPECT_FALSE(audio.PlayMemory(damaged.data(), damaged.size(), SND_MEMORY));
    EXPECT_FALSE(audio.PlayMemory(nullptr, 0, SND_MEMORY));
    EXPECT_FALSE(audio.PlayFile("/nonexistent/sound.wav", SND_FILENAME));
    EXPECT_FALSE(audio.PlayFile("", SND_FILENAME));
    // Stopping with nothing playing, even twice in a row, must do no harm.
    audio.Stop();
    audio.Stop();
}

TEST_F(SdlAudioDriver, WithoutADeviceEverySoundIsSilent) {
    Use("no-such-driver");
    SdlAudio audio;
    EXPECT_FALSE(audio.HasDevice());
    auto wave = Wave(60000);  // a minute: waiting for it would show as a hang
    // The refusal has to come back at once even for a synchronous request.
    EXPECT_FALSE(audio.PlayMemory(wave.data(), wave.size(), SND_SYNC | SND_MEMORY));
    EXPECT_FALSE(audio.PlayMemory(wave.data(), wave.size(), SND_ASYNC | SND_MEMORY));
    EXPECT_FALSE(audio.PlayFile("/nonexistent/sound.wav", SND_FILENAME));
    audio.Stop();
}

TEST_F(SdlAudioDriver, InstallingMakesItTheSoundService) {
    Use("no-such-driver");
    InstallSdlAudio();
    // The cast to a pointer gives null for any other type, so this tests which concrete service is
    // installed.
    EXPECT_NE(dynamic_cast<SdlAudio*>(&Sound()), nullptr);
    // Null brings back the silent service, so the SDL one does not stay installed for the tests
    // that follow.
    SetSoundService(nullptr);
    EXPECT_NE(dynamic_cast<SilentSound*>(&Sound()), nullptr);
}

}  // namespace
