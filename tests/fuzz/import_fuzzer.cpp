// Importing any question list into any bank: the bank either stays byte for byte as it was, or
// ends in exactly the formatted records of the list, its rows reading as before followed by those
// records, and ends in a line end; the import succeeds exactly when every line of the list is
// text in the encoding read and the list holds only whole records.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bank/question_bank.h"
#include "bank/record_file.h"
#include "fuzz_support.h"
#include "import/import_questions.h"
#include "initials/initials.h"
#include "platform/codepage.h"

namespace vorn::fuzz {
namespace {

struct Expected {
    bool whole = true;  // the list ends after a whole record
    std::size_t records = 0;
    std::string appended;
};

// What the list should add, record by record, as the record format defines it.
Expected ExpectedAppend(const std::string& list) {
    Expected expected;
    RecordReader reader(list);
    std::vector<FieldValue> fields;
    while (!reader.AtEnd()) {
        if (!reader.ReadFields(2, fields)) {
            expected.whole = false;
            return expected;
        }
        const std::string initials = TextToInitials(fields[0].text);
        expected.appended += FormatRecord(
            {fields[0], fields[1],
             initials.empty() ? FieldValue::MakeEmpty() : FieldValue::MakeText(initials)});
        ++expected.records;
    }
    return expected;
}

bool EndsInLineEnd(const std::string& bytes) {
    return !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
}

bool AllAscii(const std::string& bytes) {
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

// The first line of text (from 1) that is not text in the encoding read, or 0: for UTF-8 one
// that is not well formed; for code page 936 one with a byte the code page has no character for,
// or one that is UTF-8 and not ASCII.
std::size_t FirstLineNotIn(const std::string& text, ImportSourceEncoding read) {
    std::size_t line = 1;
    std::string current;
    const auto bad = [read](const std::string& l) {
        if (read == ImportSourceEncoding::Utf8) return !IsWellFormedUtf8(l);
        return !IsWellFormedCp936(l) || (IsWellFormedUtf8(l) && !AllAscii(l));
    };
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\r' && text[i] != '\n') {
            current += text[i];
            continue;
        }
        if (bad(current)) return line;
        if (i < text.size() && text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        current.clear();
        ++line;
    }
    return 0;
}

// The rows of a bank file's bytes, as the program loads them.
std::vector<std::string> Rows(const std::string& bytes) {
    QuestionBank bank;
    std::string status;
    LoadData(Scratch().Write("rows.dat", bytes), bank, status);
    std::vector<std::string> rows;
    for (RowNumber i = 1; i <= bank.QuestionCount(); ++i) {
        rows.push_back(std::string(bank.Questions(i)) + '\0' + std::string(bank.Answers(i)) + '\0' +
                       std::string(bank.Initials(i)));
    }
    return rows;
}

}  // namespace
}  // namespace vorn::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorn;
    using namespace vorn::fuzz;
    FuzzedDataProvider input(data, size);
    const ImportSourceEncoding asked = input.PickValueInArray(
        {ImportSourceEncoding::Cp936, ImportSourceEncoding::Utf8, ImportSourceEncoding::Detect});
    const bool bankExists = input.ConsumeBool();
    const std::string oldBank = bankExists ? input.ConsumeRandomLengthString(256) : std::string();
    const std::string list = input.ConsumeRemainingBytesAsString();

    const std::string bankPath = Scratch().Path("vorn.dat");
    if (bankExists) {
        Scratch().Write("vorn.dat", oldBank);
    } else {
        std::remove(bankPath.c_str());
    }
    const std::string listPath = Scratch().Write("list.txt", list);
    const ImportOutcome outcome = ImportQuestions(listPath, bankPath, asked);

    const ImportSourceEncoding read =
        asked == ImportSourceEncoding::Detect ? DetectImportEncoding(list) : asked;
    Check(outcome.read == read, "the import says which encoding it read");
    const bool marked = read == ImportSourceEncoding::Utf8 && list.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::string text = marked ? list.substr(3) : list;
    const Expected expected =
        ExpectedAppend(read == ImportSourceEncoding::Utf8 ? EncodeCp936(text) : text);
    const std::string bank = Scratch().Read("vorn.dat");
    Check(Scratch().Read("list.txt") == list, "the import leaves the list as it was");
    const std::size_t badLine = FirstLineNotIn(text, read);
    Check(outcome.ok == (expected.whole && badLine == 0),
          "the import succeeds exactly for whole records in the encoding read", list);
    if (badLine != 0) {
        Check(outcome.failure == ImportOutcome::Failure::NotInEncoding && outcome.line == badLine,
              "the import names the first line not in the encoding read", list);
    }
    if (!outcome.ok) {
        Check(bank == oldBank, "a failed import leaves the bank as it was", bank);
        Check(std::filesystem::exists(bankPath) == bankExists, "a failed import makes no bank");
        return 0;
    }
    Check(outcome.records == expected.records, "the import counts the records it adds");
    if (expected.appended.empty()) {
        Check(bank == oldBank, "an import of nothing leaves the bank as it was", bank);
        return 0;
    }
    // Only a comma after the last record's third field gives way, to the line end it lacks.
    const bool commaGone = bank.compare(0, oldBank.size(), oldBank) != 0;
    Check(!commaGone || (oldBank.back() == ',' &&
                         bank.compare(0, oldBank.size() - 1, oldBank, 0, oldBank.size() - 1) == 0),
          "the bank keeps its bytes", bank);
    Check(bank.size() >= expected.appended.size() &&
              bank.compare(bank.size() - expected.appended.size(), std::string::npos,
                           expected.appended) == 0,
          "the bank ends in exactly the formatted records", bank);
    std::vector<std::string> rows = Rows(oldBank);
    for (const std::string& row : Rows(expected.appended)) rows.push_back(row);
    Check(Rows(bank) == rows, "the rows there read as before, the new ones after them", bank);
    Check(EndsInLineEnd(bank), "the bank ends in a line end", bank);
    return 0;
}
