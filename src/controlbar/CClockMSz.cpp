#include "CClockMSz.h"

CClock::CClock(TComponent* owner, RESDATFILE* archiveReader) : TPanel(owner), archive(archiveReader) {}
CClock::~CClock() = default;
void CClock::SetSize(int) {}
void CClock::SetFraction(float) {}
int CClock::TileCode(int, int) { return 0; }
AnsiString CClock::TileName(int, int) { return {}; }
const ClockTileRect& CClock::TileRect(int) {
    static const ClockTileRect r{0, 0, 1, 1};
    return r;
}
