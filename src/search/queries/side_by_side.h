// Two independent pieces of a search run at once: initials mode following every reading scans
// two columns, and on a big bank each scan takes long enough to pay for a thread of its own.
#pragma once

#include <cstddef>
#include <future>
#include <system_error>

namespace vorn {

// Columns of fewer bytes than this are scanned one after the other: starting a thread costs
// about as much as scanning this much.
inline constexpr std::size_t kSideBySideBytes = std::size_t{4} << 20;

// Runs first here and second on a thread of its own when bytes (what the two read) is at least
// kSideBySideBytes, one after the other otherwise or when no thread can be had; returns when
// both are done, rethrowing what either threw.
template <class First, class Second>
void SideBySide(std::size_t bytes, First first, Second second) {
    if (bytes < kSideBySideBytes) {
        first();
        second();
        return;
    }
    std::future<void> other;
    try {
        other = std::async(std::launch::async, second);
    } catch (const std::system_error&) {
        first();
        second();
        return;
    }
    // The future waits for the thread even when first throws, so second never outlives what it
    // writes to.
    first();
    other.get();
}

}  // namespace vorn
