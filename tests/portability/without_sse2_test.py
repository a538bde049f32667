#!/usr/bin/env python3
"""The check that the tree builds without SSE2 chooses the sources on the
vector rows, and fails on what broke such builds, planted in a small source
compiled with a kernel's own command: a vector row called outside its
guard, an intrinsic called outside its guard; guarded, both pass.
(scripts/test runs the check itself on the whole tree.)
    tests/portability/without_sse2_test.py BUILD_DIR SOURCE_DIR"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import without_sse2  # noqa: E402

BUILD = 'build'
ROOT = '.'

# Small sources compiled with a kernel source's own command, each as the
# tree writes it (guarded) and as planted (the guard left out): a vector row
# is declared only with SSE2; an intrinsic's header declares it everywhere,
# but it can be made only for a processor that has it.
KERNEL = 'graphics/kernels/add_sub_kernels.cpp'
PLANTED = [
    ('a vector row outside its guard', '#include "graphics/kernels/byte_rows_avx2.h"\n',
     'int Planted() { return blit::rows::Wide() ? 1 : 0; }\n'),
    ('an intrinsic outside its guard', '#include <emmintrin.h>\n',
     'int Planted(const void* p) { return _mm_cvtsi128_si32(_mm_loadu_si128(static_cast<const __m128i*>(p))); }\n'),
]
GUARD = '#if defined(__SSE2__)\n%s#endif\n'


def EntryFor(path):
    for entry in without_sse2.Entries(BUILD):
        if os.path.normpath(os.path.join(entry['directory'], entry['file'])) == os.path.join(ROOT, path):
            return entry
    raise AssertionError('%s is not in the compile database' % path)


class WithoutSse2Test(unittest.TestCase):
    def test_the_sources_on_vector_rows_are_chosen(self):
        chosen = {os.path.relpath(os.path.join(e['directory'], e['file']), ROOT)
                  for e in without_sse2.Chosen(without_sse2.Entries(BUILD), [ROOT])}
        for path in ('graphics/kernels/add_sub_kernels.cpp', 'graphics/kernels/blend_kernels.cpp',
                     'graphics/kernels/key_rows.cpp', 'game/transitions/blend16.cpp', 'frame/lzss.cpp'):
            self.assertIn(path, chosen)
        self.assertNotIn('frame/counter.cpp', chosen)

    def test_each_planted_call_fails_the_check(self):
        kernel = EntryFor(KERNEL)
        for what, header, call in PLANTED:
            with self.subTest(what), tempfile.TemporaryDirectory() as folder:
                source = os.path.join(folder, 'planted.cpp')
                entry = {'directory': kernel['directory'], 'file': source,
                         'arguments': [source if os.path.normpath(os.path.join(kernel['directory'], a)) ==
                                       os.path.join(ROOT, KERNEL) else a for a in without_sse2.Arguments(kernel)]}
                for planted, expected in ((False, 0), (True, 1)):
                    with open(source, 'w', encoding='utf-8') as f:
                        f.write(header + (call if planted else GUARD % call))
                    self.assertEqual(len(without_sse2.Chosen([entry], [ROOT])), 1)
                    problems = without_sse2.Check([entry], 1)
                    self.assertEqual(len(problems), expected, problems)

    def test_a_source_reading_nothing_of_sse2_is_not_built_again(self):
        with tempfile.TemporaryDirectory() as folder:
            plain = os.path.join(folder, 'plain.cpp')
            with open(plain, 'w', encoding='utf-8') as f:
                f.write('#include "frame/crt_random.h"\nint Plain() { return 1; }\n')
            deep = os.path.join(folder, 'deep.cpp')
            with open(deep, 'w', encoding='utf-8') as f:
                f.write('#include "graphics/kernels/blend_pixel.h"\n')
            includes = without_sse2.Includes([ROOT])
            self.assertFalse(includes.Depends(plain))
            self.assertTrue(includes.Depends(deep))


if __name__ == '__main__':
    if len(sys.argv) > 2:
        ROOT = os.path.abspath(sys.argv.pop(2))
        BUILD = sys.argv.pop(1)
    unittest.main(verbosity=2)
