// Pictures from the archive: any bytes in an entry, decoded as the BMP the module asks for.
#include <cstdint>

#include "FuzzInput.h"
#include "Picture.h"
#include "RESDATFILE.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::InputFile file;
    static const bool ready = (fuzz::InstallQuietSystem(), true);
    (void)ready;
    // Only the entry's data is fuzzed; name, type and directory are valid, so the decoder is
    // reached.
    const auto bytes = fuzz::OneEntryArchive("std\\clock_0_00.bmp", data, size, kEntryBitmap);
    file.Write(bytes.data(), bytes.size());

    RESDATFILE archive(file.Path());
    TPicture picture;
    // Differs from the stored name in letter case alone, so a result of 0 or 1 also depends on the
    // lookup ignoring case.
    const int loaded = archive.LoadImage("STD\\Clock_0_00.bmp"_a, picture, false);
    fuzz::Check(loaded == 0 || loaded == 1, "the entry is there");
    if (loaded == 1) {
        const TBitmap& b = picture.Bitmap();
        fuzz::Check(b.Width() >= 0 && b.Height() >= 0, "no negative size");
        // Each side is widened before multiplying, since the product of two large int sizes could
        // overflow.
        fuzz::Check(b.Pixels().size() == static_cast<std::size_t>(b.Width()) * static_cast<std::size_t>(b.Height()),
                    "one pixel per point");
    } else {
        fuzz::Check(picture.Width() == 0 && picture.Height() == 0, "a failed picture is left empty");
    }
    return 0;
}
