// vorn-load-split-bench [--records N] [--runs R]: where loading a bank file spends its time.
// Writes the first N synthetic records as a bank file, then times, R times each, medians:
// reading the file piece by piece as the loads read it; LoadData as a whole (read, decode from
// code page 936, parse into the three columns); building the search index of the bank so loaded
// (folding the question and initials columns, writing the questions' readings), which the
// programs no longer do; and LoadIndexedBank, which the programs load with: all of it in one
// pass, on two threads for a big file. Each load's own part is its time less the read, taken
// run by run. The floor is iconv decoding the same bytes from CP936 to UTF-8 in memory, in the
// same run.
#include <iconv.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "bank_generator.h"
#include "loading/indexed_bank_load.h"
#include "platform/file_io.h"
#include "search/index/bank_index.h"

namespace vorn::bench {
namespace {

constexpr std::size_t kDefaultRecords = 1000000;
constexpr int kDefaultRuns = 7;

template <typename T>
void KeepAlive(const T& value) {
    asm volatile("" : : "g"(&value) : "memory");
}

double TimeMs(const std::function<void()>& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

double Median(std::vector<double> values) {
    std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
    return values[values.size() / 2];
}

bool WriteBankFile(std::size_t records, const std::string& path) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    BankGenerator generator;
    SyntheticRecord record;
    std::string chunk;
    for (std::size_t i = 0; i < records && file; ++i) {
        generator.Next(record);
        chunk += FormatRecord({FieldValue::FromText(record.question),
                               FieldValue::FromText(record.answer),
                               FieldValue::FromText(record.initials)});
        if (chunk.size() >= (1 << 20) || i + 1 == records) {
            file.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            chunk.clear();
        }
    }
    file.close();
    return static_cast<bool>(file);
}

// Room enough for any UTF-8 result of decoding bytes, its pages touched: made before iconv's
// clock starts, since clearing hundreds of megabytes is no part of decoding them.
void MakeRoomForDecoding(std::string_view bytes, std::string& out) {
    out.assign(bytes.size() * 3 + 16, '\0');
}

// iconv over the whole buffer into the room MakeRoomForDecoding made; false if it failed.
bool IconvDecode(iconv_t converter, std::string_view bytes, std::string& out) {
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return iconv(converter, &in, &inLeft, &to, &toLeft) != static_cast<std::size_t>(-1);
}

int Run(std::size_t records, int runs) {
    char folder[] = "/tmp/vorn-load-split-XXXXXX";
    if (::mkdtemp(folder) == nullptr) return 1;
    const std::string path = std::string(folder) + "/" + kBankFileName;
    if (!WriteBankFile(records, path)) {
        std::fprintf(stderr, "vorn-load-split-bench: cannot write %s\n", path.c_str());
        return 1;
    }
    iconv_t converter = iconv_open("UTF-8", "CP936");
    if (converter == reinterpret_cast<iconv_t>(-1)) return 1;

    std::vector<double> read, decodeParse, fold, onePass, floor;
    std::size_t fileBytes = 0;
    bool ok = true;
    for (int run = 0; run < runs && ok; ++run) {
        const double readMs = TimeMs([&] {
            const AppendedFileReading file(path);
            ok = file.IsOpen() && file.ReadInPieces(0, AppendedFileReading::kToTheEnd,
                                                    [](std::string_view piece, bool) {
                                                        KeepAlive(piece);
                                                        return piece.size();
                                                    });
        });
        HugeArray<char> bytes;
        ok = ok && ReadAppendedFile(path, bytes);
        fileBytes = bytes.size();
        std::string decoded;
        MakeRoomForDecoding({bytes.data(), bytes.size()}, decoded);
        floor.push_back(TimeMs([&] {
            ok = ok && IconvDecode(converter, {bytes.data(), bytes.size()}, decoded);
        }));
        KeepAlive(decoded);
        bytes = HugeArray<char>();

        QuestionBank bank;
        std::string status;
        const double loadMs = TimeMs([&] { ok = ok && LoadData(path, bank, status); });
        // Timed without giving its memory back, as the program keeps it.
        std::unique_ptr<BankIndex> index;
        fold.push_back(TimeMs([&] { index = std::make_unique<BankIndex>(bank); }));
        index.reset();
        bank = QuestionBank();
        const double indexedMs =
            TimeMs([&] { ok = ok && LoadIndexedBank(path, bank, index, status); });
        read.push_back(readMs);
        decodeParse.push_back(loadMs - readMs);
        onePass.push_back(indexedMs - readMs);
    }
    iconv_close(converter);
    ::unlink(path.c_str());
    ::rmdir(folder);
    if (!ok) {
        std::fprintf(stderr, "vorn-load-split-bench: loading failed\n");
        return 1;
    }
    const double readMs = Median(read);
    const double decodeParseMs = Median(decodeParse);
    const double foldMs = Median(fold);
    const double onePassMs = Median(onePass);
    const double iconvMs = Median(floor);
    std::printf("bank: records=%zu bytes=%zu runs=%d\n", records, fileBytes, runs);
    std::printf("read in pieces             median_ms=%.1f\n", readMs);
    std::printf("decode and parse           median_ms=%.1f\n", decodeParseMs);
    std::printf("fold for the searches      median_ms=%.1f\n", foldMs);
    std::printf("one pass: decode and fold  median_ms=%.1f\n", onePassMs);
    std::printf("floor: iconv in memory     median_ms=%.1f\n", iconvMs);
    std::printf(
        "summary: records=%zu read_ms=%.1f decode_parse_ms=%.1f fold_ms=%.1f iconv_ms=%.1f "
        "decode_parse_ratio=%.2f one_pass_ms=%.1f one_pass_ratio=%.2f\n",
        records, readMs, decodeParseMs, foldMs, iconvMs,
        iconvMs > 0 ? decodeParseMs / iconvMs : 0.0, onePassMs,
        iconvMs > 0 ? onePassMs / iconvMs : 0.0);
    return 0;
}

bool ParseCount(std::string_view text, std::size_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

}  // namespace
}  // namespace vorn::bench

int main(int argc, char** argv) {
    std::size_t records = vorn::bench::kDefaultRecords;
    std::size_t runs = vorn::bench::kDefaultRuns;
    bool ok = argc % 2 == 1;
    for (int i = 1; ok && i + 1 < argc; i += 2) {
        const std::string_view option = argv[i];
        if (option == "--records") {
            ok = vorn::bench::ParseCount(argv[i + 1], records);
        } else if (option == "--runs") {
            ok = vorn::bench::ParseCount(argv[i + 1], runs);
        } else {
            ok = false;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "usage: vorn-load-split-bench [--records N] [--runs R]\n");
        return 2;
    }
    return vorn::bench::Run(records, static_cast<int>(runs));
}
