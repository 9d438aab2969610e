#include <windows.h>

#include <cstring>

#include "platform/page_memory.h"

namespace vorn {

void* MapPages(std::size_t bytes) {
    return ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

// Windows cannot move or extend pages in place: growing copies into new pages, shrinking gives
// the pages beyond the new size back while keeping their addresses reserved.
void* RemapPages(void* pages, std::size_t oldBytes, std::size_t newBytes) {
    if (newBytes <= oldBytes) {
        if (newBytes < oldBytes)
            UnmapPages(static_cast<char*>(pages) + newBytes, oldBytes - newBytes);
        return pages;
    }
    void* moved = MapPages(newBytes);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, pages, oldBytes);
    UnmapPages(pages, oldBytes);
    return moved;
}

// Pages stay where they are; the caller copies instead.
bool MovePagesTo(void*, std::size_t, void*) { return false; }

// A whole allocation is released; the tail of one only given back, as it cannot be released
// apart from its start.
void UnmapPages(void* pages, std::size_t bytes) {
    MEMORY_BASIC_INFORMATION info{};
    if (::VirtualQuery(pages, &info, sizeof info) == 0) return;
    if (info.AllocationBase == pages) {
        ::VirtualFree(pages, 0, MEM_RELEASE);
    } else {
        ::VirtualFree(pages, bytes, MEM_DECOMMIT);
    }
}

// Large pages need a privilege players do not have.
void AdviseHugePages(void*, std::size_t) {}

}  // namespace vorn
