/*
 * Writes a string as a quoted JSON literal byte by byte: quote, backslash and control bytes are
 * escaped, and every other byte, multi-byte UTF-8 sequences included, passes through unchanged.
 */
#include "json_writer.h"

namespace vorn::cli {

void WriteJsonString(std::ostream& out, std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    out << '"';
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out << "\\\"";
                break;
            case '\\':
                out << "\\\\";
                break;
            case '\n':
                out << "\\n";
                break;
            case '\r':
                out << "\\r";
                break;
            case '\t':
                out << "\\t";
                break;
            default:
                if (byte < 0x20) {
                    out << "\\u00" << kHex[byte >> 4] << kHex[byte & 0xF];
                } else {
                    out << c;
                }
        }
    }
    out << '"';
}

}  // namespace vorn::cli
