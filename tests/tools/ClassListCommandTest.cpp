// znannia-tool classes: a plain text list written into School.dbs and printed back, and the
// lines it refuses, through its functions and by running the built tool.
#include "ToolTestSupport.h"

#include "platform/Cp1251.h"
#include "tools/ClassListCommand.h"

namespace znannia::tool::testing {
namespace {

// The input mixes a comment line, a blank line, an indented name with trailing spaces and one CRLF
// ending, so the parser has to skip or trim all of them. The headers cover a class with a letter,
// a bare number, and a letter with a subgroup.
const char* const kList = "# 2026/27\n"
                          "[10-А]\n"
                          "Петренко Іван Степанович\n"
                          "  Коваль Олена  \r\n"
                          "\n"
                          "[7]\n"
                          "Шевчук-Бойко Анастасія-Вікторія Іванівна\n"
                          "[9-Б/2]\n"
                          "Савчук Олег\n";

TEST(ClassesCommand, ATextListIsWrittenAndPrintedBack) {
    const ClassListText parsed = parseClassListText(kList);
    ASSERT_EQ(parsed.errorLine, 0) << parsed.error;
    ASSERT_EQ(parsed.lists.size(), 3u);
    // Parsed lists hold cp1251 bytes, so the expected UTF-8 literals are converted before they are
    // compared.
    EXPECT_EQ(parsed.lists[0],
              (ClassList{10,
                         utf8ToCp1251("А"),
                         "",
                         {utf8ToCp1251("Петренко Іван Степанович"), utf8ToCp1251("Коваль Олена")}}));
    // A class without a letter carries one space here, not an empty string.
    EXPECT_EQ(parsed.lists[1].letter, " ");
    EXPECT_EQ(parsed.lists[1].names[0].size(), 40u); // exactly the field's 40 bytes
    EXPECT_EQ(parsed.lists[2].subgroup, "2");

    ScratchFolder scratch;
    writeFile(scratch / "список.txt", kList);
    // A folder stands for its School.dbs.
    const ToolRun written =
        runTool(scratch, {"classes", "write", (scratch / "список.txt").string(), scratch.path().string()});
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_NE(written.err.find("3 списків, 4 учнів"), std::string::npos) << written.err;
    // Comparing with encodeClassLists ties the tool's file to the lists parsed in this process,
    // byte for byte.
    EXPECT_EQ(readFile(scratch / "School.dbs"), encodeClassLists(parsed.lists));

    const ToolRun printed = runTool(scratch, {"classes", "print", (scratch / "School.dbs").string()});
    ASSERT_EQ(printed.status, 0) << printed.err;
    // The printed text is a normal form of kList, not a copy: the comment, indentation and CR are
    // gone, and one blank line separates the classes.
    EXPECT_EQ(printed.out, "[10-А]\nПетренко Іван Степанович\nКоваль Олена\n\n[7]\n"
                           "Шевчук-Бойко Анастасія-Вікторія Іванівна\n\n[9-Б/2]\nСавчук Олег\n");
    // Whatever print puts out must be valid input for write and give the same lists again.
    EXPECT_EQ(parseClassListText(printed.out).lists, parsed.lists);
}

TEST(ClassesCommand, LinesThatCannotBeUsedAreNamed) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"Коваль\n", 1, "рядок класу"},
        {"[13-А]\nКоваль\n", 1, "від 1 до 12"},
        {"[10-Е]\n", 1, "А, Б, В, Г або Д"},
        {"[10-А/12]\n", 1, "один знак"},
        {"[10-А\n", 1, "«]»"},
        {"[10-А]\nКоваль\n[10-А]\n", 3, "у рядку 1"},
        {"[5]\nШевчук-Бойко Анастасія-Вікторія Іванівнаа\n", 2, "40 знаків (41)"},
        {"[5]\nΣωκράτης\n", 2, "1251"},
    };
    for (const Case& c : cases) {
        const ClassListText parsed = parseClassListText(c.text);
        EXPECT_EQ(parsed.errorLine, c.line) << c.text;
        EXPECT_NE(parsed.error.find(c.says), std::string::npos) << c.text << ": " << parsed.error;
        // One bad line discards everything, including classes already read: the repeated [10-А]
        // case has a complete class before its error.
        EXPECT_TRUE(parsed.lists.empty());
    }

    // The tool names the source line and writes nothing; a damaged School.dbs is not printed.
    ScratchFolder scratch;
    // A valid class and name come before the bad third line, so a tool that wrote as it parsed
    // would leave a School.dbs behind.
    writeFile(scratch / "bad.txt", "[5]\nКоваль\nΣωκράτης\n");
    const ToolRun refused = runTool(
        scratch, {"classes", "write", (scratch / "bad.txt").string(), (scratch / "School.dbs").string()});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("bad.txt:3:"), std::string::npos) << refused.err;
    EXPECT_FALSE(fs::exists(scratch / "School.dbs"));
    writeFile(scratch / "School.dbs", std::string(30, '\1'));
    const ToolRun damaged = runTool(scratch, {"classes", "print", (scratch / "School.dbs").string()});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("Ошибка открытия файла БД."), std::string::npos);
    EXPECT_TRUE(damaged.out.empty());
}

} // namespace
} // namespace znannia::tool::testing
