// Whether this Windows program runs under Wine, whose keyboard reaches only Wine's own windows.
#pragma once

namespace vorn::windows {

// True when the system's library answers Wine's version call, which Windows has not.
bool RunningUnderWine();

}  // namespace vorn::windows
