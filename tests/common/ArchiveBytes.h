// Builds archive files byte by byte, well-formed or not, for the tests of every part that reads one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "AnsiString.h"

using Bytes = std::vector<std::uint8_t>;

inline void PutInt32(Bytes& b, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

inline void PutText(Bytes& b, std::string_view s) { b.insert(b.end(), s.begin(), s.end()); }

// One directory record; the name is Windows-1250 bytes.
inline void PutRecord(Bytes& b, std::string_view name, std::int32_t offset, std::int32_t size, std::uint32_t type) {
    PutInt32(b, 0x5A5A5A5A);  // the unused word: any value must do
    PutText(b, name);
    b.push_back(0);
    PutInt32(b, offset);
    PutInt32(b, size);
    PutInt32(b, static_cast<std::int32_t>(type));
}

struct TestEntry {
    AnsiString name;
    Bytes data;
    std::uint32_t type = 255;
};

inline Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }

// A PCM WAVE image: mono, 8-bit, 8000 samples a second, every sample `fill`.
inline Bytes SmallWave(std::uint8_t fill, std::size_t samples) {
    Bytes b;
    PutText(b, "RIFF");
    PutInt32(b, static_cast<std::int32_t>(36 + samples));
    PutText(b, "WAVEfmt ");
    PutInt32(b, 16);
    b.push_back(1), b.push_back(0);  // PCM
    b.push_back(1), b.push_back(0);  // mono
    PutInt32(b, 8000);
    PutInt32(b, 8000);
    b.push_back(1), b.push_back(0);  // block align
    b.push_back(8), b.push_back(0);  // bits
    PutText(b, "data");
    PutInt32(b, static_cast<std::int32_t>(samples));
    b.insert(b.end(), samples, fill);
    return b;
}

// A well-formed archive: count, records in the given order, then the data.
inline Bytes BuildArchive(const std::vector<TestEntry>& entries) {
    std::size_t dirSize = 4;
    for (const auto& e : entries) dirSize += static_cast<std::size_t>(e.name.Length()) + 17;
    Bytes b;
    PutInt32(b, static_cast<std::int32_t>(entries.size()));
    std::size_t offset = dirSize;
    for (const auto& e : entries) {
        PutRecord(b, e.name.view(), static_cast<std::int32_t>(offset), static_cast<std::int32_t>(e.data.size()), e.type);
        offset += e.data.size();
    }
    for (const auto& e : entries) b.insert(b.end(), e.data.begin(), e.data.end());
    return b;
}

inline void WriteBytes(const std::filesystem::path& path, const Bytes& b) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// Writes a well-formed archive file with the given entries.
inline void WriteArchive(const std::filesystem::path& path, const std::vector<TestEntry>& entries) {
    WriteBytes(path, BuildArchive(entries));
}

inline Bytes ReadBytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// A 24-bit BMP of width x height; pixel (x, y) from the top gets colour(x, y) as 0xRRGGBB.
template <class Colour>
Bytes MakeBmp(int width, int height, Colour colour) {
    const int rowBytes = (width * 3 + 3) / 4 * 4;
    const int imageSize = rowBytes * height;
    Bytes b;
    PutText(b, "BM");
    PutInt32(b, 54 + imageSize);
    PutInt32(b, 0);
    PutInt32(b, 54);
    PutInt32(b, 40);
    PutInt32(b, width);
    PutInt32(b, height);
    b.push_back(1), b.push_back(0);   // planes
    b.push_back(24), b.push_back(0);  // bits per pixel
    PutInt32(b, 0);
    PutInt32(b, imageSize);
    PutInt32(b, 2835);
    PutInt32(b, 2835);
    PutInt32(b, 0);
    PutInt32(b, 0);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = colour(x, y);
            b.push_back(static_cast<std::uint8_t>(c));
            b.push_back(static_cast<std::uint8_t>(c >> 8));
            b.push_back(static_cast<std::uint8_t>(c >> 16));
        }
        for (int p = width * 3; p < rowBytes; ++p) b.push_back(0);
    }
    return b;
}
