// The Windows screen copy against a window of known colours placed on the desktop: the pixels
// come back where they are shown, rows from the top, in 0xFFRRGGBB.
#include "platform/windows/windows_screen_pixels.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <vector>

namespace vorn::windows {
namespace {

// Four patches of a window in two rows, each colour's channels unlike the others'.
struct Patch {
    int x;
    int y;
    std::uint32_t colour;  // 0xRRGGBB
};

constexpr int kLeft = 40;
constexpr int kTop = 50;
constexpr int kPatchWidth = 100;
constexpr int kPatchHeight = 60;
constexpr Patch kPatches[] = {{kLeft, kTop, 0x0CC822},
                              {kLeft + kPatchWidth, kTop, 0xD0307A},
                              {kLeft, kTop + kPatchHeight, 0x5A11F0},
                              {kLeft + kPatchWidth, kTop + kPatchHeight, 0x80FF01}};

LRESULT CALLBACK PaintPatches(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    const HDC context = BeginPaint(window, &paint);
    for (const Patch& patch : kPatches) {
        const HBRUSH brush = CreateSolidBrush(
            RGB(patch.colour >> 16 & 0xFF, patch.colour >> 8 & 0xFF, patch.colour & 0xFF));
        const RECT rect{patch.x - kLeft, patch.y - kTop, patch.x - kLeft + kPatchWidth,
                        patch.y - kTop + kPatchHeight};
        FillRect(context, &rect, brush);
        DeleteObject(brush);
    }
    EndPaint(window, &paint);
    return 0;
}

// A borderless window above the others, painted with the patches, shown until destroyed.
class PatchWindow {
public:
    PatchWindow() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = PaintPatches;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"VornPatches";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(
            WS_EX_TOPMOST, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, kLeft, kTop,
            2 * kPatchWidth, 2 * kPatchHeight, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (window_ == nullptr) return;
        UpdateWindow(window_);
        // The server shows it on its own time: messages are taken until the last patch shows.
        for (int round = 0; round < 500 && !Shown(); ++round) {
            MSG message;
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
            Sleep(10);
        }
    }
    ~PatchWindow() {
        if (window_ != nullptr) DestroyWindow(window_);
    }
    PatchWindow(const PatchWindow&) = delete;
    PatchWindow& operator=(const PatchWindow&) = delete;

    bool Created() const { return window_ != nullptr; }

private:
    static bool Shown() {
        const Patch& last = kPatches[std::size(kPatches) - 1];
        const std::vector<std::uint32_t> pixel = CopyScreenPixels({last.x + 1, last.y + 1, 1, 1});
        return pixel.size() == 1 && pixel[0] == (0xFF000000u | last.colour);
    }

    HWND window_ = nullptr;
};

TEST(WindowsScreenPixels, AreaAcrossWindowsComesBackWhereShown) {
    PatchWindow patches;
    ASSERT_TRUE(patches.Created());
    // The four patches' corners that meet, 40 columns and 30 rows of each.
    const ScreenArea area{100, 80, 80, 60};
    const std::vector<std::uint32_t> pixels = CopyScreenPixels(area);
    ASSERT_EQ(pixels.size(), 80u * 60u);
    int wrong = 0;
    for (int row = 0; row < area.height; ++row) {
        for (int column = 0; column < area.width; ++column) {
            const int x = area.x + column;
            const int y = area.y + row;
            for (const Patch& patch : kPatches) {
                if (x >= patch.x && x < patch.x + kPatchWidth && y >= patch.y &&
                    y < patch.y + kPatchHeight) {
                    const std::uint32_t seen = pixels[row * area.width + column];
                    if (seen != (0xFF000000u | patch.colour) && ++wrong <= 5) {
                        ADD_FAILURE() << "at " << x << ", " << y << ": " << std::hex << seen
                                      << " for " << patch.colour;
                    }
                }
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(WindowsScreenPixels, AreasNotWhollyOnTheDesktopGiveNothing) {
    const ScreenArea desktop = DesktopArea();
    ASSERT_GT(desktop.width, 0);
    ASSERT_GT(desktop.height, 0);
    EXPECT_EQ(CopyScreenPixels(desktop).size(),
              static_cast<std::size_t>(desktop.width) * static_cast<std::size_t>(desktop.height));
    const int right = desktop.x + desktop.width;
    const int bottom = desktop.y + desktop.height;
    const ScreenArea refused[] = {
        {desktop.x, desktop.y, 0, 10},        {desktop.x, desktop.y, 10, 0},
        {desktop.x, desktop.y, -5, 10},       {desktop.x - 1, desktop.y, 10, 10},
        {desktop.x, desktop.y - 1, 10, 10},   {right - 9, desktop.y, 10, 10},
        {desktop.x, bottom - 9, 10, 10},      {right, bottom, 1, 1},
        {desktop.x, desktop.y, 0x7FFFFFFF, 1}};
    for (const ScreenArea& area : refused) {
        EXPECT_TRUE(CopyScreenPixels(area).empty())
            << area.x << ", " << area.y << ", " << area.width << " x " << area.height;
    }
}

}  // namespace
}  // namespace vorn::windows
