#!/usr/bin/env python3
"""The check of docs/architecture.md finds what makes the page untrue: each
case changes one thing in the real page and expects a problem that names it;
the page as it is gives none. Its reader of the code takes members and
values as C++ declares them, on a small tree.
    tests/conventions/architecture_doc_test.py [SOURCE_DIR]   (default: .)"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import architecture_doc  # noqa: E402
import cpp_index  # noqa: E402

ROOT = '.'

# (what is wrong, text replaced, its replacement, words a problem names)
CASES = [
    ('a file that is not there', '`game/scenes/title_scene.h`', '`game/scenes/titel_scene.h`', 'titel_scene.h'),
    ('a folder that is not there', '`platform/headless/`', '`platform/nullhost/`', 'platform/nullhost/'),
    ('a pattern that matches nothing', '`tools/demo/content_<area>.cpp`', '`tools/demo/contents_<area>.cpp`',
     'contents_<area>.cpp'),
    ('a link that leads nowhere', '[content.md](content.md);', '[content.md](contents.md);', 'contents.md'),
    ('a scene row with the class of another scene', '| 6 | `CGameStartScene` | `game/scenes/game_start_scene.h`',
     '| 6 | `CTitleScene` | `game/scenes/title_scene.h`', 'CTitleScene is scene 5'),
    ('a scene row with a class its file lacks', '| 14 | `CCGGalleryScene` | `game/scenes/cg_gallery_scene.h`',
     '| 14 | `CCGGalleryScene` | `game/scenes/cg_view_scene.h`', 'declares no class CCGGalleryScene'),
    ('a scene left out', '| 12 | `CEventSelectScene` | `game/scenes/event_select_scene.h` |',
     '', 'one row for each of 0..37'),
    ('a mode the factory makes under another number', '| 2 | `CAdvMode2` |', '| 2 | `CAdvMode10` |',
     'the factory makes CAdvMode2'),
    ('a method that is not there', '`CAppFrame::PumpMessage`', '`CAppFrame::PumpMessages`',
     'no PumpMessages'),
    ('a flag name that is not there', '`flag::kMessageSpeed`, `flag::CgSeen(i)`',
     '`flag::kMessageSpeeds`, `flag::CgSeen(i)`', 'no kMessageSpeeds'),
    ('a class that is not there', '(`CDefaultKey` in', '(`CDefaultKeys` in', 'no CDefaultKeys'),
    ('a mode where the factory makes none', '| 7 | — | — |', '| 7 | `CAdvMode6` | `game/menus/window_modes.h` |',
     'the factory makes None'),
    # A member written under a class, namespace or enumeration that lacks it.
    ('a method under another class', '`CAppFrame::PumpMessage`', '`CGameMain::PumpMessage`',
     'PumpMessage is not a member of CGameMain'),
    ('a member of a nested class under the outer one', '`CScenarioEngine::PictureCommands::TransitionsOn`',
     '`CScenarioEngine::TransitionsOn`', 'TransitionsOn is not a member of CScenarioEngine'),
    ('a function under another namespace', '`reading::CycleMessageSpeed`', '`scene_parts::CycleMessageSpeed`',
     'CycleMessageSpeed is not a member of scene_parts'),
    ('a name under something that is no class', '`CSoundListPlayer::m_volume`', '`CSoundListPlayers::m_volume`',
     'no CSoundListPlayers'),
    # The transition table against the families' registrations.
    ('an effect given to another family', '| 5 to 11, 21 | dissolves', '| 5 to 11, 22 | dissolves',
     'dissolve_effects.cpp registers 5 to 11, 21'),
    ('an effect no row has', '| 71 to 82 | sweeps', '| 71 to 81 | sweeps', 'no row has effects 82'),
    # The op table against the ops each family registers.
    ('an op its family does not register', '| 6 to 9 | add or subtract', '| 6 to 8 | add or subtract',
     'registers op 6 to 9, its rows say 6 to 8'),
    ('a pixel rule the family does not use', '`graphics/kernels/copy_kernels.cpp` | `graphics/kernels/copy_pixel.h`',
     '`graphics/kernels/copy_kernels.cpp` | `graphics/kernels/blend_pixel.h`',
     'copy_kernels.cpp does not reach graphics/kernels/blend_pixel.h'),
    # The flag table against game_numbers.h.
    ('a flag in a row without its number', '| 46 | a story played', '| 45 | a story played', 'kGameCleared is 46'),
    ('a flag named in no row', ', voices off (`kVoicesOff`)', '', 'flag::kVoicesOff (139) is named in no row'),
    ('a formula that is not the flag function\'s', '| 1100 + i |', '| 1101 + i |',
     'CgSeen(i) is 1100 for i = 0, not 1101'),
    ('a count that is not the row\'s size', '| 109 to 113 |', '| 109 to 114 |', 'kHeroineVoices is 5, the row has 6'),
    # A constant or a flag function written with a number.
    ('a setting under another flag number', '`flag::kTransitionsOn` (106)', '`flag::kTransitionsOn` (107)',
     'kTransitionsOn is 106'),
    ('another frame rate', '`CGameMain::kFramesPerSecond` (30), `game/shell/game_main.h`',
     '`CGameMain::kFramesPerSecond` (60), `game/shell/game_main.h`', 'kFramesPerSecond is 30'),
    ('a flag function under another formula', '`flag::HeroineVoice(k)` (109 + k)', '`flag::HeroineVoice(k)` (110 + k)',
     'HeroineVoice(k) is 109 for k = 0, not 110'),
    # The key table against the bindings.
    ('a key under another virtual key', '| Esc (0x01) | 0 (`vkey::kEscape`) |', '| Esc (0x01) | 1 (`vkey::kEscape`) |',
     'virtual key 0 is bound (to 0x01) but has no row'),
    ('a virtual key under another name', '| Esc (0x01) | 0 (`vkey::kEscape`) |', '| Esc (0x01) | 0 (`vkey::kSpace`) |',
     'vkey::kSpace is virtual key 5'),
    ('a key code that is not bound', '| space (0x39),', '| space (0x38),', 'virtual key 5 is bound to 0x39'),
    # The layout key table against the reader.
    ('a layout key the reader does not know', '| `#SkipFrame` |', '| `#SkipFrames` |',
     'reads no key #SkipFrames'),
    ('a layout key filling what the reader never writes', '| `#AutoPlayFrame` | `CScenarioEngine::autoPlayFrames` |',
     '| `#AutoPlayFrame` | `CScenarioEngine::bgNumber` |', 'does not fill CScenarioEngine::bgNumber'),
    ('a layout key left out', '| `#backlog_color` |', '| `#backlog_colour` |', '#backlog_color has no row'),
    ('a table the check no longer finds', '| key | virtual key | read by |', '| keys | virtual key | read by |',
     'the key table: not found'),
    # What a reader relies on: a layout key's member, a setting's page and
    # setter, a key's readers, each held to the code that does it.
    ('a layout key filling the member of another key', '| `#SkipFrame` | `CScenarioEngine::skipFrames` |',
     '| `#SkipFrame` | `CScenarioEngine::autoPlayFrames` |',
     '#SkipFrame does not fill CScenarioEngine::autoPlayFrames (filled by #AutoPlayFrame)'),
    ('a layout key filling the members of another key',
     '| `#NamePlate` | `CScenarioEngine::namePlateX` and `CScenarioEngine::namePlateY` |',
     '| `#NamePlate` | `CScenarioEngine::faceMarkX` and `CScenarioEngine::faceMarkY` |',
     '#NamePlate does not fill CScenarioEngine::faceMarkX (filled by #FaceMark)'),
    ('a setting applied by the setter of another flag', '| `CConfigPage3` | `CGameVars::SetEffectVolume`, then',
     '| `CConfigPage3` | `CGameVars::SetMusicVolume`, then',
     'CGameVars::SetMusicVolume writes flag::kMusicVolume, not flag::kEffectVolume'),
    ('a setting set by another page', '| `flag::kRuby` (116) | `CConfigPage2`', '| `flag::kRuby` (116) | `CConfigPage3`',
     'flag::kRuby is written by CConfigPage2, not by CConfigPage3'),
    ('Esc read by a function that does not read it', '`CCGViewScene::OnMove` (`game/scenes/cg_view_scene.cpp`)',
     '`CCGViewScene::OnDraw` (`game/scenes/cg_view_scene.cpp`)', 'CCGViewScene::OnDraw reads no vkey::kEscape'),
    ('a reader of Esc left out for another function', '`scene_parts::IsCancel` (`game/scenes/scene_parts.cpp`)',
     '`scene_parts::PlaySound` (`game/scenes/scene_parts.cpp`)',
     'scene_parts::IsCancel (game/scenes/scene_parts.cpp) reads vkey::kEscape, but the row does not name it'),
]


class ArchitectureDocTest(unittest.TestCase):
    def setUp(self):
        with open(os.path.join(ROOT, architecture_doc.DOC), encoding='utf-8') as page:
            self.text = page.read()

    def test_the_page_as_it_is_holds(self):
        self.assertEqual(architecture_doc.Check(ROOT, self.text), [])
        self.assertGreater(len(architecture_doc.TreePaths(self.text, architecture_doc.TREE)), 100)
        self.assertGreater(len(architecture_doc.CodeNames(self.text)), 100)

    def test_each_untruth_is_named(self):
        for what, old, new, named in CASES:
            with self.subTest(what):
                self.assertEqual(self.text.count(old), 1, 'the case no longer fits the page: ' + old)
                problems = architecture_doc.Check(ROOT, self.text.replace(old, new))
                self.assertTrue(any(named in problem for problem in problems), problems)


# What the check's reader of the code takes for a member and for a value,
# on a small tree: the C++ forms the page's names meet.
SOURCE = """namespace ns {
enum class Kind : int { kA = 1, kB = kA + 2 };
using enum Kind;
constexpr int kShifted = 4 << 2;  // ns::kHidden in a comment
}  // namespace ns
class Base {
public:
    void Shared();
};
class Outer final : public Base {
public:
    struct Inner {
        void Deep();
    };
    void Own(const char* text = "Outer::InString");
    static constexpr unsigned kRate = 30u;
};
void Outer::OutOfLine() {}
"""

# (scope, name, whether the reader finds it declared there)
MEMBERS = [
    ('Outer', 'Own', True),
    ('Outer', 'Shared', True),       # from the base class
    ('Outer', 'Inner', True),
    ('Inner', 'Deep', True),
    ('Outer', 'Deep', False),        # a member of the nested struct only
    ('Base', 'Own', False),          # the derived class's, not the base's
    ('Outer', 'OutOfLine', True),    # defined with its class's name
    ('Outer', 'InString', False),    # written in a string
    ('ns', 'kHidden', False),        # written in a comment
    ('ns', 'kB', True),              # brought in by using enum
    ('Kind', 'kB', True),
    ('ns', 'Shared', False),
]

# (scope or None, constant, the values read)
VALUES = [
    ('Kind', 'kB', {3}),
    ('ns', 'kB', {3}),               # through using enum
    ('ns', 'kShifted', {16}),
    ('Outer', 'kRate', {30}),
    (None, 'kRate', {30}),
    ('Base', 'kRate', set()),
]


class CppIndexTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(self.folder.name, 'game'))
        with open(os.path.join(self.folder.name, 'game', 'a.h'), 'w', encoding='utf-8') as f:
            f.write(SOURCE)
        self.index = cpp_index.Index(self.folder.name)

    def tearDown(self):
        self.folder.cleanup()

    def test_members(self):
        for scope, name, declared in MEMBERS:
            with self.subTest('%s::%s' % (scope, name)):
                self.assertEqual(self.index.Declares(scope, name), declared)

    def test_values(self):
        for scope, name, values in VALUES:
            with self.subTest('%s::%s' % (scope, name)):
                self.assertEqual(self.index.ConstantValues(name, scope), values)


if __name__ == '__main__':
    if len(sys.argv) > 1:
        ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
