// vorn-cli recognize: reads the text of each picture as screen reading does (the same
// preparation, recogniser and matcher) and prints it with the bank's best matches.
#include <QImage>
#include <QImageReader>
#include <QString>
#include <memory>
#include <new>
#include <ostream>

#include "bank/question_bank.h"
#include "cli_args.h"
#include "commands.h"
#include "file_errors.h"
#include "json_writer.h"
#include "loading/indexed_bank_load.h"
#include "recognition/best_reading.h"
#include "recognition/picture_preparation.h"
#include "recognition/text_recogniser.h"
#include "search/queries/read_text_matcher.h"

namespace vorn::cli {
namespace {

// Text format: "IMAGE<TAB>TEXT", then one indented, tab-separated line per match with row, score,
// question and answer; an empty match list leaves just the first line.
void PrintReading(const QuestionBank& bank, const std::string& image, const std::string& text,
                  const ReadTextResult& result, std::ostream& out) {
    out << image << '\t' << text << '\n';
    for (const ReadTextMatch& match : result.matches) {
        out << "  " << match.row << '\t' << match.score << '\t' << bank.Questions(match.row) << '\t'
            << bank.Answers(match.row) << '\n';
    }
}

// Writes one JSON object per picture on its own line, so several pictures give one object per line
// rather than a single array.
void PrintReadingAsJson(const QuestionBank& bank, const std::string& image, const std::string& text,
                        const ReadTextResult& result, std::ostream& out) {
    out << "{\"image\": ";
    WriteJsonString(out, image);
    out << ", \"text\": ";
    WriteJsonString(out, text);
    out << ", \"matches\": [";
    for (std::size_t i = 0; i < result.matches.size(); ++i) {
        const ReadTextMatch& match = result.matches[i];
        out << (i == 0 ? "" : ", ") << "{\"row\": " << match.row << ", \"score\": " << match.score
            << ", \"question\": ";
        WriteJsonString(out, bank.Questions(match.row));
        out << ", \"answer\": ";
        WriteJsonString(out, bank.Answers(match.row));
        out << '}';
    }
    out << "]}\n";
}

std::string TooLarge(QSize size) {
    return "picture too large: " + std::to_string(size.width()) + "x" +
           std::to_string(size.height()) + " pixels, at most " +
           std::to_string(kMostPicturePixels) + " are read";
}

// The picture's reading: the one of its preparations that matches the bank best.
BestReading ReadPicture(TextRecogniser& recogniser, const QImage& picture,
                        const ReadTextMatcher& matcher) {
    // The recogniser reads each preparation of the picture and the matcher scores each text;
    // ReadBestPreparation chooses among them by that score, with kClearReading passed on as its
    // last argument.
    try {
        return ReadBestPreparation(
            recogniser, picture,
            [&matcher](const std::string& text) { return ReadingScore(matcher.Match(text)); },
            kClearReading);
    } catch (const std::bad_alloc&) {
        // Running out of memory on one picture becomes an OutOfMemory fault with empty text, so
        // the remaining pictures are still read.
        return {std::string(), 0, 0, PreparationFault::OutOfMemory};
    }
}

}  // namespace

int RunRecognizeCommand(const Arguments& args, std::ostream& out, std::ostream& err) {
    ParsedArguments parsed;
    // At least one picture is required. Every picture is tried even after one fails, and any
    // failure makes the final status 1.
    if (!ParseArguments(args, {"--bank"}, {"--json"}, parsed) || parsed.positional.empty()) {
        return PrintUsage(err);
    }
    // Whether the recogniser can work is checked before the bank is loaded, so an unavailable
    // reader fails without reading the bank.
    const std::unique_ptr<TextRecogniser> recogniser = CreateTextRecogniser();
    if (const std::string reason = recogniser->Unavailable(); !reason.empty()) {
        err << "vorn-cli recognize: reading is not available: " << reason << '\n';
        return 1;
    }
    QuestionBank bank;
    std::string status;
    const std::string bankPath = BankPathOption(parsed);
    std::unique_ptr<BankIndex> index;
    if (!LoadIndexedBank(bankPath, bank, index, status)) {
        return ReportUnreadable("recognize", bankPath, err);
    }
    // One matcher serves all pictures; it is built from the bank and the index's questions, and
    // both stay alive until the function returns.
    const ReadTextMatcher matcher(bank, index->Questions());
    const bool json = parsed.flags.count("--json") != 0;
    int exitStatus = 0;
    for (const std::string& image : parsed.positional) {
        // reader.size() comes from the picture's header; the product is taken in 64 bits so two
        // large dimensions cannot overflow, and an invalid size lets the picture go on to be
        // decoded.
        QImageReader reader(QString::fromStdString(image));
        // Refused before it is decoded: a small file may hold a huge picture.
        if (const QSize size = reader.size();
            size.isValid() &&
            static_cast<std::int64_t>(size.width()) * size.height() > kMostPicturePixels) {
            err << "vorn-cli recognize: " << image << ": " << TooLarge(size) << '\n';
            exitStatus = 1;
            continue;
        }
        const QImage picture = reader.read();
        if (picture.isNull()) {
            // A missing file is named by the system's reason; a file of another kind by Qt's.
            const std::string reason = reader.error() == QImageReader::FileNotFoundError
                                           ? ReadFailureReason(image)
                                           : reader.errorString().toStdString();
            err << "vorn-cli recognize: " << image << ": " << reason << '\n';
            exitStatus = 1;
            continue;
        }
        // Faults other than TooLarge are all reported as out of memory; a TooLarge fault here
        // names the decoded picture's size.
        const BestReading reading = ReadPicture(*recogniser, picture, matcher);
        if (reading.fault != PreparationFault::None) {
            err << "vorn-cli recognize: " << image << ": "
                << (reading.fault == PreparationFault::TooLarge ? TooLarge(picture.size())
                                                                : "out of memory")
                << '\n';
            exitStatus = 1;
            continue;
        }
        const std::string& text = reading.text;
        // The chosen text is matched again to get the match list that is printed.
        const ReadTextResult result = matcher.Match(text);
        if (json) {
            PrintReadingAsJson(bank, image, text, result, out);
        } else {
            PrintReading(bank, image, text, result, out);
        }
    }
    return exitStatus;
}

}  // namespace vorn::cli
