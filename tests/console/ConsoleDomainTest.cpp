// The console's plain parts: the allowed addresses, the class table's cells and grades, the
// spreadsheet export and the settings file.
#include "ConsoleTestSupport.h"

#include "console/AddressFilter.h"
#include "console/ClassTable.h"
#include "console/ConsoleSettings.h"

#include <gtest/gtest.h>

using namespace znannia;
using namespace znannia::console;
using namespace znannia::console::testing;

namespace {

std::uint32_t ip(const char* text) {
    const auto o = parseIpv4(text);
    EXPECT_TRUE(o.has_value()) << text;
    return o ? (std::uint32_t{(*o)[0]} << 24 | std::uint32_t{(*o)[1]} << 16 | std::uint32_t{(*o)[2]} << 8 |
                std::uint32_t{(*o)[3]})
             : 0;
}

ClassRow rowOf(PupilRun& run) {
    ClassRow row;
    // The row is built from the message as read back, not from the run itself, so set every field
    // of the run before calling this.
    row.result = readResultMessage(messageOf(run)).message;
    row.key = runKey(row.result);
    row.receivedAt = "2024-09-05 08:03:04";
    row.sender = "192.168.1.23";
    return row;
}

} // namespace

TEST(AddressFilter, TheTeachersListDecidesWhoMaySend) {
    const std::vector<Ipv4Network> local{{ip("192.168.1.0"), 24}};
    struct Case {
        const char* list;
        const char* address;
        bool allowed;
    };
    const Case cases[] = {
        {"local", "192.168.1.23", true},
        {"local", "127.0.0.1", true},
        {"local", "192.168.2.23", false},
        {"local", "10.0.0.1", false},
        {"10.0.0.0/8", "10.200.3.4", true},
        {"10.0.0.0/8", "192.168.1.23", false}, // the own network only with "local"
        {"10.1.2.3", "10.1.2.3", true},
        {"10.1.2.3", "10.1.2.4", false},
        {"172.16.5.77/16, local", "172.16.200.1", true},
        {"0.0.0.0/0", "8.8.8.8", true},
    };
    for (const Case& c : cases) {
        const auto list = parseAllowList(c.list);
        ASSERT_TRUE(list.has_value()) << c.list;
        EXPECT_EQ(allows(*list, local, ip(c.address)), c.allowed) << c.list << " / " << c.address;
    }
    std::string error;
    // One unusable entry refuses the whole list: "local" is fine in the first case, but 300 does
    // not fit an octet.
    for (const char* bad : {"local, 300.1.1.1", "10.0.0.0/33", "10.0.0.0/", "school.lan", "10.0.0.0/8x"}) {
        EXPECT_FALSE(parseAllowList(bad, &error).has_value()) << bad;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_EQ(allowListText(*parseAllowList("10.1.2.3/8 local 192.168.0.7")),
              "local, 10.0.0.0/8, 192.168.0.7");
}

TEST(ClassTable, CellsShowTheRunAsTheTeacherReadsIt) {
    // The space after the name must be gone from the cell, and an empty class stays an empty cell.
    PupilRun run = pupilRun("Петренко Олена ", "", WorkMode::Training, 80, 1);
    // 3725 s is 1 h, 2 min and 5 s, hence 1:02:05 below.
    run.session->run.elapsedSeconds = 3725;
    const ClassRow row = rowOf(run);
    const std::vector<std::string> expected{
        "Петренко Олена", "", "Алгебра", "Тренінг", "8", "67", "1:02:05", "05.09.24 08:03:01"};
    // The expected strings stand in the order of the ClassColumn values; a new column needs its
    // own string here, since the index is not checked.
    for (int c = 0; c < kClassColumns; ++c)
        EXPECT_EQ(cellText(row, static_cast<ClassColumn>(c), 12), expected[static_cast<std::size_t>(c)]) << c;
    EXPECT_EQ(elapsedText(95), "1:35");
    EXPECT_EQ(elapsedText(-4), "0:00");
    // Sorting by time is numeric, by "when" chronological across months.
    PupilRun quick = pupilRun("Коваль Іван");
    quick.session->run.elapsedSeconds = 95;
    quick.result.date = "01.10.24";
    const ClassRow later = rowOf(quick);
    // As text "1:02:05" would come before "1:35"; the key compares 95 s with 3725 s.
    EXPECT_LT(sortKey(later, ClassColumn::Time, 12), sortKey(row, ClassColumn::Time, 12));
    // As text 01.10.24 would come before 05.09.24, though October follows September.
    EXPECT_LT(sortKey(row, ClassColumn::When, 12), sortKey(later, ClassColumn::When, 12));
}

TEST(ClassTable, GradesAndTheirBandsOnTheTeachersScale) {
    struct Case {
        int score;
        int percent;
        int scale;
        int grade;
        GradeLevel band;
    };
    // The grade is score × scale / 120 with the fraction dropped: 84 gives 8.4, so 8. A score
    // above zero gets at least 1, as 5 points (0.5) show, while 0 stays 0. The band does not hang
    // on the bare grade: 60 points are Middle both as 6 of 12 and as 2 of 5.
    const Case cases[] = {
        {120, 100, 12, 12, GradeLevel::High}, {84, 70, 12, 8, GradeLevel::Sufficient},
        {25, 20, 12, 2, GradeLevel::Low},     {5, 4, 12, 1, GradeLevel::Low},
        {0, 0, 12, 0, GradeLevel::Low},       {60, 50, 12, 6, GradeLevel::Middle},
        {60, 50, 5, 2, GradeLevel::Middle},   {100, 90, 60, 50, GradeLevel::High},
    };
    for (const Case& c : cases) {
        ResultMessage m;
        m.score120 = c.score;
        m.percentCorrect = c.percent;
        EXPECT_EQ(gradeOf(m, c.scale), c.grade) << c.score << "/" << c.scale;
        EXPECT_EQ(bandOf(m, c.scale), c.band) << c.score << "/" << c.scale;
    }
}

TEST(ClassTable, TheSpreadsheetFileHasTheTableAndTheTasksAndRunsNoFormula) {
    PupilRun plain = pupilRun("Петренко Олена", "10-Б");
    PupilRun hostile = pupilRun("=HYPERLINK(\"http://x\";\"y\")", "", WorkMode::Training, 120, 0, "Y100");
    const std::string csv = classCsv({rowOf(plain), rowOf(hostile)}, 12);
    // The export must begin with the UTF-8 byte order mark, by which spreadsheet programs
    // recognise the encoding of the Cyrillic text.
    ASSERT_EQ(csv.rfind("\xEF\xBB\xBF", 0), 0u);
    std::vector<std::string> lines;
    // Starts after the three bytes of the mark and collects only lines closed by CRLF, so the last
    // row needs its line end too for the count of three.
    for (std::size_t start = 3, end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(csv.substr(start, end - start));
    ASSERT_EQ(lines.size(), 3u);
    // The task columns follow the fixed ones. The comma in their titles needs no quotes because
    // the separator is a semicolon.
    EXPECT_EQ(lines[0],
              "Учень;Клас;Тест;Режим;Оцінка;%;Час;Коли;Бал із 120;Заклад;Файл результатів;Комп'ютер;"
              "Отримано;Завдання 1, %;Завдання 2, %");
    EXPECT_EQ(lines[1],
              "Петренко Олена;10-Б;Алгебра;Контрольна робота;8;67;1:35;05.09.24 08:03:01;80;ЗОШ12;k507;"
              "192.168.1.23;2024-09-05 08:03:04;50;100");
    // A cell beginning with "=" would be taken as a formula, so an apostrophe goes before it. The
    // name also holds quotes and a semicolon, so the field is quoted and its inner quotes are
    // doubled.
    EXPECT_EQ(lines[2].rfind("\"'=HYPERLINK(\"\"http://x\"\";\"\"y\"\")\";;Алгебра;Тренінг;12;", 0), 0u)
        << lines[2];
}

TEST(ConsoleSettings, TheFileReadsBackAndRefusesWhatItCannotUse) {
    ConsoleSettings s;
    EXPECT_EQ(s.port, 62);
    EXPECT_TRUE(s.allow.local);
    s.port = 6200;
    // Leaves out "local", which is on by default, so the check after reading shows that the list
    // replaced the default.
    s.allow = *parseAllowList("192.168.7.0/24");
    s.gradingScale = 5;
    s.database = DatabaseKind::Postgres;
    s.pgHost = "db.school";
    s.pgUser = "teacher";
    s.pgOptions = "sslmode=require";
    // The second argument is the existing text of the file; its comments and foreign sections must
    // survive the writing.
    const std::string ini = consoleSettingsIni(s, "; the teacher's own note\r\n[other]\r\nkeep=1\r\n");
    EXPECT_NE(ini.find("; the teacher's own note"), std::string::npos);
    EXPECT_NE(ini.find("keep=1"), std::string::npos);
    std::vector<std::string> rejected;
    const ConsoleSettings back = parseConsoleSettings(ini, &rejected);
    EXPECT_TRUE(rejected.empty());
    EXPECT_EQ(back.port, 6200);
    EXPECT_EQ(back.allow.networks, s.allow.networks);
    EXPECT_FALSE(back.allow.local);
    EXPECT_EQ(back.gradingScale, 5);
    EXPECT_EQ(back.database, DatabaseKind::Postgres);
    EXPECT_EQ(back.pgHost, "db.school");
    EXPECT_EQ(back.pgUser, "teacher");
    EXPECT_EQ(back.pgOptions, "sslmode=require");

    // All six entries are refused, the password among them, and the settings checked below keep
    // their defaults. The list was empty before this call, so the count belongs to this text
    // alone.
    const ConsoleSettings bad =
        parseConsoleSettings("[listen]\nport=0\nallow=school.lan\naddress=all\n"
                             "[grades]\nscale=100\n[database]\ndriver=mysql\npassword=secret\n",
                             &rejected);
    EXPECT_EQ(rejected.size(), 6u);
    EXPECT_EQ(bad.port, 62);
    EXPECT_TRUE(bad.allow.local);
    EXPECT_EQ(bad.listenAddress, "0.0.0.0");
    EXPECT_EQ(bad.gradingScale, 12);
    EXPECT_EQ(bad.database, DatabaseKind::Sqlite);
}
