// The layout configuration: the look of the message window, the picture and
// sound lists, the message speeds and the first scene of the story, read from
// a text file of keyed lines. Reading it also builds the engine's interactive
// parts and its mode stack, which depend on the lists the file names.

#include <cctype>
#include <cstring>
#include <string>

#include "frame/file.h"
#include "frame/load_report.h"
#include "frame/string_scanner.h"
#include "frame/text_encoding.h"
#include "game/engine/html_text.h"
#include "game/engine/next_page_indicator.h"
#include "game/engine/popup_window.h"
#include "game/engine/scenario_engine.h"
#include "game/engine/text_source.h"
#include "game/menus/adv_mode_control.h"
#include "game/menus/adv_mode_factory.h"
#include "game/shell/button_list.h"
#include "game/shell/gui_frame.h"
#include "game/shell/html_page_view.h"
#include "game/shell/html_text_plane.h"
#include "game/shell/picture_parts.h"
#include "game/shell/plane_loader.h"
#include "game/shell/sound_player.h"
#include "game/shell/text_loader.h"
#include "graphics/surface.h"
#include "platform/diagnostics.h"
#include "sound/sound_list_player.h"

namespace {

// A line holds at most this many bytes; one more ends the reading with 2.
constexpr int kLineBuffer = 256;

enum Key {
    kMesWidth,
    kMesXy,
    kMesFontSize,
    kMesSpace,
    kMesHeight,
    kMesParts,
    kProhibitString,
    kNamePlate,
    kFaceMark,
    kSkipFrame,
    kAutoPlayFrame,
    kHighSpeed,
    kNormalSpeed,
    kLowSpeed,
    kSpecialSpeed,
    kBgDefine,
    kSeDefine,
    kBgmDefine,
    kScDefine,
    kFaceDefine,
    kNameDefine,
    kButtonDefine,
    kSelectButtonDefine,
    kPopupImageDefine,
    kPopupTextDefine,
    kPopupNameDefine,
    kMesNextDefine,
    kScreenTitleDefine,
    kSystemBgDefine,
    kTutorialTextDefine,
    kScreenTitleXy,
    kMesButtonX,
    kMesButtonB,
    kMesButtonP,
    kMesNext,
    kBacklogColor,
    kStartScene,
    kKeyCount
};

// Tried in this order; the first key the line begins with wins.
constexpr const char* kKeys[kKeyCount] = {
    "#mes_width",        "#mes_xy",           "#mes_fontsize",        "#mes_space",         "#mes_Height",
    "#mes_parts",        "#ProhibitString",   "#NamePlate",           "#FaceMark",          "#SkipFrame",
    "#AutoPlayFrame",    "#HighMessageSpeed", "#NormalMessageSpeed",  "#LowMessageSpeed",   "#SpecialMessageSpeed",
    "#BG_DEFINE",        "#SE_DEFINE",        "#BGM_DEFINE",          "#SC_DEFINE",         "#FACE_DEFINE",
    "#NAME_DEFINE",      "#BUTTON_DEFINE",    "#SELECTBUTTON_DEFINE", "#POPUPIMAGE_DEFINE", "#POPUPTEXT_DEFINE",
    "#POPUPNAME_DEFINE", "#MESNEXT_DEFINE",   "#SCREENTITLE_DEFINE",  "#SYSTEMBG_DEFINE",   "#TUTORIAL_TEXT_DEFINE",
    "#screentitle_xy",   "#mes_buttonX",      "#mes_buttonB",         "#mes_buttonP",       "#mes_next",
    "#backlog_color",    "#start_scene",
};

// The arguments of one line, read with the scanner's number and string forms.
class Arguments {
public:
    explicit Arguments(char* cursor) : cursor_(cursor) {}

    // A signed decimal number after blanks and commas.
    bool Number(int& value) { return CStringScanner::GetNumFromCsv(&cursor_, value, false) == 0; }
    // A place or a length on the screen. A few screens' worth is the most
    // any layout needs; the bound keeps the text's arithmetic far from
    // overflow whatever a damaged file holds.
    bool Length(int& value) { return Number(value) && value >= -kFarthest && value <= kFarthest; }
    bool Lengths(int& a, int& b) { return Length(a) && Length(b); }
    // The window's font size, up to the largest size content may give.
    bool FontSize(int& value) { return Number(value) && value >= 1 && value <= CHtmlText::kLargestFontSize; }

