#include "platform/x11/virtual_keys.h"

#include <X11/keysym.h>
#include <gtest/gtest.h>

namespace vorn::x11 {
namespace {

struct KeysymCase {
    unsigned long keysym;
    bool numLockOn;
    int expected;
};

// Both NumLock states for every key that does not depend on it, the one given for the others.
const KeysymCase kKeysymCases[] = {
    {XK_a, false, 65},
    {XK_A, true, 65},
    {XK_z, false, 90},
    {XK_Z, false, 90},
    {XK_0, false, 48},
    {XK_9, true, 57},
    {XK_KP_0, true, 96},
    {XK_KP_Insert, true, 96},
    {XK_KP_Insert, false, 45},
    {XK_KP_End, false, 35},
    {XK_KP_Down, false, 40},
    {XK_KP_Next, false, 34},
    {XK_KP_Left, false, 37},
    {XK_KP_Begin, false, 12},
    {XK_KP_5, false, 12},
    {XK_KP_Begin, true, 101},
    {XK_KP_5, true, 101},
    {XK_KP_Right, false, 39},
    {XK_KP_Home, false, 36},
    {XK_KP_7, true, 103},
    {XK_KP_Up, false, 38},
    {XK_KP_Prior, false, 33},
    {XK_KP_9, true, 105},
    {XK_KP_Delete, false, 46},
    {XK_KP_Delete, true, 110},
    {XK_KP_Decimal, true, 110},
    {XK_KP_Multiply, false, 106},
    {XK_KP_Add, true, 107},
    {XK_KP_Separator, true, 108},
    {XK_KP_Subtract, false, 109},
    {XK_KP_Divide, true, 111},
    {XK_KP_Enter, false, 13},
    {XK_F1, false, 112},
    {XK_F11, true, 122},
    {XK_F12, false, 123},
    {XK_Return, false, 13},
    {XK_BackSpace, false, 8},
    {XK_Tab, false, 9},
    {XK_ISO_Left_Tab, true, 9},
    {XK_Escape, false, 27},
    {XK_Control_L, false, 162},
    {XK_Control_R, true, 163},
    {XK_Shift_L, false, 160},
    {XK_Shift_R, false, 161},
    {XK_Alt_L, false, 164},
    {XK_Alt_R, false, 165},
    {XK_space, true, 32},
    {XK_Page_Up, false, 33},
    {XK_Page_Down, false, 34},
    {XK_End, true, 35},
    {XK_Home, true, 36},
    {XK_Left, false, 37},
    {XK_Up, false, 38},
    {XK_Right, false, 39},
    {XK_Down, true, 40},
    {XK_Print, false, 44},
    {XK_Insert, true, 45},
    {XK_Delete, true, 46},
    {XK_Caps_Lock, false, 20},
    {XK_semicolon, false, 186},
    {XK_colon, false, 186},
    {XK_equal, false, 187},
    {XK_plus, false, 187},
    {XK_comma, false, 188},
    {XK_less, false, 188},
    {XK_minus, false, 189},
    {XK_underscore, false, 189},
    {XK_period, false, 190},
    {XK_greater, false, 190},
    {XK_slash, false, 191},
    {XK_question, false, 191},
    {XK_grave, false, 192},
    {XK_asciitilde, false, 192},
    {XK_bracketleft, false, 219},
    {XK_braceleft, false, 219},
    {XK_backslash, false, 220},
    {XK_bar, false, 220},
    {XK_bracketright, false, 221},
    {XK_braceright, false, 221},
    {XK_apostrophe, false, 222},
    {XK_quotedbl, false, 222},
    {XK_Num_Lock, true, 0},
    {XK_Super_L, false, 0},
    {XK_eacute, false, 0},
    {0, false, 0},
};

TEST(VirtualKeys, KeysymsGiveWindowsNumbers) {
    for (const KeysymCase& c : kKeysymCases) {
        EXPECT_EQ(VirtualKeyFromKeysym(c.keysym, c.numLockOn), c.expected)
            << std::hex << "keysym 0x" << c.keysym << " NumLock " << c.numLockOn;
    }
}

TEST(VirtualKeys, SidedModifiersAlsoSetTheirNeutralKey) {
    const int sided[][2] = {{160, 16}, {161, 16}, {162, 17}, {163, 17}, {164, 18},
                            {165, 18}, {16, 0},   {17, 0},   {65, 0},   {13, 0}};
    for (const auto& [key, generic] : sided) {
        EXPECT_EQ(GenericVirtualKey(key), generic) << key;
    }
}

TEST(VirtualKeys, SynthesisedKeysGiveBackTheirNumber) {
    EXPECT_EQ(KeysymFromVirtualKey(122), static_cast<unsigned long>(XK_F11));
    EXPECT_EQ(KeysymFromVirtualKey(17), static_cast<unsigned long>(XK_Control_L));
    EXPECT_EQ(KeysymFromVirtualKey(0), 0ul);
    EXPECT_EQ(KeysymFromVirtualKey(7), 0ul);
    int synthesisable = 0;
    for (int key = 0; key < 256; ++key) {
        const unsigned long keysym = KeysymFromVirtualKey(key);
        if (keysym == 0) {
            continue;
        }
        ++synthesisable;
        const int back = VirtualKeyFromKeysym(keysym, true);
        EXPECT_TRUE(back == key || GenericVirtualKey(back) == key)
            << key << " came back as " << back;
    }
    // Letters, digits, keypad, F1-F12, modifiers, punctuation and the editing keys.
    EXPECT_EQ(synthesisable, 26 + 10 + 16 + 12 + 9 + 11 + 18);
}

}  // namespace
}  // namespace vorn::x11
