#include "loading/indexed_bank_load.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bank/bank_filler.h"
#include "platform/codepage.h"
#include "platform/file_io.h"
#include "platform/utf8.h"
#include "search/index/text_fold.h"

namespace vorn {
namespace {

// One character of the code page as the loader writes it: its UTF-8, its folded UTF-8 and its
// readings symbol. Each UTF-8 is copied as four bytes and the cursor moved by its length, so
// the byte after each holds something else.
struct LoadChar {
    char text[3];
    unsigned char lengths;  // of text, and of folded times 4
    char folded[3];
    unsigned char symbol;

    std::size_t TextLength() const { return lengths & 3U; }
    std::size_t FoldedLength() const { return lengths >> 2U; }
};
static_assert(sizeof(LoadChar) == 8);

// Every character code NextCp936Code gives, and every ASCII byte, worked out once.
const std::vector<LoadChar>& LoadChars() {
    static const std::vector<LoadChar> chars = [] {
        std::vector<LoadChar> table(0x10000);
        for (unsigned code = 0; code < table.size(); ++code) {
            const char32_t c = DecodeCp936Code(code);
            const char32_t folded = FoldCodePoint(c);
            LoadChar& entry = table[code];
            std::int32_t textLength = 0;
            utf8::Append(entry.text, textLength, c);
            std::int32_t foldedLength = 0;
            utf8::Append(entry.folded, foldedLength, folded);
            entry.lengths = static_cast<unsigned char>(textLength | foldedLength << 2);
            entry.symbol = ReadingsColumn::SymbolOf(folded);
        }
        return table;
    }();
    return chars;
}

// How many bytes one field took in each column.
struct Written {
    std::size_t text = 0;
    std::size_t folded = 0;
    std::size_t symbols = 0;
};

// Writes the UTF-8 of a field's code page 936 bytes to text and its folded form to folded; with
// kSymbols its readings symbols to symbols too, each rare one noted in readings at its offset,
// symbols being at symbolsStart in the column's bytes. Each needs the room PlainFieldWriter
// gives a decoded field; symbols, a byte per code page byte.
template <bool kSymbols>
Written WriteCharacters(std::string_view cp936, char* text, char* folded, char* symbols,
                        ReadingsColumn::Writer* readings, std::size_t symbolsStart) {
    const LoadChar* const chars = LoadChars().data();
    const auto* p = reinterpret_cast<const unsigned char*>(cp936.data());
    const auto* const end = p + cp936.size();
    char* t = text;
    char* f = folded;
    char* s = symbols;
    while (p < end) {
        if (*p < 0x80) {
            const auto* const run = p;
            p = Cp936AsciiRunEnd(p, end);
            const auto length = static_cast<std::size_t>(p - run);
            std::memcpy(t, run, length);
            t += length;
            f += FoldTextInto({reinterpret_cast<const char*>(run), length}, f);
            if constexpr (kSymbols) {
                for (const auto* c = run; c < p; ++c) {
                    const unsigned char symbol = chars[*c].symbol;
                    *s = static_cast<char>(symbol);
                    s += symbol != ReadingsColumn::kSkipped ? 1 : 0;
                }
            }
            continue;
        }
        const unsigned code = NextCp936Code(p, end);
        const LoadChar& c = chars[code];
        std::memcpy(t, c.text, 4);
        t += c.TextLength();
        std::memcpy(f, c.folded, 4);
        f += c.FoldedLength();
        if constexpr (kSymbols) {
            *s = static_cast<char>(c.symbol);
            if (c.symbol == ReadingsColumn::kRareSymbol) {
                readings->NoteRare(symbolsStart + static_cast<std::size_t>(s - symbols),
                                   FoldCodePoint(DecodeCp936Code(code)));
            }
            s += c.symbol != ReadingsColumn::kSkipped ? 1 : 0;
        }
    }
    return {static_cast<std::size_t>(t - text), static_cast<std::size_t>(f - folded),
            static_cast<std::size_t>(s - symbols)};
}

// Writes the search index's columns while the bank's are written: the folded questions and
// initials and the questions' readings. Answers are written as LoadData writes them.
class IndexingFieldWriter {
public:
    void Quoted(BankField field, std::string_view cp936, TextColumn& column) {
        switch (field) {
            case BankField::Question:
                WriteQuestion(cp936, column);
                break;
            case BankField::Answer:
                PlainFieldWriter().Quoted(field, cp936, column);
                break;
            case BankField::Initials:
                WriteInitials(cp936, column);
                break;
        }
    }

