#include "web/web_search.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(StrToHex, EncodesEveryCodePage936Byte) {
    struct Case {
        const char* utf8;
        const char* hex;
    };
    const Case cases[] = {
        {"", ""},
        {"a b", "%61%20%62"},
        {"中国", "%D6%D0%B9%FA"},
        {"\t\n", "%09%0A"},            // a leading zero below 16
        {"€", "%80"},                  // the code page's one-byte euro sign
        {"😀", "%3F"},                  // not in the code page
        {"x%&=y", "%78%25%26%3D%79"},  // nothing of the query can end the parameter
    };
    for (const Case& c : cases) EXPECT_EQ(StrToHex(c.utf8), c.hex) << c.utf8;
}

}  // namespace
}  // namespace vorn
