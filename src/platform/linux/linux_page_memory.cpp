/*
 * Wraps Linux's mmap, mremap, munmap and madvise so that page-sized buffers can be mapped, grown,
 * moved and released without copying, turning MAP_FAILED into null or false.
 */
#include <sys/mman.h>

#include "platform/page_memory.h"

namespace vorn {

void* MapPages(std::size_t bytes) {
    void* pages =
        ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return pages == MAP_FAILED ? nullptr : pages;
}

void* RemapPages(void* pages, std::size_t oldBytes, std::size_t newBytes) {
    void* moved = ::mremap(pages, oldBytes, newBytes, MREMAP_MAYMOVE);
    return moved == MAP_FAILED ? nullptr : moved;
}

bool MovePagesTo(void* pages, std::size_t bytes, void* to) {
    // MREMAP_FIXED needs MREMAP_MAYMOVE alongside it, and the kernel unmaps whatever was mapped at
    // to before the pages land there.
    return ::mremap(pages, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, to) != MAP_FAILED;
}

void UnmapPages(void* pages, std::size_t bytes) { ::munmap(pages, bytes); }

void AdviseHugePages(void* pages, std::size_t bytes) { ::madvise(pages, bytes, MADV_HUGEPAGE); }

}  // namespace vorn
