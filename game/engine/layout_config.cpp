// The layout configuration: the look of the message window, the picture and
// sound lists, the message speeds and the first scene of the story, read from
// a text file of keyed lines. Reading it also builds the engine's interactive
// parts and its mode stack, which depend on the lists the file names.

#include <cctype>
#include <cstring>
#include <span>
#include <string>
#include <vector>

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
#include "game/shell/gui_button.h"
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

// The values a key takes, read before the key fills anything: a line
// whose values do not read stops the reading with what its form expects.
enum class Form { kLength, kPlace, kPlaceAndNumber, kFontSize, kNumber, kColor, kName };

const char* Expected(Form form) {
    static_assert(Arguments::kFarthest == 4096);
    switch (form) {
        case Form::kPlace: return "two numbers (x, y) from -4096 to 4096";
        case Form::kPlaceAndNumber: return "three numbers (x, y, n), x and y from -4096 to 4096";
        case Form::kLength: return "a number from -4096 to 4096";
        case Form::kFontSize:
            static_assert(CHtmlText::kLargestFontSize == 480);
            return "a number from 1 to 480 (the screen's height)";
        case Form::kColor: return "a colour \"#RRGGBB\"";
        case Form::kNumber:
        case Form::kName: break;  // a name always reads
    }
    return "a number";
}

}  // namespace

// The keys of the file, each with the form of its values and what it fills.
struct CScenarioEngine::LayoutKeys {
    struct Line;
    struct Key {
        const char* name;
        Form form;
        void (*fill)(CScenarioEngine& e, Line& line);
        // The list the key fills (null for a key that fills none, or whose
        // list the engine was not given); the game needs every list key.
        CLoadCache* (*list)(CScenarioEngine& e) = nullptr;
        // Whether the game needs the key though it fills no list.
        bool needed = false;
    };
    // One line of the file: its key, where it stands, and the values the
    // key's form read (the line's arguments go on after them).
    struct Line {
        const Key& key;
        const std::string& file;
        int number;
        const char* text;  // the whole line as read
        Arguments& args;
        int n[3] = {};
        std::uint32_t color = 0;
        std::string name = {};

        bool Read();
    };

    // Tried in this order; the first key the line begins with wins.
    static std::span<const Key> Table();
    static void FillList(CScenarioEngine& e, Line& line);
    // The picture list `which` of the engine.
    template <PlaneList which>
    static CLoadCache* Pictures(CScenarioEngine& e) {
        return e.GetPlaneList(which).get();
    }
    static void AddWindowPart(CScenarioEngine& e, Line& line);
    static void SetMark(CScenarioEngine& e, std::size_t mark, const Line& line);
    // What the game lacks though the file read whole: the first key (in
    // table order) it needs that the file never names or whose list could
    // not be read; empty when nothing. namedAt holds the line that last
    // named each key (0 for none), endLine the line after the last.
    static std::string FirstGap(CScenarioEngine& e, const std::string& file, const std::vector<int>& namedAt,
                                int endLine);
    // A "#mes_width" whose lines, from the x of "#mes_xy", pass the screen's
    // right edge: the text there is cut off. Said once with both lines.
    static void ReportTextPastScreen(CScenarioEngine& e, const std::string& file, const std::vector<int>& namedAt);
};

bool CScenarioEngine::LayoutKeys::Line::Read() {
    switch (key.form) {
        case Form::kLength: return args.Length(n[0]);
        case Form::kPlace: return args.Lengths(n[0], n[1]);
        case Form::kPlaceAndNumber: return args.Lengths(n[0], n[1]) && args.Number(n[2]);
        case Form::kFontSize: return args.FontSize(n[0]);
        case Form::kNumber: return args.Number(n[0]);
        case Form::kColor: return args.Color(color);
        case Form::kName: name = args.Name(); return true;
    }
    return false;
}