    static constexpr int kFarthest = 4096;
    // A double-quoted name or a word; a comma before it separates it from
    // the numbers in front.
    std::string Name() {
        CStringScanner::SkipSpaceAndComma(&cursor_);
        return CStringScanner::GetString(&cursor_);
    }
    bool Color(std::uint32_t& value) { return CStringScanner::GetColor(&cursor_, value) == 0; }

private:
    char* cursor_;
};

// "#start_scene" takes the first scenario's name as the story's jumps write
// it ("story_start" is scenario/story_start.html) or its path in the game
// folder (a value with a folder or the ".html" ending).
std::string StartScenePath(const std::string& value) {
    if (value.empty() || value.find_first_of("/\\") != std::string::npos) return value;
    std::string ending = value.size() >= 5 ? value.substr(value.size() - 5) : std::string();
    for (char& c : ending) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ending == ".html" ? value : "scenario/" + value + ".html";
}

void SetList(CLoadCache* list, const std::string& name) {
    if (list) list->Set(name);
}

// What a key whose numbers did not read wants.
const char* ExpectedNumbers(int key) {
    switch (key) {
        case kMesXy:
        case kMesParts:
        case kNamePlate:
        case kFaceMark:
        case kScreenTitleXy: return "two numbers (x, y) from -4096 to 4096";
        case kMesButtonX:
        case kMesButtonB:
        case kMesButtonP:
        case kMesNext: return "three numbers (x, y, n), x and y from -4096 to 4096";
        case kMesWidth:
        case kMesSpace:
        case kMesHeight: return "a number from -4096 to 4096";
        case kMesFontSize:
            static_assert(CHtmlText::kLargestFontSize == 480);
            return "a number from 1 to 480 (the screen's height)";
        case kBacklogColor: return "a colour \"#RRGGBB\"";
        default: return "a number";
    }
}

}  // namespace

void CScenarioEngine::BuildConfigObjects() {
    buttonPictures.Release();
    buttonPictures = MakeSmart<CPlaneLoaderEx>();
    mesNextPictures.Release();
    mesNextPictures = MakeSmart<CPlaneLoaderEx>();
    screenTitlePictures.Release();
    screenTitlePictures = MakeSmart<CPlaneLoaderEx>();

    // The three marks follow the mouse; the first takes its pictures from the
    // engine (the button pictures), the others get them with their line.
    const smart_ptr<IGUIEventPart> parts[3] = {
        MakeSmart<CGUIButtonA>(&markXOwner_),
        MakeSmart<CGUIButtonB>(&markBOwner_),
        MakeSmart<CGUIButtonC>(&autoOwner_),
    };
    for (std::size_t i = 0; i < marks.size(); ++i) {
        marks[i].Release();
        marks[i] = MakeSmart<CGUIFrame>();
        marks[i]->SetPart(parts[i]);
        marks[i]->SetOwner(mouse.get());
    }

    if (namePlates) {
        namePlates->SetFontSize(22);
        namePlates->SetTextColor(120, 72, 255);
    }
    if (const smart_ptr<CTextLoader>& texts = popup->GetTextList()) texts->SetFontSize(22);

    modeControl.Release();
    modeControl = MakeSmart<CAdvModeControl>();
    modeControl->SetSceneFactory(MakeSmart<CAdvModeFactory>(this));
    // Each mode entered goes to the run's trace.
    modeControl->SetTraceKind("mode");

    mesNext->SetFrames(mesNextPictures, 0, 4);
    buttons.Release();
    buttons = MakeSmart<CButtonGroup>();
    buttons->AddAll(buttonPictures);
    buttons->SetPartParamsAll(mouse.get());
    screenTitle.Release();
    screenTitle = MakeSmart<CPartList>();
    screenTitle->SetPictures(screenTitlePictures);

    // Picture lists drawn over the story are keyed with pure green.
    CPlaneLoaderEx* keyed[] = {mesNextPictures.get(), buttonPictures.get(), screenTitlePictures.get(),
                               selectButtons.get(), planeLists[4].get()};
    for (CPlaneLoaderEx* list : keyed)
        if (list) list->SetColorKeyRGB(0, 255, 0);
}

