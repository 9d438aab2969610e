// Whole pages of anonymous memory from the system, for big buffers that grow by remapping
// instead of copying. Sizes are multiples of the page size.
#pragma once

#include <cstddef>

namespace vorn {

// Null when the system has no memory to give.
void* MapPages(std::size_t bytes);
// Moves or extends the pages to the new size, keeping their content; null on failure, when the
// old pages stay as they were.
void* RemapPages(void* pages, std::size_t oldBytes, std::size_t newBytes);
// Moves the pages to start at to, in place of whatever pages were there; false on failure, when
// they stay where they were.
bool MovePagesTo(void* pages, std::size_t bytes, void* to);
void UnmapPages(void* pages, std::size_t bytes);
// Asks for huge pages under a large buffer; a system without them ignores the request.
void AdviseHugePages(void* pages, std::size_t bytes);

}  // namespace vorn
