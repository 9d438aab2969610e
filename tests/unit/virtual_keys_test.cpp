#include "platform/x11/virtual_keys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <utility>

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
    {XK_Select, false, 41},
    {XK_Execute, false, 43},
    {XK_Help, true, 47},
    {XK_Super_L, false, 91},
    {XK_Super_R, false, 92},
    {XK_Menu, false, 93},
    {XF86XK_Sleep, false, 95},
    {XK_F13, false, 124},
    {XK_F16, true, 127},
    {XK_F24, false, 135},
    {XK_Num_Lock, true, 144},
    {XK_Scroll_Lock, false, 145},
    {XF86XK_Back, false, 166},
    {XF86XK_HomePage, false, 172},
    {XF86XK_AudioMute, false, 173},
    {XF86XK_AudioPlay, false, 179},
    {XF86XK_AudioPause, false, 179},
    {XF86XK_Calculator, false, 183},
    {XK_eacute, false, 0},
    {XK_Cyrillic_ef, false, 0},
    {XK_Pause, false, 0},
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
    // Letters, digits, keypad, F1-F24, modifiers, punctuation, the editing keys, Select, Execute,
    // Help, the Windows and menu keys, Sleep, the two locks, and the browser and media keys.
    EXPECT_EQ(synthesisable, 26 + 10 + 16 + 24 + 9 + 11 + 18 + 3 + 3 + 1 + 2 + 18);
}

TEST(VirtualKeys, KeyPlacesGiveTheNumbersOfAUsKeyboard) {
    const std::pair<const char*, int> cases[] = {
        {"AC01", 'A'}, {"AD01", 'Q'}, {"AD10", 'P'}, {"AB01", 'Z'}, {"AB07", 'M'}, {"AC09", 'L'},
        {"AE01", '1'}, {"AE09", '9'}, {"AE10", '0'}, {"AE11", 189}, {"AE12", 187}, {"AD11", 219},
        {"AD12", 221}, {"AC10", 186}, {"AC11", 222}, {"AB08", 188}, {"AB09", 190}, {"AB10", 191},
        {"TLDE", 192}, {"BKSL", 220}, {"LSGT", 226}, {"SPCE", 32},  {"FK01", 112}, {"FK12", 123},
        {"FK13", 124}, {"FK24", 135}, {"FK25", 0},   {"FK00", 0},   {"AC12", 0},   {"AB11", 0},
        {"AE13", 0},   {"AF01", 0},   {"RTRN", 0},   {"AC1", 0},    {"", 0},       {"AC0x", 0},
    };
    for (const auto& [name, expected] : cases) {
        EXPECT_EQ(VirtualKeyFromKeyName(name), expected) << name;
    }
}

}  // namespace
}  // namespace vorn::x11
