#include "platform/x11/virtual_keys.h"

#include <X11/keysym.h>

#include <cstdlib>
#include <cstring>

namespace vorn::x11 {
namespace {

// A run of consecutive keysyms with consecutive virtual keys; most runs are one key long.
struct KeysymRun {
    unsigned long first;
    unsigned long last;
    int firstKey;
};

// Keys whose number does not depend on NumLock, lowest number first so that the reverse lookup
// finds the plain key (Home, not the keypad's).
constexpr KeysymRun kKeysymRuns[] = {
    {XK_BackSpace, XK_BackSpace, 8},
    {XK_Tab, XK_Tab, 9},
    {XK_ISO_Left_Tab, XK_ISO_Left_Tab, 9},
    {XK_Clear, XK_Clear, 12},
    {XK_Return, XK_Return, 13},
    {XK_KP_Enter, XK_KP_Enter, 13},
    {XK_Caps_Lock, XK_Caps_Lock, 20},
    {XK_Escape, XK_Escape, 27},
    {XK_space, XK_space, 32},
    {XK_Prior, XK_Prior, 33},
    {XK_Next, XK_Next, 34},
    {XK_End, XK_End, 35},
    {XK_Home, XK_Home, 36},
    {XK_Left, XK_Left, 37},
    {XK_Up, XK_Up, 38},
    {XK_Right, XK_Right, 39},
    {XK_Down, XK_Down, 40},
    {XK_Print, XK_Print, 44},
    {XK_Insert, XK_Insert, 45},
    {XK_Delete, XK_Delete, 46},
    {XK_0, XK_9, 48},
    {XK_a, XK_z, 65},
    {XK_A, XK_Z, 65},
    {XK_KP_Multiply, XK_KP_Multiply, 106},
    {XK_KP_Add, XK_KP_Add, 107},
    {XK_KP_Separator, XK_KP_Separator, 108},
    {XK_KP_Subtract, XK_KP_Subtract, 109},
    {XK_KP_Divide, XK_KP_Divide, 111},
    {XK_F1, XK_F12, 112},
    {XK_Shift_L, XK_Shift_L, 160},
    {XK_Shift_R, XK_Shift_R, 161},
    {XK_Control_L, XK_Control_L, 162},
    {XK_Control_R, XK_Control_R, 163},
    {XK_Alt_L, XK_Alt_L, 164},
    {XK_Alt_R, XK_Alt_R, 165},
    {XK_semicolon, XK_semicolon, 186},
    {XK_colon, XK_colon, 186},
    {XK_equal, XK_equal, 187},
    {XK_plus, XK_plus, 187},
    {XK_comma, XK_comma, 188},
    {XK_less, XK_less, 188},
    {XK_minus, XK_minus, 189},
    {XK_underscore, XK_underscore, 189},
    {XK_period, XK_period, 190},
    {XK_greater, XK_greater, 190},
    {XK_slash, XK_slash, 191},
    {XK_question, XK_question, 191},
    {XK_grave, XK_grave, 192},
    {XK_asciitilde, XK_asciitilde, 192},
    {XK_bracketleft, XK_bracketleft, 219},
    {XK_braceleft, XK_braceleft, 219},
    {XK_backslash, XK_backslash, 220},
    {XK_bar, XK_bar, 220},
    {XK_bracketright, XK_bracketright, 221},
    {XK_braceright, XK_braceright, 221},
    {XK_apostrophe, XK_apostrophe, 222},
    {XK_quotedbl, XK_quotedbl, 222},
};

// A keypad key: its keysym without and with NumLock, and the number Windows gives it in each case.
struct KeypadKey {
    unsigned long navigation;
    unsigned long digit;
    int navigationKey;
    int digitKey;
};

constexpr KeypadKey kKeypadKeys[] = {
    {XK_KP_Insert, XK_KP_0, 45, 96},        {XK_KP_End, XK_KP_1, 35, 97},
    {XK_KP_Down, XK_KP_2, 40, 98},          {XK_KP_Next, XK_KP_3, 34, 99},
    {XK_KP_Left, XK_KP_4, 37, 100},         {XK_KP_Begin, XK_KP_5, 12, 101},
    {XK_KP_Right, XK_KP_6, 39, 102},        {XK_KP_Home, XK_KP_7, 36, 103},
    {XK_KP_Up, XK_KP_8, 38, 104},           {XK_KP_Prior, XK_KP_9, 33, 105},
    {XK_KP_Delete, XK_KP_Decimal, 46, 110},
};

// Each sided modifier and the side-neutral number it also sets.
struct SidedKey {
    int sided;
    int generic;
};

constexpr SidedKey kSidedKeys[] = {{160, 16}, {161, 16}, {162, 17},
                                   {163, 17}, {164, 18}, {165, 18}};

}  // namespace

int VirtualKeyFromKeysym(unsigned long keysym, bool numLockOn) {
    for (const KeypadKey& key : kKeypadKeys) {
        if (keysym == key.navigation || keysym == key.digit) {
            return numLockOn ? key.digitKey : key.navigationKey;
        }
    }
    for (const KeysymRun& run : kKeysymRuns) {
        if (keysym >= run.first && keysym <= run.last) {
            return run.firstKey + static_cast<int>(keysym - run.first);
        }
    }
    return 0;
}

int GenericVirtualKey(int virtualKey) {
    for (const SidedKey& key : kSidedKeys) {
        if (key.sided == virtualKey) {
            return key.generic;
        }
    }
    return 0;
}

unsigned long KeysymFromVirtualKey(int virtualKey) {
    // A side-neutral modifier is synthesised as its left key, as Windows does.
    for (const SidedKey& key : kSidedKeys) {
        if (key.generic == virtualKey) {
            return KeysymFromVirtualKey(key.sided);
        }
    }
    for (const KeysymRun& run : kKeysymRuns) {
        const long offset = virtualKey - run.firstKey;
        if (offset >= 0 && static_cast<unsigned long>(offset) <= run.last - run.first) {
            return run.first + static_cast<unsigned long>(offset);
        }
    }
    for (const KeypadKey& key : kKeypadKeys) {
        if (key.digitKey == virtualKey) {
            return key.digit;
        }
    }
    return 0;
}

bool WaylandSession() {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* type = std::getenv("XDG_SESSION_TYPE");
    return (display != nullptr && display[0] != '\0') ||
           (type != nullptr && std::strcmp(type, "wayland") == 0);
}

}  // namespace vorn::x11
