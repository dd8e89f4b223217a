// znannia-resume-review PROGRAM_FOLDER OUT_FOLDER: screenshots of the offer of an interrupted run
// over the main window at start-up, at 800 x 600 and 1920 x 1080 — the offer, the teacher's
// password asked before discarding, a wrong password, the offer of a finished run whose results
// were not written — and of the main window once the run resumed. It works on a copy of the
// program folder in which it leaves an interrupted run of the demo test, and removes it afterwards.
#include "ReviewSupport.h"

#include "config/DecorSettings.h"
#include "content/TestPackage.h"
#include "platform/Cp1251.h"
#include "platform/gui/DesktopShell.h"
#include "platform/gui/DisplayCheck.h"
#include "platform/gui/Fonts.h"
#include "run/Evaluation.h"
#include "run/OpenTest.h"
#include "run/RunJournal.h"
#include "shell/MainWindow.h"
#include "shell/ResumeDialog.h"
#include "shell/RunController.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

using namespace znannia;

namespace {

namespace fs = std::filesystem;

constexpr const char* kDemoTest = "Хімія";
constexpr int kTasksAnswered = 3;

void pump(int ms = 30) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

/// Leaves an interrupted run of the demo test in the folder: a pupil registered, three tasks
/// answered, four minutes used; `finished` runs it to its end screen.
void leaveInterruptedRun(const fs::path& folder, bool finished) {
    auto s = std::make_unique<Session>();
    s->programFolder = folder;
    s->package.currentSet = FindDefaultTestSet(folder);
    if (OpenTest(*s, kDemoTest).count <= 0) {
        std::fprintf(stderr, "cannot open the demo test %s\n", kDemoTest);
        return;
    }
    s->settings.personification = false; // the pupil is named here instead
    s->run.pupilName = utf8ToCp1251("Коваленко Оксана");
    s->run.pupilClass = utf8ToCp1251("7-Б");
    RunJournal journal;
    const std::function<void(RunEffects)> drive = [&](RunEffects fx) {
        for (int guard = 0; guard < 100; ++guard) {
            journal.Record(*s, fx.journal);
            if (fx.startRunNextTick) {
                fx = StartRun(*s);
            } else if (fx.startAnswerTimer) {
                fx = EvaluateAnswer(*s).next;
            } else if (fx.question) {
                fx = PrepareTaskPresentation(*s).effects;
            } else {
                return;
            }
        }
    };
    drive(PressOk(*s));
    for (int second = 0; second < 4 * 60 + 12; ++second) {
        ClockTick(*s);
        journal.RecordClock(*s);
    }
    const int answers = finished ? s->run.taskCount : kTasksAnswered;
    for (int k = 0; k < answers && s->run.running; ++k) {
        s->run.answerComplete = true; // judged as it stands: unmarked
        drive(PressOk(*s));
    }
    journal.Release();
}

/// The window as it shows, with the matching list of a resumed matching task and the dialog over it.
QImage withDialog(MainWindow& window, QWidget* dialog) {
    QImage frame = window.grab().toImage();
    QPainter p(&frame);
    MatchingListWindow& list = window.run().answers().matching().list();
    if (list.isVisible()) p.drawImage(list.pos() - window.mapToGlobal(QPoint(0, 0)), list.grab().toImage());
    if (dialog) p.drawImage(dialog->pos() - window.pos(), dialog->grab().toImage());
    return frame;
}

void save(const QImage& image, const fs::path& file) {
    if (!image.save(QString::fromStdString(file.string())))
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
    std::printf("%s\n", file.c_str());
}

QPushButton* buttonOf(QWidget& dialog, const QString& text) {
    for (QPushButton* b : dialog.findChildren<QPushButton*>())
        if (b->text() == text && b->isVisible()) return b;
    return nullptr;
}

int shoot(const fs::path& folder, const fs::path& out, QSize screen, bool finished) {
    leaveInterruptedRun(folder, finished);
    const std::string size = std::to_string(screen.width()) + "x" + std::to_string(screen.height());
    DesktopShell desktop;
    MainWindow::Options options = review::shotWindowOptions(folder, screen);
    options.manualRunTimers = true;
    options.showMessage = [](const QString& text) {
        std::fprintf(stderr, "%s\n", text.toUtf8().constData());
    };
    MainWindow* shown = nullptr;
    int offers = 0;
    options.askResume = [&](const ResumeOffer& offer) {
        ++offers;
        // The dialog is modal: it is shot from inside its own event loop.
        QTimer::singleShot(50, [&, finished] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || !shown) return;
            if (finished) {
                save(withDialog(*shown, dialog), out / (size + "-4-finished-offer.png"));
                buttonOf(*dialog, QStringLiteral("Продовжити"))->click();
                return;
            }
            save(withDialog(*shown, dialog), out / (size + "-1-offer.png"));
            buttonOf(*dialog, QStringLiteral("Відкинути…"))->click();
            pump();
            save(withDialog(*shown, dialog), out / (size + "-2-password.png"));
            if (auto* password = dialog->findChild<QLineEdit*>()) password->setText(QStringLiteral("111"));
            buttonOf(*dialog, QStringLiteral("Відкинути"))->click();
            pump();
            save(withDialog(*shown, dialog), out / (size + "-3-wrong-password.png"));
            buttonOf(*dialog, QStringLiteral("Назад"))->click();
            pump();
            buttonOf(*dialog, QStringLiteral("Продовжити"))->click();
        });
        return AskToResume(shown, offer, shown->model().scale());
    };
    MainWindow window(desktop, options);
    shown = &window;
    const Box& w = window.model().layout.window;
    window.setGeometry(0, 0, w.width, w.height);
    window.show();
    QElapsedTimer t;
    t.start();
    while (offers == 0 && t.elapsed() < 5000)
        pump(10);
    if (offers != 1) {
        std::fprintf(stderr, "%s: the interrupted run was not offered\n", size.c_str());
        return 1;
    }
    window.run().settle();
    // A resumed matching task opens its list as a presented one does.
    MatchingListWindow& list = window.run().answers().matching().list();
    while (list.opening())
        list.animationTick();
    pump();
    save(withDialog(window, nullptr),
         out / (size + (finished ? "-5-finished-resumed.png" : "-6-resumed.png")));
    window.run().journal().Release();
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.path().extension() == kRunJournalExtension) fs::remove(entry.path());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    return review::runFullScreenShots(
        argc, argv, "znannia-resume-review", [](const fs::path& folder, const fs::path& out, QSize screen) {
            return shoot(folder, out, screen, false) + shoot(folder, out, screen, true);
        });
}
