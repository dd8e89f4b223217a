#include "platform/gui/MessageText.h"

#include "GuiTestApp.h"

#include <QFontMetrics>
#include <QMessageBox>
#include <QScreen>

#include <gtest/gtest.h>

using namespace znannia;

// A write error names the file, and a test folder named with 125 Cyrillic letters gives a file
// name of one word wider than the screen: the message box ran past the screen's edge with the
// name cut off. The word is broken into lines that fit; the rest of the text stays as it was.
TEST(MessageText, AWordWiderThanTheScreenIsBrokenIntoLinesThatFit) {
    test::guiApp();
    QString name;
    for (int i = 0; i < 125; ++i)
        name += QChar(0x0416 + i % 20);
    const QString text = QStringLiteral("Помилка запису файлу k507_") + name + QStringLiteral(".Db");
    QMessageBox box;
    const int width = messageTextWidth(&box);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_LT(width, screen->availableGeometry().width());

    const QString broken = breakLongWords(text, box.font(), width);
    EXPECT_TRUE(broken.startsWith(QStringLiteral("Помилка запису файлу k507_")));
    EXPECT_EQ(QString(broken).remove(QLatin1Char('\n')), text);
    const QFontMetrics metrics(box.font());
    const QStringList lines = broken.split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 1);
    for (const QString& line : lines)
        for (const QString& word : line.split(QLatin1Char(' '))) // the box wraps at the blanks
            EXPECT_LE(metrics.horizontalAdvance(word), width) << word.toStdString();

    box.setText(broken);
    EXPECT_LT(box.sizeHint().width(), screen->availableGeometry().width());

    EXPECT_EQ(breakLongWords(QStringLiteral("коротко й ясно\nдругий рядок"), box.font(), width),
              QStringLiteral("коротко й ясно\nдругий рядок"));
}
