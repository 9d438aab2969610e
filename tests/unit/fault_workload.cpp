/*
 * Builds the fixed workload that the fault helper and the kill test both derive from the same
 * code. The import lists are built once and cached, and ImportListFile turns them into file bytes
 * through FormatRecord. AppendedRecord gives the record for each append step, and
 * IsAppendedQuestion recognises those records by their prefix. SettingsVariants gives four
 * settings sets, each stepping every field.
 */
#include "fault_workload.h"

#include "bank/record_file.h"

namespace vorn::testing::fault {

const std::vector<Record>& ImportList(int k) {
    // The lambda runs once, on the first call, and every later call returns a reference into this
    // static.
    static const auto lists = [] {
        const int sizes[kListCount] = {1, 60, 3};
        std::vector<std::vector<Record>> all(kListCount);
        for (int list = 0; list < kListCount; ++list) {
            const std::string batch = "第" + std::to_string(list) + "批第";
            for (int r = 1; r <= sizes[list]; ++r) {
                std::string answer = "答案" + std::to_string(r);
                // Only list 1 gets the long answers, which makes each of its writes slow.
                if (list == 1) {
                    for (int i = 0; i < 8000; ++i) answer += "长";
                }
                all[list].push_back({batch + std::to_string(r) + "题", answer});
            }
        }
        return all;
    }();
    return lists[k];
}

std::string ImportListFile(int k) {
    std::string bytes;
    for (const Record& record : ImportList(k)) {
        bytes += FormatRecord(
            {FieldValue::MakeText(record.question), FieldValue::MakeText(record.answer)});
    }
    return bytes;
}

std::string ImportListName(int k) { return "list_" + std::to_string(k) + ".txt"; }

Record AppendedRecord(long n) {
    return {"追加题" + std::to_string(n), "追加答案" + std::to_string(n)};
}

// rfind with a start position of 0 only matches at the start, so this is a prefix test.
bool IsAppendedQuestion(const std::string& question) { return question.rfind("追加题", 0) == 0; }

std::vector<Settings> SettingsVariants() {
    std::vector<Settings> variants;
    for (int i = 0; i < 4; ++i) {
        Settings s;
        // For example, i = 3 gives lengths 5 and 7, font sizes 10 and 14, EnterClears 1 and
        // AnswerLeft 0.
        s.KeywordMinLen = 2 + i;
        s.PinyinMinLen = 10 - i;
        s.QuestionFontSize = 16 - 2 * i;
        s.AnswerFontSize = 8 + 2 * i;
        s.EnterClears = i % 2;
        s.AnswerLeft = 1 - i % 2;
        variants.push_back(s);
    }
    return variants;
}

}  // namespace vorn::testing::fault
