#pragma once
// The main menu's own state, kept in the model: the drop-down window's labels, the entry chosen
// last, the page of the Results list, the password being typed, and the result files of the test
// that the Results list offers, with the pupils' names beside them.
#include "content/TestPackage.h"
#include "platform/gui/Image24.h"
#include "results/ResultReview.h"
#include "shell/DropDownMenu.h"
#include "shell/PasswordEntry.h"

#include <filesystem>
#include <string>

namespace znannia {

struct MenuState {
    DropDownMenu dropDown;
    std::string chosenEntry; // the caption of the last clicked entry (UTF-8)
    int resultsPage = 0;     // index of the first name shown, in steps of 15
    PasswordEntry password;
    bool passwordShown = false;
    ResultFileCount resultFiles;
    StoredRunPupils resultPupils;        // cp1251, beside resultFiles' names
    std::filesystem::path resultsFolder; // the test folder they were listed in
    Image24 openedTitle;                 // the title panel with the test title, drawn by the open follow-up
};

} // namespace znannia
