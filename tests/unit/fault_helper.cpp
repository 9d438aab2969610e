// vorn-fault-helper FOLDER MODE: imports, appends or saves settings in FOLDER in an endless
// loop (MODE import, append or settings) until it is killed. It writes one byte to standard
// output when it starts, and exits with status 1 as soon as an operation fails.
#include <cstdio>
#include <string>

#include "bank/question_bank.h"
#include "fault_workload.h"
#include "import/import_questions.h"
#include "initials/initials.h"
#include "platform/program_arguments.h"

using namespace vorn;
using namespace vorn::testing::fault;

int main(int argc, char** argv) {
    const std::vector<std::string> args = ProgramArguments(argc, argv);
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vorn-fault-helper FOLDER import|append|settings\n");
        return 2;
    }
    const std::string folder = args[0] + "/";
    const std::string& mode = args[1];
    const std::string bank = folder + kBankFileName;
    const std::vector<Settings> variants = SettingsVariants();
    if (std::fputs("r", stdout) < 0 || std::fflush(stdout) != 0) return 1;
    for (long step = 0;; ++step) {
        bool ok = false;
        if (mode == "import") {
            ok = ImportQuestions(folder + ImportListName(step % kListCount), bank).ok;
        } else if (mode == "append") {
            const Record record = AppendedRecord(step);
            ok =
                AppendRecord(bank, record.question, record.answer, TextToInitials(record.question));
        } else if (mode == "settings") {
            ok = SaveSettings(variants[step % variants.size()], folder + kSettingsFileName);
        }
        if (!ok) return 1;
    }
}