std::span<const CScenarioEngine::LayoutKeys::Key> CScenarioEngine::LayoutKeys::Table() {
    using E = CScenarioEngine;
    static const Key table[] = {
        {"#mes_width", Form::kLength, [](E& e, Line& l) { e.defaultTextState->width = l.n[0]; }},
        {"#mes_xy", Form::kPlace, [](E& e, Line& l) { e.SetMessagePos(l.n[0], l.n[1]); }},
        {"#mes_fontsize", Form::kFontSize, [](E& e, Line& l) { e.defaultTextState->SetFontSize(l.n[0]); }},
        {"#mes_space", Form::kLength, [](E& e, Line& l) { e.defaultTextState->pitch = l.n[0]; }},
        {"#mes_Height", Form::kLength, [](E& e, Line& l) { e.defaultTextState->lineSpacing = l.n[0]; }},
        {"#mes_parts", Form::kPlace, AddWindowPart},
        {"#ProhibitString", Form::kName,
         [](E& e, Line& l) {
             if (e.messageText) e.messageText->prohibited = l.name;
         }},
        {"#NamePlate", Form::kPlace,
         [](E& e, Line& l) {
             e.namePlateX = l.n[0];
             e.namePlateY = l.n[1];
         }},
        {"#FaceMark", Form::kPlace,
         [](E& e, Line& l) {
             e.faceMarkX = l.n[0];
             e.faceMarkY = l.n[1];
             e.faceMarkSet = true;
         }},
        {"#SkipFrame", Form::kNumber, [](E& e, Line& l) { e.skipFrames = l.n[0]; }},
        {"#AutoPlayFrame", Form::kNumber, [](E& e, Line& l) { e.autoPlayFrames = l.n[0]; }},
        {"#HighMessageSpeed", Form::kNumber, [](E& e, Line& l) { e.messageSpeeds[0] = l.n[0]; }},
        {"#NormalMessageSpeed", Form::kNumber, [](E& e, Line& l) { e.messageSpeeds[1] = l.n[0]; }},
        {"#LowMessageSpeed", Form::kNumber, [](E& e, Line& l) { e.messageSpeeds[2] = l.n[0]; }},
        {"#SpecialMessageSpeed", Form::kNumber, [](E& e, Line& l) { e.messageSpeeds[3] = l.n[0]; }},
        {"#BG_DEFINE", Form::kName, FillList, Pictures<PlaneList::kBackground>},
        {"#SE_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.soundEffects.get(); }},
        {"#BGM_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.musicPlayer.get(); }},
        {"#SC_DEFINE", Form::kName, FillList, Pictures<PlaneList::kCharacter>},
        {"#FACE_DEFINE", Form::kName, FillList, Pictures<PlaneList::kFace>},
        {"#NAME_DEFINE", Form::kName, FillList, Pictures<PlaneList::kName>},
        {"#BUTTON_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.buttonPictures.get(); }},
        {"#SELECTBUTTON_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.selectButtons.get(); }},
        {"#POPUPIMAGE_DEFINE", Form::kName, FillList,
         [](E& e) -> CLoadCache* { return e.popup->GetPictureList().get(); }},
        {"#POPUPTEXT_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.popup->GetTextList().get(); }},
        {"#POPUPNAME_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.namePlates.get(); }},
        // The indicator runs through every picture of its list.
        {"#MESNEXT_DEFINE", Form::kName,
         [](E& e, Line& l) {
             e.mesNextPictures->Set(l.name);
             e.mesNext->SetFrames(e.mesNextPictures, 0, e.mesNextPictures->GetCount());
         },
         [](E& e) -> CLoadCache* { return e.mesNextPictures.get(); }},
        {"#SCREENTITLE_DEFINE", Form::kName, FillList, [](E& e) -> CLoadCache* { return e.screenTitlePictures.get(); }},
        {"#SYSTEMBG_DEFINE", Form::kName, FillList, Pictures<PlaneList::kSystemBg>},
        {"#TUTORIAL_TEXT_DEFINE", Form::kName, FillList,
         [](E& e) -> CLoadCache* { return e.tutorialTexts ? &e.tutorialTexts->GetPages() : nullptr; }},
        {"#screentitle_xy", Form::kPlace, [](E& e, Line& l) { e.screenTitle->SetPos(l.n[0], l.n[1]); }},
        {"#mes_buttonX", Form::kPlaceAndNumber, [](E& e, Line& l) { SetMark(e, 0, l); }},
        {"#mes_buttonB", Form::kPlaceAndNumber, [](E& e, Line& l) { SetMark(e, 1, l); }},
        {"#mes_buttonP", Form::kPlaceAndNumber, [](E& e, Line& l) { SetMark(e, 2, l); }},
        {"#mes_next", Form::kPlaceAndNumber,
         [](E& e, Line& l) {
             e.mesNext->x = l.n[0];
             e.mesNext->y = l.n[1];
             e.mesNext->delayFrames = l.n[2];
         }},
        {"#backlog_color", Form::kColor, [](E& e, Line& l) { e.backlogColor = l.color; }},
        {"#start_scene", Form::kName,
         [](E& e, Line& l) {
             e.startScene = StartScenePath(l.name);
             e.startSceneAsker = l.file + ":" + std::to_string(l.number) + " (" + l.text + ")";
         },
         nullptr, true},
    };
    return table;
}

void CScenarioEngine::LayoutKeys::FillList(CScenarioEngine& e, Line& line) { SetList(line.key.list(e), line.name); }

// "#mes_parts" x, y, the picture, then its word: three numbers are its bytes
// (high to low); two are a flagged form; with fewer the word is 0.
void CScenarioEngine::LayoutKeys::AddWindowPart(CScenarioEngine& e, Line& line) {
    const std::string name = line.args.Name();
    CPlane picture;
    // The picture's own message says why; this one says where.
    if (picture && picture->Load(name) != 0)
        platform::ReportError("layout: " + line.file + ":" + std::to_string(line.number) + ": the window part \"" +
                              name + "\" is not loaded");
    std::int32_t word = 0;
    int count = 0;
    int values[3] = {0, 0, 0};
    while (count < 3 && line.args.Number(values[count])) ++count;
    if (count == 3)
        word = static_cast<std::int32_t>(static_cast<std::uint32_t>(values[0]) << 16 |
                                         static_cast<std::uint32_t>(values[1]) << 8 |
                                         static_cast<std::uint32_t>(values[2]));
    else if (count == 2)
        word = static_cast<std::int32_t>(0x80000000u | (static_cast<std::uint32_t>(values[1]) & 0x1FFFFFu) << 10 |
                                         static_cast<std::uint32_t>(values[0]));
    e.windowParts.push_back({picture, line.n[0], line.n[1], word});
}

// "#mes_button?" x, y, n: the mark's place and its first picture of the
// button pictures.
void CScenarioEngine::LayoutKeys::SetMark(CScenarioEngine& e, std::size_t mark, const Line& line) {
    CGUIFrame& frame = *e.marks[mark];
    frame.SetPos(line.n[0], line.n[1]);
    if (auto* part = dynamic_cast<CGUIButton*>(frame.GetPart().get()))
        part->SetPlanes(e.buttonPictures.get(), line.n[2]);
}

std::string CScenarioEngine::LayoutKeys::FirstGap(CScenarioEngine& e, const std::string& file,
                                                  const std::vector<int>& namedAt, int endLine) {
    const std::span<const Key> keys = Table();
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (!keys[k].list && !keys[k].needed) continue;
        if (namedAt[k] == 0)
            return file + ":" + std::to_string(endLine) + ": the end of the file; a " + keys[k].name + " line expected";
        const CLoadCache* list = keys[k].list ? keys[k].list(e) : nullptr;
        if (list && !list->GetSetProblem().empty())
            return list->GetSetProblem() + " (" + keys[k].name + " of " + file + ":" + std::to_string(namedAt[k]) + ")";
    }
    return std::string();
}

void CScenarioEngine::LayoutKeys::ReportTextPastScreen(CScenarioEngine& e, const std::string& file,
                                                       const std::vector<int>& namedAt) {
    const std::span<const Key> keys = Table();
    const auto lineOf = [&](const char* name) {
        for (std::size_t k = 0; k < keys.size(); ++k)
            if (std::strcmp(keys[k].name, name) == 0) return namedAt[k];
        return 0;
    };
    const int widthLine = lineOf("#mes_width"), placeLine = lineOf("#mes_xy");
    const int width = e.defaultTextState->width;
    const long long right = static_cast<long long>(e.messageX) + width;
    if (widthLine == 0 || right <= game_screen::kWidth) return;
    const std::string at = file + ":" + std::to_string(widthLine);
    platform::ReportErrorOnce("text past the screen:" + at + ":" + std::to_string(right), [&] {
        const std::string from = "x " + std::to_string(e.messageX) +
                                 (placeLine ? " (#mes_xy, line " + std::to_string(placeLine) + ")" : std::string());
        const int most = game_screen::kWidth - e.messageX;
        return at + ": #mes_width " + std::to_string(width) +
               ": the message text is wider than the screen shows: from " + from + " its lines reach x " +
               std::to_string(right) + ", and what passes the screen's right edge (x " +
               std::to_string(game_screen::kWidth) + ") is cut off (" +
               (most > 0 ? "make #mes_width at most " + std::to_string(most)
                         : std::string("place the text left of the edge with #mes_xy")) +
               ")";
    });
}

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
                               selectButtons.get(), GetPlaneList(PlaneList::kSystemBg).get()};
    for (CPlaneLoaderEx* list : keyed)
        if (list) list->SetColorKeyRGB(0, 255, 0);
}

LayoutRead CScenarioEngine::LoadConfig(const std::string& fileName) {
    // The failure is kept for the caller, which says it once, with what
    // becomes of the game (the start-up ends it).
    const auto fail = [&](LayoutRead result, std::string problem) {
        configProblem = std::move(problem);
        return result;
    };
    configProblem.clear();
    configGap.clear();
    CFile file;
    if (const int read = file.Read(fileName); read != 0)
        return fail(LayoutRead::kUnreadable,
                    "\"" + fileName + "\" not loaded: " + ReadFailureReason(read, file.GetOpenError()));
    if (const std::string note =
            EncodingNote(fileName, "the layout is Shift-JIS", file.GetMemory(), file.GetSize(),
                         file.GetArchive().empty() ? CFile::DiskSpelling(fileName) : std::string());
        !note.empty())
        platform::ReportErrorOnce("utf-8:" + fileName, note);
    // Read as one line, the file would fail on its length or its first key:
    // the line ends are the cause to name.
    if (HasLfLineEnds(file.GetMemory(), file.GetSize()))
        return fail(LayoutRead::kLineTooLong, LfLineEndsMessage(fileName, "the layout is not read"));

    windowParts.clear();
    faceMarkSet = false;
    BuildConfigObjects();

    // Each list knows the key that fills it, so that a list the file never
    // names says so when it is used.
    const std::span<const LayoutKeys::Key> keys = LayoutKeys::Table();
    for (const LayoutKeys::Key& key : keys)
        if (CLoadCache* list = key.list ? key.list(*this) : nullptr) list->SetListOrigin(fileName, key.name);

    std::vector<int> namedAt(keys.size());
    char line[kLineBuffer];
    for (int lineNo = 1;; ++lineNo) {
        const int read = file.ReadLine(line, kLineBuffer);
        if (read == 1) {  // the end of the file
            configGap = LayoutKeys::FirstGap(*this, fileName, namedAt, lineNo);
            LayoutKeys::ReportTextPastScreen(*this, fileName, namedAt);
            return LayoutRead::kWhole;
        }
        if (read != 0)
            return fail(LayoutRead::kLineTooLong, fileName + ":" + std::to_string(lineNo) + ": a line of at most " +
                                                      std::to_string(kLineBuffer - 2) + " bytes expected");
        if (line[0] == '\0' || std::strncmp(line, "//", 2) == 0) continue;

        char* cursor = line;
        std::size_t k = 0;
        while (k < keys.size() && !CStringScanner::IsMatch(&cursor, keys[k].name)) ++k;
        if (k == keys.size()) {
            char* first = line;
            CStringScanner::SkipSpace(&first);
            if (*first == '#')
                platform::ReportError("layout: " + fileName + ":" + std::to_string(lineNo) +
                                      ": unknown key ignored: " + first);
            continue;
        }

        namedAt[k] = lineNo;
        Arguments args(cursor);
        LayoutKeys::Line values{keys[k], fileName, lineNo, line, args};
        if (!values.Read())
            return fail(LayoutRead::kMalformed, fileName + ":" + std::to_string(lineNo) + ": " + keys[k].name + ": " +
                                                    Expected(keys[k].form) + " expected");
        keys[k].fill(*this, values);
    }
}
