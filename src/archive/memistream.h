// memistream: a text stream over a private copy of one archive entry (or of a plain file).
//
// A missing entry or file gives a stream of one zero byte, so the reader always gets a
// valid stream and never has to tell "absent" from "empty" up front.
#pragma once

#include <cstdint>
#include <istream>
#include <streambuf>
#include <vector>

#include "AnsiString.h"

class RESDATFILE;

class memistream : public std::istream {
public:
    // With `plainFile` the name is a file path and the archive's directory is not used.
    memistream(RESDATFILE& archive, const AnsiString& name, bool plainFile);
    memistream(const memistream&) = delete;
    memistream& operator=(const memistream&) = delete;

    std::vector<char> buffer;  // the copy; a plain file's carries one zero byte after the data
    std::int32_t size = 0;     // readable bytes

private:
    // Reads buffer[0, size) and can seek within it.
    class Buf : public std::streambuf {
    public:
        void Set(char* data, std::size_t length) { setg(data, data, data + length); }

    protected:
        pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
        pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;
    };
    Buf buf_;

    void MakeMissing();
};
