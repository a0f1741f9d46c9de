/*
 * Copies an archive entry or a plain file into memory and serves it as an input stream. The
 * constructor fills buffer, then points the stream's get area at it, so later reads and seeks
 * touch neither archive nor disk. The get area holds raw pointers into buffer, which therefore
 * must not be resized afterwards.
 */
#include "memistream.h"

#include <cstdio>
#include <memory>

#include "RESDATFILE.h"
#include "SystemServices.h"

namespace {
struct FileCloser {
    void operator()(std::FILE* f) const noexcept { std::fclose(f); }
};
}  // namespace

// The base starts with a null stream buffer because buf_ is constructed after it; the rdbuf call
// on each path attaches buf_ and clears the bad state.
memistream::memistream(RESDATFILE& archive, const AnsiString& name, bool plainFile) : std::istream(nullptr) {
    if (plainFile) {
        std::unique_ptr<std::FILE, FileCloser> f(std::fopen(SystemServices::NativePath(name).c_str(), "rb"));
        long length = -1;
        if (f && std::fseek(f.get(), 0, SEEK_END) == 0) length = std::ftell(f.get());
        // A failed open leaves length at -1, so the test stops before fseek could get a null file.
        if (length < 0 || length > INT32_MAX - 1 || std::fseek(f.get(), 0, SEEK_SET) != 0) {
            MakeMissing();
            return;
        }
        buffer.resize(static_cast<std::size_t>(length) + 1);
        const std::size_t got = std::fread(buffer.data(), 1, static_cast<std::size_t>(length), f.get());
        if (std::ferror(f.get())) {  // a folder, for one
            MakeMissing();
            return;
        }
        buffer[got] = '\0';
        size = static_cast<std::int32_t>(got);
    } else {
        const int index = archive.FindEntry(name);
        if (index < 0) {
            MakeMissing();
            return;
        }
        std::vector<std::uint8_t> bytes;
        archive.ReadEntry(index, bytes);  // data past the end of the file is simply not there
        buffer.assign(bytes.begin(), bytes.end());
        size = static_cast<std::int32_t>(buffer.size());
    }
    buf_.Set(buffer.data(), static_cast<std::size_t>(size));
    rdbuf(&buf_);
}

void memistream::MakeMissing() {
    buffer.assign(1, '\0');
    size = 1;
    buf_.Set(buffer.data(), 1);
    rdbuf(&buf_);
}

memistream::Buf::pos_type memistream::Buf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) {
    if (!(which & std::ios_base::in)) return pos_type(off_type(-1));
    off_type base = dir == std::ios_base::beg ? 0 : dir == std::ios_base::cur ? gptr() - eback() : egptr() - eback();
    off_type target = base + off;
    // The end itself is a valid target; anything beyond fails and leaves the position unchanged.
    if (target < 0 || target > egptr() - eback()) return pos_type(off_type(-1));
    setg(eback(), eback() + target, egptr());
    return pos_type(target);
}

memistream::Buf::pos_type memistream::Buf::seekpos(pos_type pos, std::ios_base::openmode which) {
    return seekoff(off_type(pos), std::ios_base::beg, which);
}
