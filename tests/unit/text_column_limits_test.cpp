// A column's four-byte row starts bound it at TextColumn::kMaxBytes: growing past that must be
// refused, never wrap a row start. The rows here are filled without writing their bytes, so the
// gigabytes they span are address space the system never backs.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <string>
#include <utility>

#include "bank/text_column.h"

namespace vorn {
namespace {

constexpr std::size_t kGiB = std::size_t{1} << 30;

// A row of length bytes whose text is never written.
void AppendUnwritten(TextColumn& column, std::size_t length) {
    column.AppendFilled(length, [length](char*) { return length; });
}

TEST(TextColumnLimits, ARowPastTheLastRowStartIsRefusedAndTheColumnKept) {
    struct Case {
        const char* name;
        char separator;
        std::size_t first;  // the row already there
        std::size_t next;   // the row refused
    };
    const Case cases[] = {
        {"one byte past, separators", '\xFF', TextColumn::kMaxBytes - 1, 1},
        {"the separator alone past", '\xFF', TextColumn::kMaxBytes - 1, 0},
        {"one byte past, no separators", '\0', TextColumn::kMaxBytes, 1},
        {"a row wider than the whole limit", '\0', 1, TextColumn::kMaxBytes + 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TextColumn column = c.separator == 0 ? TextColumn() : TextColumn(c.separator);
        AppendUnwritten(column, c.first);
        const std::size_t bytes = column.Bytes().size();
        EXPECT_THROW(AppendUnwritten(column, c.next), std::bad_alloc);
        // Append refuses as filling does (not tried with a row of gigabytes to copy).
        if (c.next <= 1) {
            EXPECT_THROW(column.Append(std::string(c.next, 'x')), std::bad_alloc);
        }
        EXPECT_EQ(column.RowCount(), 1U);
        EXPECT_EQ(column.Bytes().size(), bytes);
        EXPECT_EQ(column.Row(1).size(), c.first);
        EXPECT_EQ(column.RowStart(2), bytes);
    }
}

// Joining two halves whose bytes together pass the limit is refused before anything moves.
TEST(TextColumnLimits, JoiningPastTheLimitIsRefusedAndTheFirstColumnKept) {
    TextColumn first;
    AppendUnwritten(first, 3 * kGiB);
    first.Append("end");
    TextColumn second;
    AppendUnwritten(second, 1 * kGiB + 1);
    EXPECT_THROW(first.AppendRows(std::move(second)), std::bad_alloc);
    ASSERT_EQ(first.RowCount(), 2U);
    EXPECT_EQ(first.Row(2), "end");
    EXPECT_EQ(first.Bytes().size(), 3 * kGiB + 3);
}

}  // namespace
}  // namespace vorn
