// vorn-genbank N PATH: writes the first N synthetic records as a bank file, in code page 936,
// one record per line exactly as the program appends them.
#include <charconv>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "bank/record_file.h"
#include "bank_generator.h"

int main(int argc, char** argv) {
    std::size_t records = 0;
    const std::string count = argc == 3 ? argv[1] : "";
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), records);
    if (argc != 3 || error != std::errc() || end != count.data() + count.size()) {
        std::cerr << "usage: vorn-genbank N PATH\n";
        return 2;
    }
    std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
    vorn::bench::BankGenerator generator;
    vorn::bench::SyntheticRecord record;
    std::string chunk;
    // Written a megabyte at a time: a million records do not need to sit in memory at once.
    constexpr std::size_t kChunkBytes = 1 << 20;
    for (std::size_t i = 0; i < records && file; ++i) {
        generator.Next(record);
        chunk += vorn::FormatRecord({vorn::FieldValue::FromText(record.question),
                                     vorn::FieldValue::FromText(record.answer),
                                     vorn::FieldValue::FromText(record.initials)});
        if (chunk.size() >= kChunkBytes || i + 1 == records) {
            file.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
    }
    file.close();
    if (!file) {
        std::cerr << "vorn-genbank: cannot write " << argv[2] << '\n';
        return 1;
    }
    return 0;
}
