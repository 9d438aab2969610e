// Two pieces of a search run at once: where each runs, and that nothing either throws is lost
// or leaves the other still running.
#include "search/queries/side_by_side.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace vorn {
namespace {

TEST(SideBySide, SmallWorkStaysOnThisThreadAndBigWorkTakesAnother) {
    for (const std::size_t bytes : {std::size_t{0}, kSideBySideBytes - 1, kSideBySideBytes}) {
        std::thread::id first;
        std::thread::id second;
        SideBySide(
            bytes, [&] { first = std::this_thread::get_id(); },
            [&] { second = std::this_thread::get_id(); });
        EXPECT_EQ(first, std::this_thread::get_id()) << bytes;
        EXPECT_EQ(second != first, bytes >= kSideBySideBytes) << bytes;
        EXPECT_NE(second, std::thread::id()) << bytes;
    }
}

TEST(SideBySide, WhatEitherThrowsReachesTheCallerOnceBothAreDone) {
    for (const bool firstThrows : {true, false}) {
        std::vector<int> written;
        const auto fill = [&written] { written.assign(1000000, 7); };
        const auto fail = [] { throw std::runtime_error("no"); };
        if (firstThrows) {
            EXPECT_THROW(SideBySide(kSideBySideBytes, fail, fill), std::runtime_error);
        } else {
            EXPECT_THROW(SideBySide(kSideBySideBytes, fill, fail), std::runtime_error);
        }
        EXPECT_EQ(written.size(), 1000000U) << firstThrows;
    }
}

}  // namespace
}  // namespace vorn
