// Bank loading over any bytes: LoadData must give exactly the rows that a plain loop of
// RecordReader::ReadFields gives, as well-formed UTF-8, without touching the file; rows written
// back with FormatRecord must load again unchanged.
#include <unicode/utf8.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "fuzz_support.h"

namespace vorn::fuzz {
namespace {

// U8_NEXT moves i past one character and gives a negative code point for an ill-formed sequence,
// so the first bad sequence ends the scan with false.
bool IsWellFormedUtf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const auto length = static_cast<std::int32_t>(text.size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
    }
    return true;
}

// An empty text becomes an empty field; any other text becomes a text field.
FieldValue AsField(std::string_view text) {
    return text.empty() ? FieldValue::MakeEmpty() : FieldValue::MakeText(std::string(text));
}

// A text goes back into a file unchanged unless it holds a quote (which ends a quoted field)
// or U+FFFD (bytes that decoded to nothing; it encodes as '?').
bool SurvivesWriting(std::string_view text) {
    return text.find('"') == std::string_view::npos &&
           text.find("\xEF\xBF\xBD") == std::string_view::npos;
}

// Rows compare equal only when all three texts match.
struct Row {
    std::string_view question, answer, initials;
    bool operator==(const Row& other) const {
        return question == other.question && answer == other.answer && initials == other.initials;
    }
};

Row RowOf(const QuestionBank& bank, RowNumber i) {
    return {bank.Questions(i), bank.Answers(i), bank.Initials(i)};
}

// Every call writes the same vorn.dat, so the load in the rewrite check replaces the input file.
// The load must succeed and report LoadedText of its row count.
QuestionBank Load(std::string_view bytes) {
    const std::string path = Scratch().Write("vorn.dat", bytes);
    QuestionBank bank;
    std::string status;
    Check(LoadData(path, bank, status), "a readable bank file loads");
    Check(status == LoadedText(bank.QuestionCount()), "the status text gives the count", status);
    Check(Scratch().Read("vorn.dat") == bytes, "loading leaves the file as it was");
    return bank;
}

void CheckAgainstReader(std::string_view bytes, const QuestionBank& bank) {
    RecordReader reader(bytes);
    std::vector<FieldValue> fields;
    RowNumber rows = 0;
    // The reader walks the raw bytes, three fields per record, without going through LoadData; the
    // nth record it finds must be row n of the bank.
    while (!reader.AtEnd()) {
        reader.ReadFields(3, fields);
        ++rows;
        // This is checked before RowOf, so no row number past the bank's count is ever asked for.
        Check(rows <= bank.QuestionCount(), "the bank holds every record the reader finds");
        const Row row = RowOf(bank, rows);
        Check(row == Row{fields[0].text, fields[1].text, fields[2].text},
              "a loaded row is the three fields the reader reads", row.question);
        for (const std::string_view text : {row.question, row.answer, row.initials}) {
            Check(IsWellFormedUtf8(text), "loaded text is well-formed UTF-8", text);
        }
    }
    // Together with the check inside the loop, this makes the two counts equal, with no extra rows
    // on either side.
    Check(rows == bank.QuestionCount(), "the bank holds no row the reader does not find");
}

void CheckRewrite(const QuestionBank& bank) {
    std::vector<Row> kept;
    std::string file;
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        const Row row = RowOf(bank, i);
        // A row holding any text that would not come back unchanged is left out of both the file
        // and the expected rows, which keeps the two in step.
        if (!SurvivesWriting(row.question) || !SurvivesWriting(row.answer) ||
            !SurvivesWriting(row.initials)) {
            continue;
        }
        kept.push_back(row);
        // The records are joined as FormatRecord gives them, and the result is loaded like any
        // fuzz input.
        file += FormatRecord({AsField(row.question), AsField(row.answer), AsField(row.initials)});
    }
    const QuestionBank again = Load(file);
    Check(again.QuestionCount() == kept.size(), "rewritten rows load as as many rows", file);
    for (RowNumber i = 1; i <= again.QuestionCount(); ++i) {
        // The index is kept[i - 1] because bank rows number from 1 and the vector from 0.
        Check(RowOf(again, i) == kept[i - 1], "a rewritten row loads unchanged", file);
    }
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn::fuzz;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The input is loaded, compared with the reader's records, then written back and reloaded. The
    // reload overwrites vorn.dat, which is no longer needed by then.
    const vorn::QuestionBank bank = Load(bytes);
    CheckAgainstReader(bytes, bank);
    CheckRewrite(bank);
    return 0;
}
