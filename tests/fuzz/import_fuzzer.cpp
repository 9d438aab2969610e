// Importing any question list into any bank: the bank either stays byte for byte as it was, or
// gains exactly the formatted records of the list (after a CR LF when its last line had none)
// and ends in a line end; the import succeeds exactly when the list holds only whole records.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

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
    Check(outcome.ok == expected.whole, "the import succeeds exactly for whole records", list);
    if (!outcome.ok) {
        Check(bank == oldBank, "a failed import leaves the bank as it was", bank);
        Check(std::filesystem::exists(bankPath) == bankExists, "a failed import makes no bank");
        return 0;
    }
    Check(outcome.records == expected.records, "the import counts the records it adds");
    const bool joined = !oldBank.empty() && !EndsInLineEnd(oldBank) && !expected.appended.empty();
    Check(bank == oldBank + (joined ? "\r\n" : "") + expected.appended,
          "the bank gains exactly the formatted records", bank);
    Check(expected.appended.empty() || EndsInLineEnd(bank), "the bank ends in a line end", bank);
    return 0;
}
