// Text that is no clean code page 936 or UTF-8, with what each system must make of it: the
// codec's own tests check these everywhere, and the tests beside ICU check them against ICU.
#pragma once

#include <string>

namespace vorn {

struct Cp936DecodeCase {
    std::string bytes;
    std::string utf8;
};

// Each undecodable byte is one U+FFFD, and the bytes after it are read afresh: a space, quote or
// line end after a lead byte is never swallowed.
inline const Cp936DecodeCase kCp936HostileDecodes[] = {
    {"\x81\x20", "\xEF\xBF\xBD "},
    {"\x81 \x81\x7F", "\xEF\xBF\xBD \xEF\xBF\xBD\x7F"},
    {"\"\x81\",\"\x80\"", "\"\xEF\xBF\xBD\",\"\xE2\x82\xAC\""},
    {"\xFF\xFE", "\xEF\xA3\xB5\xEF\xBF\xBD"},
    {"\xA2\xA0\xD6\xD0", "\xEE\x96\x85\xE4\xB8\xAD"},
    {"\xD6\r\n\xD6", "\xEF\xBF\xBD\r\n\xEF\xBF\xBD"},
    {std::string("\0\xD6\0", 3), std::string("\0\xEF\xBF\xBD\0", 5)},
    {"\x80\x80\xA1\x40", "\xE2\x82\xAC\xE2\x82\xAC\xEE\x93\x86"},
};

struct Cp936EncodeCase {
    std::string utf8;
    std::string bytes;
};

// Characters the code page lacks are one '?' each, whatever their length in UTF-16 (those
// beyond the BMP too); each broken piece of UTF-8 is one '?'; characters that may be ignored
// (soft hyphen, zero-width joiner, variation selectors) are left out.
inline const Cp936EncodeCase kCp936HostileEncodes[] = {
    {"a\xF0\x9F\x98\x80z", "a?z"},
    {"\xF0\x9F\x98\x80\xF0\xA0\x80\x80", "??"},
    {"x\xFFy\xC0\xAFz", "x?y??z"},
    {"\xE4\xB8", "?"},
    {"\xE4\xB8\xAD\xED\xA0\x80", "\xD6\xD0???"},
    {"a\xC2\xAD"
     "b\xE2\x80\x8D"
     "c\xEF\xB8\x8F"
     "d",
     "abcd"},
    {"\xF3\xA0\x84\x80\xE4\xB8\xAD", "\xD6\xD0"},
    {"\xE2\x82\xAC\xEE\x96\x85\xEF\xA3\xB5", "\x80\xA2\xA0\xFF"},
    {"\xE0\xB8\x81\xF4\x90\x80\x80", "?????"},
};

}  // namespace vorn