    void Text(BankField field, std::string_view text, TextColumn& column) {
        column.Append(text);
        if (field == BankField::Answer) return;
        TextColumn& folded = field == BankField::Question ? questions_ : initials_;
        folded.AppendFilled(3 * text.size(), [text](char* out) { return FoldTextInto(text, out); });
        if (field == BankField::Question) readings_.AppendFolded(folded.Row(folded.RowCount()));
    }

    void Reserve(std::size_t bytes, std::size_t rows) {
        questions_.Reserve(bytes, rows);
        initials_.Reserve(bytes, rows);
        readings_.Symbols().Reserve(bytes, rows);
    }

    // Appends the rows rest wrote, giving its memory back column by column.
    void AppendRows(IndexingFieldWriter rest) {
        questions_.AppendRows(std::move(rest.questions_));
        initials_.AppendRows(std::move(rest.initials_));
        readings_.AppendRows(std::move(rest.readings_));
    }

    std::unique_ptr<BankIndex> Finish() {
        return std::make_unique<BankIndex>(FoldedColumn::FromSearchedText(std::move(questions_)),
                                           FoldedColumn::FromSearchedText(std::move(initials_)),
                                           ReadingsColumn(std::move(readings_)));
    }

private:
    void WriteQuestion(std::string_view cp936, TextColumn& column) {
        const std::size_t room = MaxDecodedSize(cp936.size());
        TextColumn& symbols = readings_.Symbols();
        const std::size_t symbolsStart = symbols.Bytes().size();
        Written written;
        column.AppendFilled(room, [&](char* text) {
            questions_.AppendFilled(room, [&](char* folded) {
                symbols.AppendFilled(cp936.size(), [&](char* symbol) {
                    written = WriteCharacters<true>(cp936, text, folded, symbol, &readings_,
                                                    symbolsStart);
                    return written.symbols;
                });
                return written.folded;
            });
            return written.text;
        });
    }

    void WriteInitials(std::string_view cp936, TextColumn& column) {
        const std::size_t room = MaxDecodedSize(cp936.size());
        Written written;
        column.AppendFilled(room, [&](char* text) {
            initials_.AppendFilled(room, [&](char* folded) {
                written = WriteCharacters<false>(cp936, text, folded, nullptr, nullptr, 0);
                return written.folded;
            });
            return written.text;
        });
    }

    TextColumn questions_{FoldedColumn::kSeparator};
    TextColumn initials_{FoldedColumn::kSeparator};
    ReadingsColumn::Writer readings_;
};

// Sizes every column once for the records of fileBytes of the file, so that none outgrows its
// pages and is moved while the other thread faults pages in: moving pages stops both threads'
// faults and makes both processors drop what they cached of the addresses. No column holds more
// than the stretch's text decoded; a column outgrowing its size all the same (ill-formed bytes
// decode to three each, records far shorter than usual need more row starts) grows as ever.
// What is never written costs address space only, given back when the columns are done. Without
// the address space to spare, the columns just grow.
void ReserveColumns(std::size_t fileBytes, QuestionBank& bank, IndexingFieldWriter& writer) {
    // Well-formed code page 936 takes at most 3 bytes of UTF-8 for 2 of its own.
    const std::size_t bytes = fileBytes / 2 * 3 + 4;
    // Records are rarely shorter than this, quotes, commas and line end included.
    constexpr std::size_t kShortRecordBytes = 16;
    const std::size_t rows = fileBytes / kShortRecordBytes + 1;
    try {
        bank.Fill([&](TextColumn& questions, TextColumn& answers, TextColumn& initials) {
            for (TextColumn* column : {&questions, &answers, &initials}) {
                column->Reserve(bytes, rows);
            }
        });
        writer.Reserve(bytes, rows);
    } catch (const std::bad_alloc&) {
    }
}

// Gives back the pages the bank's columns were sized for and never filled.
void ShrinkColumns(QuestionBank& bank) {
    bank.Fill([](TextColumn& questions, TextColumn& answers, TextColumn& initials) {
        for (TextColumn* column : {&questions, &answers, &initials}) column->ShrinkToFit();
    });
}

// The records from a guessed record start to the end of the file, read on a thread of their own.
struct SecondHalf {
    QuestionBank bank;
    IndexingFieldWriter writer;
    bool read = false;

