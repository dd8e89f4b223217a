// compose as a teacher meets it, through the built tool: the summary of what was written, every
// error of a source in one pass, warnings that do not refuse, PNG and JPEG pictures, and a whole
// folder of sources.
#include "ToolTestSupport.h"

#include "content/TestFile.h"

using namespace znannia;
using namespace znannia::tool::testing;

TEST(ComposeAsTeacher, PrintsWhatItWroteAndWarnsWithoutRefusing) {
    ScratchFolder scratch;
    writeFile(scratch / "src.txt", "title: Т\n"
                                   "[settings]\n"
                                   "mode: трен\n" // 3: read as training, said so
                                   "time: 20\n"
                                   "[single]\n"
                                   "question: Оберіть.\n"
                                   "right: коротко\n"
                                   "wrong: " +
                                       std::string(40, 'x') + " " + std::string(40, 'y') + " " +
                                       std::string(40, 'z') + " " + std::string(40, 'w') +
                                       "\n" // 8
                                       "[entry]\n"
                                       "question: {1\\2 = ?\n" // 10: a brace left open
                                       "field: x\n"
                                       "answer: 0,5\n");
    const ToolRun run =
        runTool(scratch, {"compose", (scratch / "src.txt").string(), (scratch / "t").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = splitLines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    EXPECT_NE(out[0].find(": 2 завдання на 2 бали: одиничний вибір ×1, пряме введення ×1"), std::string::npos)
        << out[0];
    EXPECT_NE(out[1].find("режим «Тренінг», час 20 хв, шкала оцінок до 12"), std::string::npos) << out[1];
    EXPECT_EQ(out[2], "  записано: test.txt, config.ini");
    const std::vector<std::string> err = splitLines(run.err);
    ASSERT_EQ(err.size(), 3u) << run.err;
    EXPECT_NE(err[0].find("src.txt:3: попередження: режим «трен» прочитано як «Тренінг»"), std::string::npos)
        << err[0];
    EXPECT_NE(err[1].find("src.txt:8: попередження: текст такий довгий"), std::string::npos) << err[1];
    EXPECT_NE(err[2].find("src.txt:10: попередження: фігурні дужки"), std::string::npos) << err[2];
    EXPECT_TRUE(fs::exists(scratch / "t" / "test.txt"));
}

TEST(ComposeAsTeacher, ReportsEveryErrorAndWritesNothing) {
    ScratchFolder scratch;
    writeFile(scratch / "src.txt", "title: T\n"
                                   "[single]\n"
                                   "question: q\n"
                                   "wrong: a\n" // 2: no right option
                                   "[entry]\n"
                                   "question: q\n"
                                   "field: f\n"
                                   "answer: " +
                                       std::string(30, 'a') +
                                       "\n" // 8: too long
                                       "[single]\n"
                                       "question: q\n"
                                       "right: a\n"
                                       "attachment: missing.png\n"); // 12: not there
    const ToolRun run =
        runTool(scratch, {"compose", (scratch / "src.txt").string(), (scratch / "t").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(run.out.empty()) << run.out;
    const std::vector<std::string> err = splitLines(run.err);
    ASSERT_EQ(err.size(), 3u) << run.err;
    EXPECT_EQ(err[0].rfind((scratch / "src.txt").string() + ":2: ", 0), 0u) << err[0];
    EXPECT_EQ(err[1].rfind((scratch / "src.txt").string() + ":8: ", 0), 0u) << err[1];
    EXPECT_EQ(err[2].rfind((scratch / "src.txt").string() + ":12: ", 0), 0u) << err[2];
    EXPECT_FALSE(fs::exists(scratch / "t"));
}

// PNG and JPEG pictures are taken as they are, under the task's names (D1.png, P2-1.jpg), once
// their first bytes show they are what their names say; the program draws them by their content.
TEST(ComposeAsTeacher, TakesPngAndJpegPictures) {
    ScratchFolder scratch;
    fs::copy_file(kData / "picture.png", scratch / "map.png");
    fs::copy_file(kData / "picture.jpg", scratch / "grid.JPG");
    writeFile(scratch / "src.txt",
              "title: T\n[single]\nquestion: q\nright: a\nattachment: map.png\n"
              "[restoration]\nquestion: q\npicture: grid.JPG\nrow: 2+2={4}\nkeys: 4 5\n");
    const ToolRun run =
        runTool(scratch, {"compose", (scratch / "src.txt").string(), (scratch / "t").string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("записано: test.txt, D1.png, P2-1.jpg"), std::string::npos) << run.out;
    EXPECT_EQ(readFile(scratch / "t" / "D1.png"), readFile(kData / "picture.png"));
    EXPECT_EQ(readFile(scratch / "t" / "P2-1.jpg"), readFile(kData / "picture.jpg"));
    // The restoration record marks its picture when the program loads the test.
    TaskTable table;
    Random random;
    ASSERT_EQ(LoadTestFile(scratch / "t" / "test.txt", InstallSettings(), table, random).taskCount(), 2);
    EXPECT_EQ(table[2].options[1], "P2-1.jpg");

    // A file that is no picture of its kind is refused with its line.
    writeFile(scratch / "grid.JPG", "not a picture");
    const ToolRun bad =
        runTool(scratch, {"compose", (scratch / "src.txt").string(), (scratch / "u").string()});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("src.txt:8: grid.JPG не є малюнком JPEG"), std::string::npos) << bad.err;
    EXPECT_FALSE(fs::exists(scratch / "u"));
}

// A folder of sources: one test folder each under the set folder; an attachment kept beside the
// sources is not taken for one; a broken source is reported and the others are still written.
TEST(ComposeAsTeacher, ComposesAWholeFolderOfSources) {
    ScratchFolder scratch;
    const fs::path sources = scratch / "джерела";
    writeFile(sources / "Алгебра.txt", "title: Алгебра\n[single]\nquestion: 2+2?\nright: 4\nwrong: 5\n");
    writeFile(sources / "Історія.txt",
              "title: Історія\n[single]\nquestion: q\nright: a\nattachment: примітка.txt\n");
    writeFile(sources / "примітка.txt", "Довідка до завдання.\n");
    writeFile(sources / "Чернетка.txt", "title: Чернетка\n[single]\nquestion: q\n");
    const fs::path set = scratch / "Base_M" / "Набір";
    const ToolRun run = runTool(scratch, {"compose", sources.string(), set.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(fs::exists(set / "Алгебра" / "test.txt"));
    EXPECT_TRUE(fs::exists(set / "Історія" / "D1.txt"));
    EXPECT_FALSE(fs::exists(set / "примітка"));
    EXPECT_FALSE(fs::exists(set / "Чернетка"));
    EXPECT_NE(run.err.find("Чернетка.txt:2: "), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("складено тестів: 2 з 3"), std::string::npos) << run.out;

    fs::remove(sources / "Чернетка.txt");
    EXPECT_EQ(runTool(scratch, {"compose", sources.string(), set.string()}).status, 0);
}
