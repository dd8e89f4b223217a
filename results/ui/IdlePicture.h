#pragma once
// The idle picture of the question window: what a transition brings when no task is shown. The
// test's announcement picture (Anons.bmp in the test folder); on the first idle request after a
// reset the test set's one, or, when neither exists, the window background with a hatched
// rounded frame; later requests an empty window.
#include "platform/Rgb.h"
#include "platform/gui/Image24.h"

#include <QSize>

#include <filesystem>
#include <string>

namespace znannia {

enum class IdleSource {
    TestAnnouncement, // Anons.bmp of the test folder, frame corner 30
    SetAnnouncement,  // Anons.bmp of the test set folder, frame corner 29
    Hatched,          // the window background with a hatched rounded rectangle
    Empty,            // the window background alone
};

/// Which idle picture a request gets.
IdleSource chooseIdleSource(bool testAnnouncementExists, bool setAnnouncementExists,
                            bool firstRequestAfterReset);

/// The idle picture of the question window's size (that of `windowPiece`, the window background
/// under the question window): the announcement stretched over it with a frame in the frame
/// colour, or the hatched or empty window background.
Image24 BuildIdlePicture(IdleSource source, const Image24& announcement, const Image24& windowPiece,
                         Rgb frameColour);

/// Reads "Anons.bmp" of a folder (found ignoring case). A missing file gives a null picture; so
/// does an unreadable one, whose reason goes to `error`.
Image24 LoadAnnouncement(const std::filesystem::path& folder, std::string* error = nullptr);

} // namespace znannia
