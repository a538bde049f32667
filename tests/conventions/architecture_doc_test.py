#!/usr/bin/env python3
"""The check of docs/architecture.md finds what makes the page untrue: each
case changes one thing in the real page and expects a problem that names it;
the page as it is gives none.
    tests/conventions/architecture_doc_test.py [SOURCE_DIR]   (default: .)"""

import os
import sys
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import architecture_doc  # noqa: E402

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


if __name__ == '__main__':
    if len(sys.argv) > 1:
        ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
