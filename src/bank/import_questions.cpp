#include "bank/import_questions.h"

#include <vector>

#include "bank/field_value.h"
#include "bank/file_io.h"
#include "bank/record_file.h"
#include "initials/initials.h"
#include "platform/codepage.h"

namespace vorn {

ImportOutcome ImportQuestions(const std::string& importPath, const std::string& bankPath,
                              ImportSourceEncoding encoding) {
    ImportOutcome outcome;
    HugeArray<char> bytes;
    if (!ReadWholeFile(importPath, bytes)) return outcome;
    const std::string_view read(bytes.data(), bytes.size());
    const std::string encoded =
        encoding == ImportSourceEncoding::Utf8 ? EncodeCp936(read) : std::string();

    // Everything is read and formatted first, so a file cut short appends nothing at all.
    RecordReader reader(encoding == ImportSourceEncoding::Utf8 ? std::string_view(encoded) : read);
    std::vector<FieldValue> fields;
    std::string records;
    std::size_t count = 0;
    while (!reader.AtEnd()) {
        if (!reader.ReadFields(2, fields)) return outcome;
        const std::string initials = TextToInitials(fields[0].text);
        fields.push_back(FieldValue::FromText(initials));
        records.append(FormatRecord(fields));
        ++count;
    }
    if (!AppendRecordsToFile(bankPath, records)) return outcome;
    outcome.ok = true;
    outcome.records = count;
    return outcome;
}

}  // namespace vorn