    void Read(const AppendedFileReading& file, std::size_t from) noexcept {
        try {
            ReserveColumns(file.Size() - from, bank, writer);
            BankFiller<IndexingFieldWriter> filler(bank, writer, nullptr);
            read = file.ReadInPieces(
                from, AppendedFileReading::kToTheEnd,
                [&filler](std::string_view bytes, bool last) { return filler.Fill(bytes, last); });
        } catch (...) {
            // Whatever stopped this half (running out of memory, mostly) is left to the first
            // thread, which then meets it on its own and ends as a load on one thread does.
        }
    }
};

// A thread joined however the scope holding it is left.
struct JoinedThread {
    std::thread thread;
    JoinedThread() = default;
    JoinedThread(const JoinedThread&) = delete;
    JoinedThread& operator=(const JoinedThread&) = delete;
    ~JoinedThread() {
        if (thread.joinable()) thread.join();
    }
};

// Where a record most likely starts past the middle of the file: after a line end (CR LF as
// records are written, or a lone LF) followed by a quote, within a stretch of bytes there. 0 when
// there is none.
std::size_t GuessRecordStartPastMiddle(const AppendedFileReading& file) {
    constexpr std::size_t kStretch = std::size_t{64} << 10;
    const std::size_t middle = file.Size() / 2;
    std::size_t start = 0;
    const bool read =
        file.ReadInPieces(middle, middle + kStretch, [&](std::string_view bytes, bool last) {
            if (!last) return std::size_t{0};
            const std::size_t found = bytes.find("\n\"");
            if (found != std::string_view::npos) start = middle + found + 1;
            return bytes.size();
        });
    return read ? start : 0;
}

// Fills bank and writer from the file. Reading records carries nothing from one to the next, so
// when the first thread's records end exactly where the second thread's began, the second's are
// those one thread would have read; otherwise they are thrown away and the first thread reads on
// alone. False when a read fails; joined says whether the second thread's records were kept.
bool FillBank(const AppendedFileReading& file, QuestionBank& bank, IndexingFieldWriter& writer,
              std::size_t twoThreadBytes, bool& joined) {
    BankFiller<IndexingFieldWriter> filler(bank, writer, nullptr);
    std::size_t used = 0;
    const auto fill = [&filler, &used](std::string_view bytes, bool last) {
        const std::size_t took = filler.Fill(bytes, last);
        used += took;
        return took;
    };
    const std::size_t split = file.Size() >= twoThreadBytes ? GuessRecordStartPastMiddle(file) : 0;
    ReserveColumns(split != 0 ? split : file.Size(), bank, writer);
    if (split != 0) {
        SecondHalf second;
        {
            JoinedThread reading;
            try {
                reading.thread = std::thread([&second, &file, split] { second.Read(file, split); });
            } catch (...) {
                // No second thread to be had: this one reads on alone.
            }
            // One byte past the split, so that a record ending there is read, and one running
            // on past it is not.
            if (!file.ReadInPieces(0, split + 1, [&fill](std::string_view bytes, bool) {
                    return fill(bytes, false);
                })) {
                return false;
            }
        }
        if (used == split && second.read) {
            bank.AppendRows(std::move(second.bank));
            writer.AppendRows(std::move(second.writer));
            joined = true;
            return true;
        }
    }
    return file.ReadInPieces(used, AppendedFileReading::kToTheEnd, fill);
}

}  // namespace

bool LoadIndexedBank(const std::string& path, QuestionBank& bank, std::unique_ptr<BankIndex>& index,
                     std::string& statusText, std::size_t twoThreadBytes, bool* joinedHalves) {
    bool joined = false;
    if (joinedHalves != nullptr) *joinedHalves = false;
    // A bank too big for the memory there is ends the loading, never the program.
    try {
        IndexingFieldWriter writer;
        const bool loaded =
            LoadBankInPieces(path, bank, statusText, [&](const AppendedFileReading& file) {
                return FillBank(file, bank, writer, twoThreadBytes, joined);
            });
        if (joinedHalves != nullptr) *joinedHalves = loaded && joined;
        ShrinkColumns(bank);
        index = loaded ? writer.Finish() : std::make_unique<BankIndex>(bank);
        return loaded;
    } catch (const std::bad_alloc&) {
        bank = QuestionBank();
        statusText = kOutOfMemoryText;
        index = std::make_unique<BankIndex>(bank);
        return false;
    }
}

}  // namespace vorn
