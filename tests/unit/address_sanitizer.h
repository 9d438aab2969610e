// Whether the tests run under AddressSanitizer, whose own allocator ends the program when memory
// runs out, and which reserves far more address space than a memory limit leaves.
#pragma once

namespace vorn::testing {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

}  // namespace vorn::testing
