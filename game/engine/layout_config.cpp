// The layout configuration: the look of the message window, the picture and
// sound lists, the message speeds and the first scene of the story, read from
// a text file of keyed lines. Reading it also builds the engine's interactive
// parts and its mode stack, which depend on the lists the file names.

#include <cstdio>
#include <cstring>

#include "frame/file.h"
#include "frame/string_scanner.h"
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
    "#mes_width",
    "#mes_xy",
    "#mes_fontsize",
    "#mes_space",
    "#mes_Height",
    "#mes_parts",
    "#ProhibitString",
    "#NamePlate",
    "#FaceMark",
    "#SkipFrame",
    "#AutoPlayFrame",
    "#HighMessageSpeed",
    "#NormalMessageSpeed",
    "#LowMessageSpeed",
    "#SpecialMessageSpeed",
    "#BG_DEFINE",
    "#SE_DEFINE",
    "#BGM_DEFINE",
    "#SC_DEFINE",
    "#FACE_DEFINE",
    "#NAME_DEFINE",
    "#BUTTON_DEFINE",
    "#SELECTBUTTON_DEFINE",
    "#POPUPIMAGE_DEFINE",
    "#POPUPTEXT_DEFINE",
    "#POPUPNAME_DEFINE",
    "#MESNEXT_DEFINE",
    "#SCREENTITLE_DEFINE",
    "#SYSTEMBG_DEFINE",
    "#TUTORIAL_TEXT_DEFINE",
    "#screentitle_xy",
    "#mes_buttonX",
    "#mes_buttonB",
    "#mes_buttonP",
    "#mes_next",
    "#backlog_color",
    "#start_scene",
};

// The arguments of one line, read with the scanner's number and string forms.
class Arguments {
public:
    explicit Arguments(char* cursor) : cursor_(cursor) {}

    // A signed decimal number after blanks and commas.
    bool Number(int& value) { return CStringScanner::GetNumFromCsv(&cursor_, value, false) == 0; }
    // Two or three numbers, all required.
    bool Numbers(int& a, int& b) { return Number(a) && Number(b); }
    bool Numbers(int& a, int& b, int& c) { return Number(a) && Number(b) && Number(c); }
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

void SetList(CLoadCache* list, const std::string& name) {
    if (list) list->Set(name);
}

}  // namespace

void CScenarioEngine::BuildConfigObjects() {
    buttonPictures.Release();
    buttonPictures.Add(new CPlaneLoaderEx);
    mesNextPictures.Release();
    mesNextPictures.Add(new CPlaneLoaderEx);
    screenTitlePictures.Release();
    screenTitlePictures.Add(new CPlaneLoaderEx);

    // The three marks follow the mouse; the first takes its pictures from the
    // engine (the button pictures), the others get them with their line.
    const smart_ptr<IGUIEventPart> parts[3] = {
        smart_ptr<IGUIEventPart>(new CGUIButtonA(&markXOwner_), true),
        smart_ptr<IGUIEventPart>(new CGUIButtonB(&markBOwner_), true),
        smart_ptr<IGUIEventPart>(new CGUIButtonC(&autoOwner_), true),
    };
    for (std::size_t i = 0; i < marks.size(); ++i) {
        marks[i].Release();
        marks[i].Add(new CGUIFrame);
        marks[i]->SetPart(parts[i]);
        marks[i]->SetOwner(mouse.get());
    }

    if (namePlates) {
        namePlates->SetFontSize(22);
        namePlates->SetTextColor(120, 72, 255);
    }
    if (const smart_ptr<CTextLoader>& texts = popup->GetTextList()) texts->SetFontSize(22);

    modeControl.Release();
    modeControl.Add(new CAdvModeControl);
    modeControl->SetSceneFactory(smart_ptr<ISceneFactory>(new CAdvModeFactory(this), true));
    // Each mode entered goes to the run's trace.
    modeControl->SetTraceKind("mode");

    mesNext->SetFrames(mesNextPictures, 0, 4);
    buttons.Release();
    buttons.Add(new CButtonGroup);
    buttons->AddAll(buttonPictures);
    buttons->SetPartParamsAll(mouse.get());
    screenTitle.Release();
    screenTitle.Add(new CPartList);
    screenTitle->SetPictures(screenTitlePictures);

    // Picture lists drawn over the story are keyed with pure green.
    CPlaneLoaderEx* keyed[] = {mesNextPictures.get(), buttonPictures.get(), screenTitlePictures.get(),
                               selectButtons.get(), planeLists[4].get()};
    for (CPlaneLoaderEx* list : keyed)
        if (list) list->SetColorKeyRGB(0, 255, 0);
}

