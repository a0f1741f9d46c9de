// SDL key codes and modifiers to the platform's virtual-key codes and shift state.
#include <gtest/gtest.h>

#include "VirtualKeys.h"

TEST(VirtualKeys, SdlKeysGiveThePlatformCodes) {
    struct Case {
        SDL_Keycode sdl;
        int vk;
    };
    // Several SDL keys share one code: Return and keypad Enter both give 13. Letters give their
    // upper-case character, so SDLK_a becomes 'A'. Keys without a counterpart give 0.
    const Case cases[] = {
        {SDLK_TAB, 9},          {SDLK_RETURN, 13},       {SDLK_KP_ENTER, 13},   {SDLK_PAUSE, 19},
        {SDLK_ESCAPE, 27},      {SDLK_SPACE, 32},        {SDLK_LEFT, 37},       {SDLK_UP, 38},
        {SDLK_RIGHT, 39},       {SDLK_DOWN, 40},         {SDLK_g, 71},          {SDLK_n, 78},
        {SDLK_t, 84},           {SDLK_a, 'A'},           {SDLK_z, 'Z'},         {SDLK_0, '0'},
        {SDLK_9, '9'},          {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},   {SDLK_KP_MINUS, 109},
        {SDLK_KP_DIVIDE, 111},  {SDLK_KP_0, 96},         {SDLK_KP_9, 105},      {SDLK_BACKSPACE, 8},
        {SDLK_DELETE, 46},      {SDLK_HOME, 36},         {SDLK_END, 35},        {SDLK_F1, 112},
        {SDLK_F12, 123},        {SDLK_LSHIFT, 16},       {SDLK_RCTRL, 17},      {SDLK_LALT, 18},
        {SDLK_UNKNOWN, 0},      {SDLK_MUTE, 0},
    };
    // The SDL code is printed on failure to show which row of the table was wrong.
    for (const Case& c : cases) EXPECT_EQ(VirtualKeyFromSdl(c.sdl), c.vk) << "SDL key " << c.sdl;
}

TEST(VirtualKeys, ModifiersBecomeTheShiftState) {
    EXPECT_TRUE(ShiftStateFromSdl(KMOD_NONE).Empty());
    EXPECT_EQ(ShiftStateFromSdl(KMOD_LCTRL), TShiftState(ssCtrl));
    // The left and right keys of a modifier give the same flag, so right Ctrl with left Shift is
    // simply Ctrl and Shift.
    EXPECT_EQ(ShiftStateFromSdl(KMOD_RCTRL | KMOD_LSHIFT), ssCtrl | ssShift);
    EXPECT_EQ(ShiftStateFromSdl(KMOD_RALT | KMOD_NUM | KMOD_CAPS), TShiftState(ssAlt));  // lock keys are not shift
}
