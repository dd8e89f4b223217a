/*
 * Carries the outcome of opening a test into the window in two stages. OpenTestInWindow runs
 * OpenTest on the session and hands its effects to ApplyOpenTestEffects, which draws the
 * announcement, diagram and clock, lists the result files and prepares the title. OpenFollowUp,
 * the second stage, puts that title on its panel and chooses between the idle transition and
 * arming OK. The stages share menu.openedTitle and the session's announcementShowings counter.
 */
#include "TestOpening.h"

#include "platform/FileLookup.h"
#include "platform/gui/ImageOps.h"
#include "results/ui/IdlePicture.h"
#include "shell/Appearance.h"
#include "shell/CaptionRules.h"
#include "shell/ProblemLog.h"
#include "shell/SoundCues.h"
#include "shell/TextBackdrop.h"

namespace znannia {

namespace {

std::filesystem::path testFolder(const MainModel& m) {
    return std::filesystem::path(m.session.package.currentFolder);
}

} // namespace

Image24 NextIdlePicture(MainModel& m, bool count, std::string* error) {
    Session& s = m.session;
    const Image24 ofTest = s.package.testOpen() ? LoadAnnouncement(testFolder(m), error) : Image24();
    Image24 ofSet;
    // The test set's picture is loaded only when no test is open or the open one gave no picture.
    if (ofTest.isNull())
        ofSet =
            LoadAnnouncement(resolvePath(m.programFolder() / kTestBaseFolder / s.package.currentSet), error);
    const IdleSource source =
        chooseIdleSource(!ofTest.isNull(), !ofSet.isNull(), s.announcementShowings == 0);
    // The reset comes after the source is chosen and before the count. With a counter at 2, a
    // counted showing of the test's own picture therefore leaves 1, and an uncounted one leaves 0.
    if (source == IdleSource::TestAnnouncement) s.announcementShowings = 0;
    if (count) s.announcementShowings += 1;
    return BuildIdlePicture(source, ofTest.isNull() ? ofSet : ofTest, m.appearance.pieces.questionWindow,
                            m.appearance.frameColour);
}

void ShowAnnouncement(MainModel& m) {
    // Returning here also leaves the showing counter untouched, as NextIdlePicture has not run
    // yet.
    if (m.appearance.pieces.questionWindow.isNull()) return;
    std::string error;
    // The transition of the open follow-up brings the same picture and counts the showing.
    const Image24 picture = NextIdlePicture(m, false, &error);
    if (!error.empty()) logProblem(error);
    ShowOnControl(m, WindowControl::QuestionWindow, picture);
}

Image24 TestTitlePicture(MainModel& m) {
    const Box& panel = m.layout.titlePanel;
    TaskTextRequest request;
    request.text = m.session.tasks.title;
    request.testFolder = testFolder(m);
    request.width = panel.width * kThreeTimes;
    request.height = panel.height * kThreeTimes;
    request.boldStyle = m.decor.questionBold;
    request.slot = slot::kTitle;
    request.colour = m.appearance.questionTextColour;
    request.startSize = kTitleStartSize;
    const TaskTextOutcome outcome = RenderTaskText(m.typeset, TextBackdrop(m), request);
    if (!outcome.error.empty()) logProblem(outcome.error);
    const Image24& drawn = m.typeset.bitmaps.image(slot::kTitle);
    Image24 title = drawn.isNull() ? m.appearance.pieces.titlePanel : reduce3x3(drawn);
    // Released only after `title` has been made, since `drawn` is bound to this slot's image. When
    // nothing was drawn, the title is the plain panel piece.
    m.typeset.bitmaps.release(slot::kTitle);
    return title;
}

void ApplyOpenTestEffects(MainModel& m, const OpenTestEffects& fx) {
    if (!fx.writableFailure.empty()) logProblem(fx.writableFailure);
    if (fx.showAnnouncement) ShowAnnouncement(m);
    // What stands above applies to a failed opening too; everything below needs a loaded test.
    if (!fx.loaded) return;

    if (fx.showTestSetName) m.testSetCaption = testSetCaption(m.session.package.currentSet, m.scale().min);
    if (fx.drawTestTitle) m.menu.openedTitle = TestTitlePicture(m);
    m.shell.skipButtonShown = fx.skipVisible;
    m.notify(WindowControl::SkipButton);
    DrawOpenedDiagramAndClock(m, fx);
    if (fx.noFreeResultName)
        logProblem("every result file name of this mode is taken in " + m.session.package.currentFolder);
    ListResultFiles(m, fx.settingsFolder, fx.results);
    SetResultCaption(m, fx.results.count);
    m.notifyCaptions();
    if (fx.keyboardLayout) m.keyboard->activate(*fx.keyboardLayout);
    if (fx.stopMusic) PlayMusic(m, "Start", false);
}

// The folder is remembered along with the files because ReopenResultsFolder later makes it the
// current test folder again.
void ListResultFiles(MainModel& m, const std::filesystem::path& folder, const ResultFileCount& files) {
    m.menu.resultFiles = files;
    m.menu.resultPupils = ReadStoredRunPupils(folder, files);
    m.menu.resultsFolder = folder;
}

std::string ReopenResultsFolder(MainModel& m) {
    TestPackageState& package = m.session.package;
    if (package.testOpen() || m.menu.resultsFolder.empty()) return {};
    // The check above guarantees a non-empty string, so back() is valid. The folder is given a
    // closing slash when it lacks one: "Base/Test" becomes "Base/Test/".
    std::string folder = m.menu.resultsFolder.string();
    if (folder.back() != '/') folder += '/';
    package.currentFolder = folder;
    return ReloadTestFile(m.session);
}

void RedrawFlower(MainModel& m, int reachedCount, bool allPale, int creditAttempt) {
    const Session& s = m.session;
    FlowerDiagram& d = m.runPictures.diagram;
    FlowerDiagram::RefreshBatch batch(d);
    d.DrawFlower(s.run.taskCount, reachedCount, allPale, creditAttempt);
    d.DrawModeSign(s.mode(), s.run.hintsUsed);
    d.DrawResultName(s.resultName, s.settings.sorting, true);
}

void DrawOpenedDiagramAndClock(MainModel& m, const OpenTestEffects& fx) {
    RunPictures& r = m.runPictures;
    // With no tasks the flower is not redrawn, but the diagram's picture is still put on its
    // control.
    if (fx.diagramTasks > 0) RedrawFlower(m, 0, true, m.session.run.creditAttempt);
    ShowOnControl(m, WindowControl::Diagram, r.diagram.picture());
    r.clock.setTimeLimit(fx.clockMinutes);
    r.clock.rebuildFace(0);
    ShowOnControl(m, WindowControl::Clock, r.clock.DrawClock(0, false));
}

OpenTestEffects OpenTestInWindow(MainModel& m, const std::string& name) {
    // A stored run on display goes with the test it was read into.
    m.result.storedRunShown = false;
    const OpenTestEffects fx = OpenTest(m.session, name);
    ApplyOpenTestEffects(m, fx);
    return fx;
}

FollowUpNext OpenFollowUp(MainModel& m) {
    Session& s = m.session;
    if (!s.run.awaitingOk) {
        s.run.okArmed = false;
        ShowOkIdle(m);
    }
    if (!s.run.skipArmed) ShowSkipIdle(m);
    // Past the starting position only the idle buttons are refreshed; the title, answer area and
    // info strip stay as they are.
    if (s.run.position != 0) return FollowUpNext::Done;

    if (!m.menu.openedTitle.isNull()) {
        ShowOnControl(m, WindowControl::TitlePanel, m.menu.openedTitle);
        // Emptied once shown, so a later follow-up without a newly prepared title leaves the panel
        // alone.
        m.menu.openedTitle = Image24();
    }
    ShowOnControl(m, WindowControl::AnswerArea, m.appearance.pieces.answerArea);
    ShowOnControl(m, WindowControl::InfoStrip, m.appearance.pieces.infoStrip);
    // Both conditions must hold. In a newly entered folder a counter of 0 or 1 asks for the
    // transition and returns without arming OK; at 2, or when the same folder is opened again,
    // control falls through to the arming below.
    if (s.announcementShowings < 2 && s.package.currentFolder != s.package.previousFolder)
        return FollowUpNext::StartIdleTransition;
    if (s.testLoaded) {
        s.run.okArmed = true;
        ShowOkButton(m, true);
    }
    return FollowUpNext::Done;
}

} // namespace znannia