int CScenarioEngine::LoadConfig(const std::string& fileName) {
    CFile file;
    if (file.Read(fileName) != 0) {
        std::fprintf(stderr, "layout: cannot read \"%s\"\n", fileName.c_str());
        return 1;
    }

    partPictures.clear();
    partX.clear();
    partY.clear();
    partWords.clear();
    faceMarkSet = false;
    BuildConfigObjects();

    char line[kLineBuffer];
    for (int lineNo = 1;; ++lineNo) {
        const int read = file.ReadLine(line, kLineBuffer);
        if (read == 1) return 0;  // the end of the file
        if (read != 0) {
            std::fprintf(stderr,
                         "layout: %s:%d: line longer than %d bytes (a file whose lines end in LF alone reads as one "
                         "line); reading stops\n",
                         fileName.c_str(), lineNo, kLineBuffer - 2);
            return 2;
        }
        if (line[0] == '\0' || std::strncmp(line, "//", 2) == 0) continue;

        char* cursor = line;
        int key = 0;
        while (key < kKeyCount && !CStringScanner::IsMatch(&cursor, kKeys[key])) ++key;
        if (key == kKeyCount) {
            char* first = line;
            CStringScanner::SkipSpace(&first);
            if (*first == '#') std::fprintf(stderr, "layout: %s:%d: unknown key ignored: %s\n", fileName.c_str(), lineNo, first);
            continue;
        }

        Arguments args(cursor);
        bool ok = true;
        int a = 0;
        int b = 0;
        int c = 0;
        switch (key) {
        case kMesWidth:
            if ((ok = args.Number(a))) defaultTextState->width = a;
            break;
        case kMesXy:
            if ((ok = args.Numbers(a, b))) SetMessagePos(a, b);
            break;
        case kMesFontSize:
            if ((ok = args.Number(a))) defaultTextState->SetFontSize(a);
            break;
        case kMesSpace:
            if ((ok = args.Number(a))) defaultTextState->pitch = a;
            break;
        case kMesHeight:
            if ((ok = args.Number(a))) defaultTextState->lineSpacing = a;
            break;
        case kMesParts: {
            int x = 0;
            int y = 0;
            if (!(ok = args.Numbers(x, y))) break;
            const std::string name = args.Name();
            CPlane picture;
            if (picture && picture->Load(name) != 0)
                std::fprintf(stderr, "layout: %s:%d: cannot load window part \"%s\"\n", fileName.c_str(), lineNo,
                             name.c_str());
            // Every part gets its word, so the four lists stay in step: with
            // fewer than two numbers after the name it is 0.
            std::int32_t word = 0;
            int count = 0;
            int values[3] = {0, 0, 0};
            while (count < 3 && args.Number(values[count])) ++count;
            if (count == 3)
                word = static_cast<std::int32_t>(static_cast<std::uint32_t>(values[0]) << 16 |
                                                 static_cast<std::uint32_t>(values[1]) << 8 |
                                                 static_cast<std::uint32_t>(values[2]));
            else if (count == 2)
                word = static_cast<std::int32_t>(0x80000000u | (static_cast<std::uint32_t>(values[1]) & 0x1FFFFFu) << 10 |
                                                 static_cast<std::uint32_t>(values[0]));
            partPictures.push_back(picture);
            partX.push_back(x);
            partY.push_back(y);
            partWords.push_back(word);
            break;
        }
        case kProhibitString: {
            const std::string chars = args.Name();
            if (messageText) messageText->prohibited = chars;
            break;
        }
        case kNamePlate:
            if ((ok = args.Numbers(a, b))) {
                namePlateX = a;
                namePlateY = b;
            }
            break;
        case kFaceMark:
            if ((ok = args.Numbers(a, b))) {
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
            SetList(planeLists[0].get(), args.Name());
            break;
        case kSeDefine:
            SetList(soundEffects.get(), args.Name());
            break;
        case kBgmDefine:
            SetList(musicPlayer.get(), args.Name());
            break;
        case kScDefine:
            SetList(planeLists[1].get(), args.Name());
            break;
        case kFaceDefine:
            SetList(planeLists[2].get(), args.Name());
            break;
        case kNameDefine:
            SetList(planeLists[3].get(), args.Name());
            break;
        case kButtonDefine:
            SetList(buttonPictures.get(), args.Name());
            break;
        case kSelectButtonDefine:
            SetList(selectButtons.get(), args.Name());
            break;
        case kPopupImageDefine:
            SetList(popup->GetPictureList().get(), args.Name());
            break;
        case kPopupTextDefine:
            SetList(popup->GetTextList().get(), args.Name());
            break;
        case kPopupNameDefine:
            SetList(namePlates.get(), args.Name());
            break;
        case kMesNextDefine:
            // The indicator runs through every picture of its list.
            mesNextPictures->Set(args.Name());
            mesNext->SetFrames(mesNextPictures, 0, mesNextPictures->GetCount());
            break;
        case kScreenTitleDefine:
            screenTitlePictures->Set(args.Name());
            break;
        case kSystemBgDefine:
            SetList(planeLists[4].get(), args.Name());
            break;
        case kTutorialTextDefine:
            if (tutorialTexts) tutorialTexts->GetPages().Set(args.Name());
            break;
        case kScreenTitleXy:
            if ((ok = args.Numbers(a, b))) screenTitle->SetPos(a, b);
            break;
        case kMesButtonX:
        case kMesButtonB:
        case kMesButtonP:
            if ((ok = args.Numbers(a, b, c))) {
                CGUIFrame& mark = *marks[static_cast<std::size_t>(key - kMesButtonX)];
                mark.SetPos(a, b);
                if (auto* part = dynamic_cast<CGUIButton*>(mark.GetPart().get())) part->SetPlanes(buttonPictures.get(), c);
            }
            break;
        case kMesNext:
            if ((ok = args.Numbers(a, b, c))) {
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
            startScene = args.Name();
            break;
        default:
            break;
        }
        if (!ok) {
            std::fprintf(stderr, "layout: %s:%d: %s: a number is missing or malformed; reading stops\n",
                         fileName.c_str(), lineNo, kKeys[key]);
            return -1;
        }
    }
}
