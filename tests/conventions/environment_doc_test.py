#!/usr/bin/env python3
"""The check of the environment variables finds what makes the README,
`morvel --help` and the program disagree: each case changes one thing in the
real texts or plants one read in a small tree and expects a problem that
names it; the texts and the tree as they are give none.
    tests/conventions/environment_doc_test.py [SOURCE_DIR [BUILD_DIR]]   (default: . and build)"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import environment_doc  # noqa: E402

ROOT, BUILD = '.', 'build'


def Replaced(text, old, new):
    if old not in text:
        raise AssertionError(f'the text has no "{old}"')
    return text.replace(old, new, 1)


class EnvironmentDoc(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.read, cls.own = environment_doc.ReadVariables(ROOT)
        with open(os.path.join(ROOT, 'README.md'), encoding='utf-8') as f:
            cls.readme = f.read()
        cls.help = environment_doc.HelpText(BUILD)

    def test_the_texts_as_they_are_agree(self):
        self.assertEqual(self.own, [])
        self.assertEqual(environment_doc.Problems(self.read, self.readme, self.help), [])
        # The reads are found where the program makes them.
        self.assertIn('platform/clock.cpp', self.read['MORVEL_CLOCK'])
        self.assertIn('game/shell/automation.cpp', self.read['MORVEL_SCENE'])

    def test_each_disagreement_is_named(self):
        help_clock = '  MORVEL_CLOCK=host|virtual      virtual'
        # (what is wrong, README, help, variables read, words a problem names)
        cases = [
            ('the README without a variable', Replaced(self.readme, '    MORVEL_SOUND_LEVELS=FILE', '    X'),
             self.help, self.read, 'MORVEL_SOUND_LEVELS is read by platform/headless/sound_levels.cpp'),
            ('the help without a variable', self.readme, Replaced(self.help, '  MORVEL_REFERENCE_FRAMES=1', '  X'),
             self.read, 'morvel --help does not list it'),
            ('the help calls a variable headless only', self.readme,
             Replaced(self.help, help_clock, '  MORVEL_CLOCK=host|virtual      headless: virtual'), self.read,
             'MORVEL_CLOCK: the README says it is not headless only, morvel --help says it is'),
            ('the README calls a variable of either backend headless only',
             Replaced(self.readme, '    MORVEL_INPUT=FILE              timed',
                      '    MORVEL_INPUT=FILE              headless: timed'), self.help, self.read,
             'MORVEL_INPUT: the README says it is headless only'),
            ('a listed variable the program does not read',
             Replaced(self.readme, '    MORVEL_TRACE=FILE', '    MORVEL_TRACES=FILE      x\n    MORVEL_TRACE=FILE'),
             self.help, self.read, 'the README lists MORVEL_TRACES, which the program does not read'),
            ('a variable read and listed nowhere', self.readme, self.help,
             {**self.read, 'MORVEL_NEW': ['frame/new.cpp']}, 'MORVEL_NEW is read by frame/new.cpp'),
        ]
        for what, readme, help_text, read, words in cases:
            with self.subTest(what):
                problems = environment_doc.Problems(read, readme, help_text)
                self.assertTrue(any(words in p for p in problems), f'{words!r} not in {problems}')

    def test_a_read_past_environment_value_is_found(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'platform'))
            with open(os.path.join(root, 'platform', 'a.cpp'), 'w') as f:
                f.write('#include <cstdlib>\nconst char* A() {\n  return std::getenv("MORVEL_A");\n}\n'
                        'std::string B() { return platform::EnvironmentValue("MORVEL_B"); }\n')
            read, problems = environment_doc.ReadVariables(root)
        self.assertEqual(sorted(read), ['MORVEL_A', 'MORVEL_B'])
        self.assertEqual(len(problems), 1)
        self.assertIn('platform/a.cpp:3: MORVEL_A is read with getenv', problems[0])


if __name__ == '__main__':
    ROOT = sys.argv[1] if len(sys.argv) > 1 else '.'
    BUILD = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, 'build')
    unittest.main(argv=sys.argv[:1])
