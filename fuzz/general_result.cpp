// The general result file as the journal command reads it. Input: the installation's shift k
// (byte 0), the file as the rest. Besides the sanitizers' checks: the runs and the skipped
// stretches account for every byte, the figures are in range, every run writes back to bytes that
// read as that same run, and the journal's JSON is valid JSON holding every run.
#include "FuzzInput.h"

#include "content/TaskTable.h"
#include "results/GeneralResultFile.h"
#include "tools/JournalCommand.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>
#include <vector>

using namespace znannia;
using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const int shift = in.byte();
    const std::string_view bytes = in.rest();

    const GeneralResultDecode decoded = decodeGeneralResultFile(bytes, shift);
    std::size_t covered = fuzz::stretchBytes(decoded.damaged, bytes.size());
    for (const GeneralResultRun& run : decoded.runs) {
        require(run.taskPercents.size() == run.answers.size() && run.taskPercents.size() <= kMaxTasks);
        require(run.percentCorrect >= 0 && run.percentCorrect <= 100 && run.score <= 120 &&
                run.elapsedSeconds >= 0);
        for (const std::int32_t percent : run.taskPercents)
            require(percent >= 0 && percent <= 100);
        covered += (2 * run.taskPercents.size() + 1) * kGeneralRecordSize;

        const GeneralResultDecode again = decodeGeneralResultFile(encodeGeneralResult(run, shift), shift);
        require(again.runs.size() == 1 && again.damaged.empty());
        const GeneralResultRun& back = again.runs[0];
        require(back.fileName == run.fileName && back.pupilName == run.pupilName &&
                back.testName == run.testName && back.score == run.score &&
                back.taskPercents == run.taskPercents && back.answers == run.answers);
    }
    require(covered == bytes.size());

    std::vector<tool::JournalFile> files(1);
    files[0].path = "fuzz.Db";
    files[0].decoded = decoded;
    const std::string json = tool::journalJson(files).dump();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    require(error.error == QJsonParseError::NoError &&
            static_cast<std::size_t>(document.object()["runs"].toArray().size()) == decoded.runs.size());
    return 0;
}
