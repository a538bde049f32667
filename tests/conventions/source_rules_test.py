#!/usr/bin/env python3
"""The source rules find a print to standard error, a flag, a key or a
picture list by number (bare, or under a name of the file's own) planted in
a small tree, each on its own, leave what is allowed alone, and find nothing
in the source tree as it is.
    tests/conventions/source_rules_test.py [SOURCE_DIR]   (default: .)"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import source_rules  # noqa: E402

ROOT = '.'

# (what is planted, file, its text, words the one problem names; None: no problem)
CASES = [
    ('a print to stderr in the game', 'game/scenes/a.cpp',
     'void F() { std::fprintf(stderr, "no"); }\n', 'a.cpp:1: writes to standard error'),
    ('std::cerr in the frame', 'frame/b.cpp', '#include <iostream>\nvoid F() { std::cerr << 1; }\n',
     'b.cpp:2: writes to standard error'),
    ('perror in the sound', 'sound/c.cpp', 'void F() {\n  perror("x");\n}\n', 'c.cpp:2: writes'),
    ('a literal flag number', 'game/menus/d.cpp', 'void F(G* g) { g->SetFlag(139, 1); }\n',
     'd.cpp:1: a flag or variable by number (139)'),
    ('a literal variable number', 'game/engine/e.cpp', 'int F(G& g) { return g.GetVar(7); }\n',
     'a flag or variable by number (7)'),
    ('a flag number kept under a name of the file\'s own', 'game/scenes/f.cpp',
     'constexpr int kVoicesOff = 139;\nvoid F(G* g) { g->SetFlag(kVoicesOff, 0); }\n',
     'f.cpp:2: a flag or variable by number (kVoicesOff)'),
    ('platform/ reports itself', 'platform/g.cpp', 'void F() { std::fprintf(stderr, "x"); }\n', None),
    ('a named flag', 'game/scenes/h.cpp', 'void F(G* g) { g->SetFlag(flag::kVoicesOff, 0); }\n', None),
    ('a flag by a parameter', 'game/shell/i.cpp', 'void F(G* g, int i) { g->SetFlag(i, 0); }\n', None),
    ('stderr in a comment or a string', 'graphics/j.cpp',
     '// std::fprintf(stderr, "x");\nconst char* k = "perror(";\n', None),
    ('a sound effect handed to the player by number', 'game/menus/l.cpp',
     'void F(G& group) { group.soundListPlayer->PlayIfStopped(3); }\n',
     'l.cpp:1: a sound effect by number'),
    ('a number cast into a sound effect', 'game/scenes/m.cpp',
     'void F(G* g) {\n  scene_parts::PlaySound(g, static_cast<SoundEffect>(15));\n}\n', 'm.cpp:2: a sound effect by number'),
    ('a guard time by number', 'game/menus/n.cpp', 'void F(E& e) { reading::Guard(e, 10); }\n',
     'n.cpp:1: a guard time by number'),
    ('a named effect and a named guard', 'game/menus/o.cpp',
     'void F(E& e) {\n  reading::PlayEffect(e, SoundEffect::kCancel);\n  reading::Guard(e, guard::kAfterClick);\n'
     '  if (e.soundEffects) e.soundEffects->Play(EffectIndex(SoundEffect::kButtonHover));\n}\n', None),
    ('a tool prints its own usage', 'tools/k/main.cpp', 'void F() { std::fprintf(stderr, "usage"); }\n', None),
    ('a virtual key read by number', 'game/scenes/p.cpp', 'bool F(CKeyBase* keys) { return keys->IsKeyPush(0); }\n',
     'p.cpp:1: a key read by number'),
    ('a keyboard code held by number', 'game/menus/q.cpp', 'bool F(CKeyBase& k) {\n  return k.IsKeyPress( 0x1D);\n}\n',
     'q.cpp:2: a key read by number'),
    ('a key read in the frame by number', 'frame/r.cpp', 'bool F(CDefaultKey& k) { return k.IsKeyPush(5); }\n',
     'r.cpp:1: a key read by number'),
    ('keys read by name', 'game/menus/s.cpp',
     'bool F(CKeyBase* k, CKeyBase* board, int n) {\n'
     '  return k->IsKeyPush(vkey::kEscape) || k->IsKeyPress(vkey::kControl) || board->IsKeyPush(kKeyF1 + n);\n}\n',
     None),
    ('a picture list by number', 'game/engine/t.cpp', 'void F(E& e) { e.GetPlaneList(1)->SetCacheMax(6); }\n',
     't.cpp:1: a picture list by number'),
    ('a number cast into a picture list', 'game/shell/u.cpp',
     'void F(E* e, L l) {\n  e->SetPlaneList(static_cast<PlaneList>(4), l);\n}\n', 'u.cpp:2: a picture list by number'),
    ('the list array indexed by number', 'game/engine/v.cpp', 'L* F(E& e) { return e.planeLists[0].get(); }\n',
     'v.cpp:1: a picture list by number'),
    ('a virtual key kept under a name of the file\'s own', 'game/scenes/x.cpp',
     'constexpr int kCancelKey = 0;\nbool F(CKeyBase* k) { return k->IsKeyPush(kCancelKey); }\n',
     'x.cpp:2: a key read by number (kCancelKey, the file\'s own)'),
    ('a keyboard code kept under a name of the file\'s own', 'game/menus/y.cpp',
     'constexpr int kCtrl = 0x1D;\nbool F(CKeyBase& board) {\n  return board.IsKeyPress(kCtrl);\n}\n',
     'y.cpp:3: a key read by number (kCtrl, the file\'s own)'),
    ('a picture list kept under a name of the file\'s own', 'game/engine/z.cpp',
     'constexpr int kFaces = 2;\nL* F(E& e) { return e.planeLists[kFaces].get(); }\n',
     'z.cpp:2: a picture list by number (kFaces, the file\'s own)'),
    ('a number of the file\'s own cast into a picture list', 'game/shell/za.cpp',
     'constexpr int kNames = 3;\nvoid F(E* e, L l) { e->SetPlaneList(static_cast<PlaneList>(kNames), l); }\n',
     'za.cpp:2: a picture list by number (kNames, the file\'s own)'),
    ('picture lists by name', 'game/shell/w.cpp',
     'void F(E* e) {\n  e->GetPlaneList(PlaneList::kCharacter)->SetCacheMax(6);\n'
     '  for (PlaneList list : kPlaneLists) e->SetPlaneList(list, L());\n}\n', None),
]


class SourceRulesTest(unittest.TestCase):
    def test_the_tree_as_it_is_holds(self):
        problems, count = source_rules.Check(ROOT)
        self.assertEqual(problems, [])
        self.assertGreater(count, 300)

    def test_each_planted_fault_is_named_alone(self):
        for what, path, text, named in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                os.makedirs(os.path.join(root, os.path.dirname(path)))
                with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                    f.write(text)
                problems, _ = source_rules.Check(root)
                if named is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(named, problems[0])


if __name__ == '__main__':
    if len(sys.argv) > 1:
        ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
