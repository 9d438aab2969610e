// The screen's device context copied into a bitmap of this program's memory.
#include "platform/windows/windows_screen_pixels.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vorn::windows {
namespace {

bool Within(const ScreenArea& inner, const ScreenArea& outer) {
    return inner.x >= outer.x && inner.y >= outer.y &&
           inner.width <= outer.width - (inner.x - outer.x) &&
           inner.height <= outer.height - (inner.y - outer.y);
}

// Copies the area from the screen into a bitmap selected into memory; false when it fails.
bool Copy(HDC screen, const ScreenArea& area, HBITMAP bitmap) {
    const HDC memory = ::CreateCompatibleDC(screen);
    if (memory == nullptr) return false;
    const HGDIOBJ before = ::SelectObject(memory, bitmap);
    // CAPTUREBLT takes layered windows too, such as a game's translucent panels.
    const bool copied = ::BitBlt(memory, 0, 0, area.width, area.height, screen, area.x, area.y,
                                 SRCCOPY | CAPTUREBLT) != FALSE;
    ::GdiFlush();
    ::SelectObject(memory, before);
    ::DeleteDC(memory);
    return copied;
}

}  // namespace

ScreenArea DesktopArea() {
    return {::GetSystemMetrics(SM_XVIRTUALSCREEN), ::GetSystemMetrics(SM_YVIRTUALSCREEN),
            ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

std::vector<std::uint32_t> CopyScreenPixels(const ScreenArea& area) {
    if (area.width <= 0 || area.height <= 0 || !Within(area, DesktopArea())) return {};
    const HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) return {};
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = area.width;
    format.bmiHeader.biHeight = -area.height;  // rows from the top
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;  // rows need no padding
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const HBITMAP bitmap = ::CreateDIBSection(screen, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    std::vector<std::uint32_t> pixels;
    if (bitmap != nullptr && Copy(screen, area, bitmap)) {
        // Blue, green, red and a byte the copy leaves 0, which callers get as 0xFF.
        const auto* from = static_cast<const std::uint32_t*>(bits);
        pixels.assign(from, from + static_cast<std::size_t>(area.width) *
                                       static_cast<std::size_t>(area.height));
        for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    }
    if (bitmap != nullptr) ::DeleteObject(bitmap);
    ::ReleaseDC(nullptr, screen);
    return pixels;
}

}  // namespace vorn::windows
