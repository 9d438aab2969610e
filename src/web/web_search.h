// The web search for the query box: the text as code page 936 bytes, each one percent-encoded,
// in the search engine's address, as the search engine expects a gb2312 query.
#pragma once

#include <string>
#include <string_view>

namespace vorn {

// Every code page 936 byte of the UTF-8 text as "%" and two uppercase hex digits, letters,
// digits and spaces included; a character the code page lacks is sent as '?', "%3F".
std::string StrToHex(std::string_view utf8);

// The search engine's address asking for the query.
std::string SearchAddress(std::string_view query);

}  // namespace vorn
