/*
 * Percent-encodes a query's code page 936 bytes and puts them after wd= in the search engine's
 * address, which declares gb2312 as the input encoding.
 */
#include "web/web_search.h"

#include "platform/codepage.h"
#include "web/web_addresses.h"

namespace vorn {

std::string StrToHex(std::string_view utf8) {
    static constexpr char kHexDigits[] = "0123456789ABCDEF";
    const std::string bytes = EncodeCp936(utf8);
    std::string hex;
    // Each byte becomes exactly three characters: 'a', byte 0x61, gives "%61".
    hex.reserve(3 * bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        hex += '%';
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0F];
    }
    return hex;
}

std::string SearchAddress(std::string_view query) {
    return std::string(kSearchEngineAddress) +
           "/s?ie=gb2312&sr=&z=&cl=3&f=8&wd=" + StrToHex(query) + "&ct=0";
}

}  // namespace vorn
