#pragma once
// The layout configuration of a test game whose startup scene needs one but
// whose tests wire their own lists: every list is named, all read from one
// empty list file, and so is a first scenario, so that the startup runs.

#include <string>

#include "frame/file.h"
#include "platform/file_system.h"

inline std::string TestLayoutText() {
    std::string text;
    for (const char* key :
         {"#BG_DEFINE", "#SE_DEFINE", "#BGM_DEFINE", "#SC_DEFINE", "#FACE_DEFINE", "#NAME_DEFINE", "#BUTTON_DEFINE",
          "#SELECTBUTTON_DEFINE", "#POPUPIMAGE_DEFINE", "#POPUPTEXT_DEFINE", "#POPUPNAME_DEFINE", "#MESNEXT_DEFINE",
          "#SCREENTITLE_DEFINE", "#SYSTEMBG_DEFINE", "#TUTORIAL_TEXT_DEFINE"})
        text += std::string(key) + " cfg/test_empty_list.txt\r\n";
    return text + "#start_scene \"scenario/test_start.html\"\r\n";
}

// Writes it, and the empty list, into the game folder unless the folder has
// a layout of its own (the demo's).
inline void PutTestLayoutUnlessThere() {
    const std::string layout = CFile::GetFullPath("cfg/layout_define.txt");
    if (platform::FileExists(layout)) return;
    platform::MakeDirectory(CFile::GetFullPath("cfg"));
    const std::string text = TestLayoutText();
    platform::ReplaceFile(layout, text.data(), text.size());
    platform::ReplaceFile(CFile::GetFullPath("cfg/test_empty_list.txt"), "", 0);
}
