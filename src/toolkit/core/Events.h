// Event vocabulary shared by the controls, the application and the backends: shift state,
// mouse buttons and the handler types that controls publish.
#pragma once

#include <functional>

#include "ToolkitFwd.h"

// Keys and mouse buttons held down while an event happened.
enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,  // the mouse-down of a double click
};

// A set of TShiftFlag. `Shift == ssCtrl` asks "Ctrl and nothing else".
class TShiftState {
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(TShiftFlag flag) : bits_(flag) {}
    static constexpr TShiftState FromBits(unsigned bits) { TShiftState s; s.bits_ = bits; return s; }

    constexpr bool Contains(TShiftFlag flag) const { return (bits_ & flag) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr unsigned Bits() const { return bits_; }
    // The keyboard part only (Shift, Alt, Ctrl), without the mouse buttons.
    constexpr TShiftState Keys() const { return FromBits(bits_ & (ssShift | ssAlt | ssCtrl)); }

    constexpr TShiftState& operator|=(TShiftState other) { bits_ |= other.bits_; return *this; }
    friend constexpr TShiftState operator|(TShiftState a, TShiftState b) { return a |= b; }
    friend constexpr bool operator==(TShiftState a, TShiftState b) { return a.bits_ == b.bits_; }

private:
    unsigned bits_ = 0;
};
constexpr TShiftState operator|(TShiftFlag a, TShiftFlag b) { return TShiftState(a) | TShiftState(b); }

enum TMouseButton { mbLeft, mbRight, mbMiddle };

using TNotifyEvent = std::function<void(TObject* Sender)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;
// Key is a virtual-key code (VirtualKeys.h); a handler sets it to 0 to swallow the key.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift)>;
// Key is a typed Windows-1250 character; a handler sets it to 0 to swallow it.
using TKeyPressEvent = std::function<void(TObject* Sender, char& Key)>;

// What a modal showing ended with; also what message boxes answer.
using TModalResult = int;
constexpr TModalResult mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
                       mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10;

// Setters of check boxes and radio buttons run the click handler unless told not to, so code
// that restores settings can set a state without setting off the rules hung on the click.
enum class AllowCallback { No, Yes };
