// The platform's virtual-key codes, which every key handler of the module compares against,
// and the translation from SDL's key codes to them.
#pragma once

#include <SDL_keycode.h>

#include "Events.h"

constexpr int VK_BACK = 8, VK_TAB = 9, VK_CLEAR = 12, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
              VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32,
              VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38,
              VK_RIGHT = 39, VK_DOWN = 40, VK_SNAPSHOT = 44, VK_INSERT = 45, VK_DELETE = 46,
              VK_LWIN = 91, VK_RWIN = 92, VK_APPS = 93,
              VK_NUMPAD0 = 96, VK_NUMPAD1 = 97, VK_NUMPAD2 = 98, VK_NUMPAD3 = 99, VK_NUMPAD4 = 100,
              VK_NUMPAD5 = 101, VK_NUMPAD6 = 102, VK_NUMPAD7 = 103, VK_NUMPAD8 = 104, VK_NUMPAD9 = 105,
              VK_MULTIPLY = 106, VK_ADD = 107, VK_SEPARATOR = 108, VK_SUBTRACT = 109, VK_DECIMAL = 110,
              VK_DIVIDE = 111, VK_F1 = 112, VK_F12 = 123, VK_F24 = 135, VK_NUMLOCK = 144,
              VK_SCROLL = 145, VK_OEM_1 = 186, VK_OEM_PLUS = 187, VK_OEM_COMMA = 188,
              VK_OEM_MINUS = 189, VK_OEM_PERIOD = 190, VK_OEM_2 = 191, VK_OEM_3 = 192,
              VK_OEM_4 = 219, VK_OEM_5 = 220, VK_OEM_6 = 221, VK_OEM_7 = 222, VK_OEM_102 = 226;
// Letters and digits are their upper-case ASCII codes: 'A' = 65 ... 'Z' = 90, '0' = 48 ... '9' = 57.

// The virtual-key code for an SDL key code, or 0 for a key the platform has no code for.
// Left and right modifier keys both give the plain code (VK_SHIFT, VK_CONTROL, VK_MENU), as
// key events do; the numeric keypad gives VK_NUMPAD0.. and VK_MULTIPLY.. whatever Num Lock
// says, and its Enter gives VK_RETURN.
int VirtualKeyFromSdl(SDL_Keycode key);

// Shift, Ctrl and Alt from SDL's modifier word (SDL_Keymod bits).
TShiftState ShiftStateFromSdl(unsigned sdlModifiers);
