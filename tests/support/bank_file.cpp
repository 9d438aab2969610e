/*
 * Turns each row into a record of three text fields, question, answer and initials, and writes the
 * joined records in binary over the file.
 */
#include "bank_file.h"

#include <fstream>

#include "bank/record_file.h"

namespace vorn::testing {

void WriteBankFile(const std::string& path, const std::vector<BankRow>& rows) {
    std::string bytes;
    for (const BankRow& row : rows) {
        bytes += FormatRecord({FieldValue::MakeText(row.question), FieldValue::MakeText(row.answer),
                               FieldValue::MakeText(row.initials)});
    }
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace vorn::testing
