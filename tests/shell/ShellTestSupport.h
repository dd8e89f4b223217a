#pragma once
// Helpers the shell tests share: the application object Qt's fonts and windows need (kept for the
// process's life, see GuiTestApp.h), a scratch program folder with a test base and appearance
// file, and a model started on a given screen.
#include "config/DecorSettings.h"
#include "content/ContentTestSupport.h"
#include "platform/Cp1251.h"
#include "platform/gui/Image24.h"
#include "platform_gui/GuiTestApp.h"
#include "shell/MainModel.h"
#include "shell/StartUp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace znannia::test {

namespace fs = std::filesystem;

/// The desktop as the tests pretend it looked: a plain colour.
inline constexpr Rgb kDesktopColour{40, 90, 140};

/// A program folder under the temporary directory with one test set of two tests; removed with
/// the object.
class ProgramFolder {
  public:
    explicit ProgramFolder(const std::string& name) : m_folder("shell-" + name) {
        fs::create_directories(path() / "Base_M" / "Хімія" / "Кислоти");
        fs::create_directories(path() / "Base_M" / "Хімія" / "Солі");
    }
    const fs::path& path() const { return m_folder.path(); }

    /// Writes Decor/decorM.ini from settings changed by `edit` (UTF-8 names are converted).
    void writeDecor(const std::function<void(DecorSettings&)>& edit) const {
        fs::create_directories(path() / "Decor");
        DecorSettings d = startupDecorSettings(InstallSettings{}, utf8ToCp1251("Хімія"));
        edit(d);
        ASSERT_TRUE(WriteDecorSettings(path() / "Decor" / "decorM.ini", d).ok);
    }

    /// Writes a BMP picture into Decor/<folder>.
    void writePicture(const std::string& folder, const std::string& name, const QImage& image) const {
        fs::create_directories(path() / "Decor" / folder);
        ASSERT_TRUE(image.save(QString::fromStdString((path() / "Decor" / folder / name).string()), "BMP"));
    }

  private:
    testsupport::TempFolder m_folder;
};

/// Start-up inputs for a screen, with a plain desktop and the fonts that matter.
inline StartupInputs inputsFor(const fs::path& folder, int width, int height) {
    guiApp();
    StartupInputs in;
    in.programFolder = folder;
    in.screenWidth = width;
    in.screenHeight = height;
    in.desktop = Image24(width, height, kDesktopColour);
    in.installedFonts = {"Arial", "Tahoma", "Wingdings"};
    return in;
}

inline std::string cp(const char* utf8) {
    return utf8ToCp1251(utf8);
}

} // namespace znannia::test
