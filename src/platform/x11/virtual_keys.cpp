#include "platform/x11/virtual_keys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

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
    {XK_Select, XK_Select, 41},
    {XK_Execute, XK_Execute, 43},
    {XK_Print, XK_Print, 44},
    {XK_Insert, XK_Insert, 45},
    {XK_Delete, XK_Delete, 46},
    {XK_Help, XK_Help, 47},
    {XK_0, XK_9, 48},
    {XK_a, XK_z, 65},
    {XK_A, XK_Z, 65},
    {XK_Super_L, XK_Super_L, 91},
    {XK_Super_R, XK_Super_R, 92},
    {XK_Menu, XK_Menu, 93},
    {XF86XK_Sleep, XF86XK_Sleep, 95},
    {XK_KP_Multiply, XK_KP_Multiply, 106},
    {XK_KP_Add, XK_KP_Add, 107},
    {XK_KP_Separator, XK_KP_Separator, 108},
    {XK_KP_Subtract, XK_KP_Subtract, 109},
    {XK_KP_Divide, XK_KP_Divide, 111},
    {XK_F1, XK_F24, 112},
    {XK_Num_Lock, XK_Num_Lock, 144},
    {XK_Scroll_Lock, XK_Scroll_Lock, 145},
    {XK_Shift_L, XK_Shift_L, 160},
    {XK_Shift_R, XK_Shift_R, 161},
    {XK_Control_L, XK_Control_L, 162},
    {XK_Control_R, XK_Control_R, 163},
    {XK_Alt_L, XK_Alt_L, 164},
    {XK_Alt_R, XK_Alt_R, 165},
    {XF86XK_Back, XF86XK_Back, 166},
    {XF86XK_Forward, XF86XK_Forward, 167},
    {XF86XK_Refresh, XF86XK_Refresh, 168},
    {XF86XK_Stop, XF86XK_Stop, 169},
    {XF86XK_Search, XF86XK_Search, 170},
    {XF86XK_Favorites, XF86XK_Favorites, 171},
    {XF86XK_HomePage, XF86XK_HomePage, 172},
    {XF86XK_AudioMute, XF86XK_AudioMute, 173},
    {XF86XK_AudioLowerVolume, XF86XK_AudioLowerVolume, 174},
    {XF86XK_AudioRaiseVolume, XF86XK_AudioRaiseVolume, 175},
    {XF86XK_AudioNext, XF86XK_AudioNext, 176},
    {XF86XK_AudioPrev, XF86XK_AudioPrev, 177},
    {XF86XK_AudioStop, XF86XK_AudioStop, 178},
    {XF86XK_AudioPlay, XF86XK_AudioPlay, 179},
    {XF86XK_AudioPause, XF86XK_AudioPause, 179},
    {XF86XK_Mail, XF86XK_Mail, 180},
    {XF86XK_AudioMedia, XF86XK_AudioMedia, 181},
    {XF86XK_MyComputer, XF86XK_MyComputer, 182},
    {XF86XK_Calculator, XF86XK_Calculator, 183},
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

// The keys of the four alphanumeric rows by their XKB names (row letter, place from 01), with
// the numbers Windows gives the keys in those places on a US keyboard.
struct KeyRow {
    char row;
    std::array<int, 12> keys;
};

constexpr KeyRow kKeyRows[] = {
    {'E', {'1', '2', '3', '4', '5', '6', '7', '8', '9', '0', 189, 187}},
    {'D', {'Q', 'W', 'E', 'R', 'T', 'Y', 'U', 'I', 'O', 'P', 219, 221}},
    {'C', {'A', 'S', 'D', 'F', 'G', 'H', 'J', 'K', 'L', 186, 222, 0}},
    {'B', {'Z', 'X', 'C', 'V', 'B', 'N', 'M', 188, 190, 191, 0, 0}},
};

struct NamedKey {
    const char* name;
    int key;
};

constexpr NamedKey kNamedKeys[] = {
    {"TLDE", 192},
    {"BKSL", 220},
    {"LSGT", 226},
    {"SPCE", 32},
};

constexpr int kFunctionKeys = 24;

// The two-digit place number of a key name such as "AD01", 0 when it has none.
int PlaceNumber(const std::string& digits) {
    if (digits.size() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' ||
        digits[1] > '9') {
        return 0;
    }
    return (digits[0] - '0') * 10 + (digits[1] - '0');
}

}  // namespace

int VirtualKeyFromKeyName(const std::string& name) {
    for (const NamedKey& key : kNamedKeys) {
        if (name == key.name) return key.key;
    }
    if (name.size() != 4) return 0;
    const int place = PlaceNumber(name.substr(2));
    if (name.compare(0, 2, "FK") == 0) {
        return place >= 1 && place <= kFunctionKeys ? 111 + place : 0;
    }
    for (const KeyRow& row : kKeyRows) {
        if (name[0] == 'A' && name[1] == row.row && place >= 1 &&
            place <= static_cast<int>(row.keys.size())) {
            return row.keys[static_cast<std::size_t>(place - 1)];
        }
    }
    return 0;
}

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
