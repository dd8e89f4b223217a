// The source tree keeps its layers: every include goes down the layer table, and no include cycle
// exists, not even one hidden by a declaration ahead. The checker itself is shown on a small tree
// with one planted fault of every kind.
#include "IncludeLayers.h"
#include "SourceLayers.h"

#include <gtest/gtest.h>

using namespace znannia::layers;

namespace {

const std::filesystem::path kSourceRoot = ZNANNIA_SOURCE_DIR;
const std::filesystem::path kFixture = std::filesystem::path(ZNANNIA_TEST_DATA) / "layers";

} // namespace

TEST(IncludeLayers, TheSourceTreeKeepsItsLayers) {
    // The test data are no sources: the checker's own fixture breaks every rule on purpose.
    const std::vector<Violation> found =
        checkLayers(kSourceRoot, sourceLayers(), {ZNANNIA_BINARY_DIR, ZNANNIA_TEST_DATA});
    for (const Violation& v : found)
        ADD_FAILURE() << v.text();
}

TEST(IncludeLayers, EveryPlantedFaultIsNamedWithItsFileAndLine) {
    using enum Reach;
    const std::vector<Layer> table = {
        {"platform", {}, PlainCpp},
        {"platform/gui", {"platform"}, Qt},
        {"config", {"platform"}, PlainCpp},
        {"shell", {"platform", "config"}, Qt},
        {"tests", {}, Anything},
    };
    // The fixture's fine includes (own folder, relative or from the root, a layer below, Qt in a
    // Qt layer, anything from tests/), a declaration ahead that closes no cycle and the files of
    // its build tree and hidden folder give none. platform/gui/ is a row of its own, not platform's.
    const std::vector<Violation> expected = {
        {"config/Settings.cpp", 3, "#include \"shell/Window.h\": config may not use shell"},
        {"config/Settings.cpp", 4, "#include <QString>: config is plain C++ and may not use Qt"},
        {"config/Settings.cpp", 5, "#include \"config/Missing.h\" names no file of the tree"},
        {"platform/gui/Image.h", 5, "#include \"config/Settings.h\": platform/gui may not use config"},
        {"shell/Part.h", 3,
         "declares Model ahead, but its header includes this one (shell/Model.h -> shell/Part.h): a cycle "
         "the declaration hides"},
        {"shell/Right.h", 2, "include cycle shell/Left.h -> shell/Right.h -> shell/Left.h"},
        {"stray/Tool.cpp", 0, "folder stray is in no row of the layer table"},
    };
    const std::vector<Violation> found = checkLayers(kFixture, table);
    EXPECT_EQ(found.size(), expected.size());
    for (std::size_t i = 0; i < std::max(found.size(), expected.size()); ++i) {
        const std::string want = i < expected.size() ? expected[i].text() : "(nothing)";
        const std::string got = i < found.size() ? found[i].text() : "(nothing)";
        EXPECT_EQ(got, want) << "violation " << i;
    }
}