int CScenarioEngine::LoadConfig(const std::string& fileName) {
    // The failure is kept for the caller, which says it once, with what
    // becomes of the game (the start-up ends it).
    const auto fail = [&](int result, std::string problem) {
        configProblem = std::move(problem);
        return result;
    };
    configProblem.clear();
    configGap.clear();
    CFile file;
    if (const int read = file.Read(fileName); read != 0)
        return fail(1, "\"" + fileName + "\" not loaded: " + ReadFailureReason(read, file.GetOpenError()));
    if (SavedAsUtf8(file.GetMemory(), file.GetSize()))
        platform::ReportErrorOnce("utf-8:" + fileName, SavedAsUtf8Message(fileName, "the layout is Shift-JIS"));
    // Read as one line, the file would fail on its length or its first key:
    // the line ends are the cause to name.
    if (HasLfLineEnds(file.GetMemory(), file.GetSize()))
        return fail(2, LfLineEndsMessage(fileName, "the layout is not read"));

    windowParts.clear();
    faceMarkSet = false;
    BuildConfigObjects();

    // The lists the file names, by their keys; each knows the key that fills
    // it, so that a list the file never names says so when it is used.
    const auto definedList = [&](int key) -> CLoadCache* {
        switch (key) {
            case kBgDefine: return planeLists[0].get();
            case kSeDefine: return soundEffects.get();
            case kBgmDefine: return musicPlayer.get();
            case kScDefine: return planeLists[1].get();
            case kFaceDefine: return planeLists[2].get();
            case kNameDefine: return planeLists[3].get();
            case kButtonDefine: return buttonPictures.get();
            case kSelectButtonDefine: return selectButtons.get();
            case kPopupImageDefine: return popup->GetPictureList().get();
            case kPopupTextDefine: return popup->GetTextList().get();
            case kPopupNameDefine: return namePlates.get();
            case kMesNextDefine: return mesNextPictures.get();
            case kScreenTitleDefine: return screenTitlePictures.get();
            case kSystemBgDefine: return planeLists[4].get();
            case kTutorialTextDefine: return tutorialTexts ? &tutorialTexts->GetPages() : nullptr;
            default: return nullptr;
        }
    };
    for (int key = kBgDefine; key <= kTutorialTextDefine; ++key)
        if (CLoadCache* list = definedList(key)) list->SetListOrigin(fileName, kKeys[key]);

    // The line that last named each key; 0 when none did.
    int namedAt[kKeyCount] = {};
    // What the game lacks though the file read whole: the first list key
    // (in table order) the file never names or whose list could not be read,
    // then the first scenario.
    const auto findGap = [&](int endLine) -> std::string {
        const std::string end = fileName + ":" + std::to_string(endLine) + ": the end of the file; a ";
        for (int key = kBgDefine; key <= kTutorialTextDefine; ++key) {
            if (namedAt[key] == 0) return end + kKeys[key] + " line expected";
            const CLoadCache* list = definedList(key);
            if (list && !list->GetSetProblem().empty())
                return list->GetSetProblem() + " (" + kKeys[key] + " of " + fileName + ":" +
                       std::to_string(namedAt[key]) + ")";
        }
        if (namedAt[kStartScene] == 0) return end + kKeys[kStartScene] + " line expected";
        return std::string();
    };

    char line[kLineBuffer];
    for (int lineNo = 1;; ++lineNo) {
        const int read = file.ReadLine(line, kLineBuffer);
        if (read == 1) {  // the end of the file
            configGap = findGap(lineNo);
            return 0;
        }
        if (read != 0)
            return fail(2, fileName + ":" + std::to_string(lineNo) + ": a line of at most " +
                               std::to_string(kLineBuffer - 2) + " bytes expected");
        if (line[0] == '\0' || std::strncmp(line, "//", 2) == 0) continue;

        char* cursor = line;
        int key = 0;
        while (key < kKeyCount && !CStringScanner::IsMatch(&cursor, kKeys[key])) ++key;
        if (key == kKeyCount) {
            char* first = line;
            CStringScanner::SkipSpace(&first);
            if (*first == '#')
                platform::ReportError("layout: " + fileName + ":" + std::to_string(lineNo) +
                                      ": unknown key ignored: " + first);
            continue;
        }

        namedAt[key] = lineNo;
        Arguments args(cursor);
        bool ok = true;
        int a = 0;
        int b = 0;
        int c = 0;
        switch (key) {
            case kMesWidth:
                if ((ok = args.Length(a))) defaultTextState->width = a;
                break;
            case kMesXy:
                if ((ok = args.Lengths(a, b))) SetMessagePos(a, b);
                break;
            case kMesFontSize:
                if ((ok = args.FontSize(a))) defaultTextState->SetFontSize(a);
                break;
            case kMesSpace:
                if ((ok = args.Length(a))) defaultTextState->pitch = a;
                break;
            case kMesHeight:
                if ((ok = args.Length(a))) defaultTextState->lineSpacing = a;
                break;
            case kMesParts: {
                int x = 0;
                int y = 0;
                if (!(ok = args.Lengths(x, y))) break;
                const std::string name = args.Name();
                CPlane picture;
                // The picture's own message says why; this one says where.
                if (picture && picture->Load(name) != 0)
                    platform::ReportError("layout: " + fileName + ":" + std::to_string(lineNo) +
                                          ": the window part \"" + name + "\" is not loaded");
                // With fewer than two numbers after the name the word is 0.
                std::int32_t word = 0;
                int count = 0;
                int values[3] = {0, 0, 0};
                while (count < 3 && args.Number(values[count])) ++count;
                if (count == 3)
                    word = static_cast<std::int32_t>(static_cast<std::uint32_t>(values[0]) << 16 |
                                                     static_cast<std::uint32_t>(values[1]) << 8 |
                                                     static_cast<std::uint32_t>(values[2]));
                else if (count == 2)
                    word = static_cast<std::int32_t>(0x80000000u |
                                                     (static_cast<std::uint32_t>(values[1]) & 0x1FFFFFu) << 10 |
                                                     static_cast<std::uint32_t>(values[0]));
                windowParts.push_back({picture, x, y, word});
                break;
            }
            case kProhibitString: {
                const std::string chars = args.Name();
                if (messageText) messageText->prohibited = chars;
                break;
            }
            case kNamePlate:
                if ((ok = args.Lengths(a, b))) {
                    namePlateX = a;
                    namePlateY = b;
                }
                break;
            case kFaceMark:
                if ((ok = args.Lengths(a, b))) {
                    faceMarkX = a;
                    faceMarkY = b;
                    faceMarkSet = true;
                }
                break;
            case kSkipFrame:
                if ((ok = args.Number(a))) skipFrames = a;
                break;
            case kAutoPlayFrame:
                if ((ok = args.Number(a))) autoPlayFrames = a;
                break;
            case kHighSpeed:
            case kNormalSpeed:
            case kLowSpeed:
            case kSpecialSpeed:
                if ((ok = args.Number(a))) messageSpeeds[static_cast<std::size_t>(key - kHighSpeed)] = a;
                break;
            case kBgDefine:
            case kSeDefine:
            case kBgmDefine:
            case kScDefine:
            case kFaceDefine:
            case kNameDefine:
            case kButtonDefine:
            case kSelectButtonDefine:
            case kPopupImageDefine:
            case kPopupTextDefine:
            case kPopupNameDefine:
            case kScreenTitleDefine:
            case kSystemBgDefine:
            case kTutorialTextDefine: SetList(definedList(key), args.Name()); break;
            case kMesNextDefine:
                // The indicator runs through every picture of its list.
                mesNextPictures->Set(args.Name());
                mesNext->SetFrames(mesNextPictures, 0, mesNextPictures->GetCount());
                break;
            case kScreenTitleXy:
                if ((ok = args.Lengths(a, b))) screenTitle->SetPos(a, b);
                break;
            case kMesButtonX:
            case kMesButtonB:
            case kMesButtonP:
                if ((ok = args.Lengths(a, b) && args.Number(c))) {
                    CGUIFrame& mark = *marks[static_cast<std::size_t>(key - kMesButtonX)];
                    mark.SetPos(a, b);
                    if (auto* part = dynamic_cast<CGUIButton*>(mark.GetPart().get()))
                        part->SetPlanes(buttonPictures.get(), c);
                }
                break;
            case kMesNext:
                if ((ok = args.Lengths(a, b) && args.Number(c))) {
                    mesNext->x = a;
                    mesNext->y = b;
                    mesNext->delayFrames = c;
                }
                break;
            case kBacklogColor: {
                std::uint32_t color = 0;
                if ((ok = args.Color(color))) backlogColor = color;
                break;
            }
            case kStartScene:
                startScene = StartScenePath(args.Name());
                startSceneAsker = fileName + ":" + std::to_string(lineNo) + " (" + line + ")";
                break;
            default: break;
        }
        if (!ok)
            return fail(-1, fileName + ":" + std::to_string(lineNo) + ": " + kKeys[key] + ": " + ExpectedNumbers(key) +
                                " expected");
    }
}
