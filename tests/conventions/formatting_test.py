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

    def test_only_the_pinned_major_version_lays_out_the_tree(self):
        self.assertEqual(formatting.MajorVersion('Debian clang-format version 14.0.6'), 14)
        self.assertEqual(formatting.MajorVersion('clang-format version 17.0.1 (x)'), 17)
        self.assertIsNone(formatting.MajorVersion('no version here'))
        self.assertIsNone(formatting.VersionProblem(formatting.FindTool()))

    def test_the_tool_is_found_by_either_name(self):
        real = formatting.FindTool()
        self.assertIsNotNone(real)
        for names, found in ((['clang-format-14'], 'clang-format-14'), (['clang-format'], 'clang-format'),
                             (['clang-format', 'clang-format-14'], 'clang-format-14'),
                             (['clang-format-13'], None), ([], None)):
            with tempfile.TemporaryDirectory() as bin_dir:
                for name in names:
                    os.symlink(real, os.path.join(bin_dir, name))
                tool = formatting.FindTool(path=bin_dir)
                self.assertEqual(tool and os.path.basename(tool), found, names)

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
