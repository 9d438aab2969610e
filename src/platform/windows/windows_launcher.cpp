// Opening an address with the shell, which hands it to the default browser.
#include "platform/windows/windows_launcher.h"

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/launcher.h"
#include "platform/windows/windows_text.h"

namespace vorn {
namespace windows {
namespace {

// The characters of an address beside letters and digits: the unreserved and reserved ones, and
// '%' for the escapes every other byte is written as.
constexpr std::string_view kAddressPunctuation = "-._~:/?#[]@!$&'()*+,;=%";

bool IsAsciiLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The length of the scheme and "://" address begins with, in any case, 0 when neither.
std::size_t WebSchemeLength(std::string_view address) {
    for (const std::string_view scheme :
         {std::string_view("http://"), std::string_view("https://")}) {
        if (address.size() < scheme.size()) continue;
        bool same = true;
        for (std::size_t i = 0; i < scheme.size() && same; ++i) {
            same = LowerAscii(address[i]) == scheme[i];
        }
        if (same) return scheme.size();
    }
    return 0;
}

}  // namespace

bool IsWebAddress(std::string_view address) {
    const std::size_t scheme = WebSchemeLength(address);
    if (scheme == 0 || scheme == address.size() || !IsAsciiLetterOrDigit(address[scheme])) {
        return false;
    }
    for (const char c : address) {
        if (!IsAsciiLetterOrDigit(c) && kAddressPunctuation.find(c) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

}  // namespace windows

namespace {

class ShellLauncher final : public Launcher {
public:
    bool OpenAddress(const std::string& address) override {
        if (!windows::IsWebAddress(address)) return false;
        // Above 32 when the shell started something; an error number otherwise.
        const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", windows::Wide(address).c_str(),
                                                 nullptr, nullptr, SW_SHOWNORMAL);
        return reinterpret_cast<std::intptr_t>(result) > 32;
    }
};

}  // namespace

std::unique_ptr<Launcher> CreateLauncher() { return std::make_unique<ShellLauncher>(); }

}  // namespace vorn
