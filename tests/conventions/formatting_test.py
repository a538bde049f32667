#!/usr/bin/env python3
"""The formatting check names a file laid out otherwise than the tree's
.clang-format says, in a small tree made for it, and finds nothing in the
source tree as it is.
    tests/conventions/formatting_test.py [SOURCE_DIR]   (default: .)"""

import os
import shutil
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import formatting  # noqa: E402

ROOT = '.'


class FormattingTest(unittest.TestCase):
    def test_the_tree_as_it_is_is_formatted(self):
        problems, count = formatting.Check(ROOT)
        self.assertEqual(problems, [])
        self.assertGreater(count, 500)

    def test_a_file_laid_out_otherwise_is_named(self):
        with tempfile.TemporaryDirectory() as root:
            shutil.copy(os.path.join(ROOT, '.clang-format'), root)
            os.makedirs(os.path.join(root, 'frame'))
            with open(os.path.join(root, 'frame', 'good.cpp'), 'w', encoding='utf-8') as f:
                f.write('int Add(int a, int b) { return a + b; }\n')
            with open(os.path.join(root, 'frame', 'bad.cpp'), 'w', encoding='utf-8') as f:
                f.write('int  Add(int a,int b){\n  return a+b;}\n')
            problems, count = formatting.Check(root)
            self.assertEqual(count, 2)
            self.assertEqual(len(problems), 1, problems)
            self.assertIn('frame/bad.cpp', problems[0])


if __name__ == '__main__':
    if len(sys.argv) > 1:
        ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
