#!/usr/bin/env python3
"""The source rules find a print to standard error and a flag by number
planted in a small tree, each on its own, leave what is allowed alone, and
find nothing in the source tree as it is.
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
