#!/usr/bin/env python3
"""The layering check finds each way a file can break the layers, in small
trees made for the case, and finds nothing in the source tree as it is.
    tests/conventions/layering_test.py [SOURCE_DIR]   (default: .)"""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

ROOT = '.'

# (what, {file: text}, words of the one problem expected, or None for none).
# Quoted includes name files of the small tree; every other file listed is
# made empty.
CASES = [
    ('SDL outside platform', {'frame/a.cpp': '#include <SDL.h>\n'}, '<SDL.h> is a host header'),
    ('a POSIX header in the game', {'game/shell/a.cpp': '#include <unistd.h>\n'}, '<unistd.h> is a host header'),
    ('a POSIX header in sound', {'sound/a.h': '#pragma once\n#include <sys/stat.h>\n'}, 'sound/a.h:2'),
    ('FreeType in graphics', {'graphics/a.cpp': '#include <ft2build.h>\n'}, '<ft2build.h> is a host header'),
    ('the host\'s files through the standard library', {'graphics/a.cpp': '#include <filesystem>\n'},
     'reaches the host\'s files'),
    ('host headers in platform and its backends',
     {'platform/a.cpp': '#include <unistd.h>\n#include "platform/sdl/b.h"\n',
      'platform/sdl/b.h': '#include <SDL.h>\n#include "platform/a.h"\n', 'platform/a.h': ''}, None),
    ('the standard library and intrinsics', {'graphics/kernels/a.cpp':
                                             '#include <vector>\n#include <cstdio>\n#include <immintrin.h>\n'}, None),
    ('frame includes graphics', {'frame/a.cpp': '#include "graphics/b.h"\n', 'graphics/b.h': ''},
     'graphics is a layer above frame'),
    ('graphics includes the game', {'graphics/a.cpp': '#include "game/shell/b.h"\n', 'game/shell/b.h': ''},
     'game is a layer above graphics'),
    ('platform includes frame', {'platform/a.cpp': '#include "frame/b.h"\n', 'frame/b.h': ''},
     'frame is a layer above platform'),
    ('sound includes graphics', {'sound/a.cpp': '#include "graphics/b.h"\n', 'graphics/b.h': ''},
     'sound and graphics stand side by side'),
    ('graphics and its kernels are one', {'graphics/a.cpp': '#include "graphics/kernels/b.h"\n',
                                          'graphics/kernels/b.h': '#include "graphics/c.h"\n', 'graphics/c.h': ''},
     None),
    ('the engine includes a scene', {'game/engine/a.cpp': '#include "game/scenes/b.h"\n', 'game/scenes/b.h': ''},
     'game/scenes is above game/engine'),
    ('a mode includes a scene', {'game/menus/a.cpp': '#include "game/scenes/b.h"\n', 'game/scenes/b.h': ''},
     'game/scenes is above game/menus'),
    ('the shell includes a mode', {'game/shell/a.cpp': '#include "game/menus/b.h"\n', 'game/menus/b.h': ''},
     'game/menus is above game/shell'),
    ('a shell file not known to lean on the engine', {'game/shell/a.cpp': '#include "game/engine/b.h"\n',
                                                      'game/engine/b.h': ''}, 'game/engine is above game/shell'),
    ('transitions include the shell', {'game/transitions/a.cpp': '#include "game/shell/b.h"\n',
                                       'game/shell/b.h': ''}, 'game/shell is above game/transitions'),
    ('the engine and the modes by design', {'game/engine/a.cpp': '#include "game/menus/b.h"\n',
                                            'game/menus/b.h': '#include "game/engine/a.h"\n',
                                            'game/engine/a.h': ''}, None),
    ('the startup scene builds the game', {'game/shell/scene_startup.cpp': '#include "game/menus/b.h"\n'
                                           '#include "game/engine/c.h"\n#include "game/transitions/d.h"\n',
                                           'game/menus/b.h': '', 'game/engine/c.h': '',
                                           'game/transitions/d.h': ''}, None),
    ('scenes include everything below', {'game/scenes/a.cpp': '#include "game/menus/b.h"\n#include "frame/c.h"\n'
                                         '#include "platform/d.h"\n', 'game/menus/b.h': '', 'frame/c.h': '',
                                         'platform/d.h': ''}, None),
    ('getenv outside platform', {'frame/a.cpp': 'void F() { const char* v = std::getenv("X"); }\n'},
     'frame/a.cpp:1: getenv() reaches the host'),
    ('fopen in the game', {'game/menus/a.cpp': '\nvoid F() {\n  FILE* f = fopen("x", "r");\n}\n'},
     'game/menus/a.cpp:3: fopen() reaches the host'),
    ('host calls and includes in comments and strings', {'frame/a.cpp':
                                                         '// #include <SDL.h>\n/* std::getenv("X") */\n'
                                                         'const char* k = "fopen(x)";\n'
                                                         'int n = CountSystem(1) + s.system(2) + p->getenv(3);\n'},
     None),
    ('a relative include of the own folder', {'frame/a.cpp': '#include "b.h"\n', 'frame/b.h': ''}, None),
    ('a quoted include of no file', {'frame/a.cpp': '#include "SDL.h"\n'}, '"SDL.h" is no file of the tree'),
    ('tools and tests drive the host and include the game',
     {'tools/demo/a.cpp': '#include <vorbis/vorbisenc.h>\n#include "game/scenes/b.h"\n', 'game/scenes/b.h': '',
      'tests/a.cpp': '#include <unistd.h>\n#include "tools/demo/a.cpp"\nvoid F() { getenv("X"); }\n'}, None),
    ('the game includes a tool', {'game/scenes/a.cpp': '#include "tools/b.h"\n', 'tools/b.h': ''},
     'tools is a layer above game'),
    ('a plug-in on the host\'s codec', {'plugins/teskogg/a.cpp': '#include <vorbis/vorbisfile.h>\n'
                                        '#include "sound/b.h"\n', 'sound/b.h': ''}, None),
    ('a plug-in includes the game', {'plugins/teskogg/a.cpp': '#include "game/shell/b.h"\n', 'game/shell/b.h': ''},
     'plugins/teskogg and game stand side by side'),
    ('a folder in no layer', {'util/a.cpp': ''}, 'util/a.cpp: its folder is in no layer'),
]


class LayeringTest(unittest.TestCase):
    def test_the_tree_as_it_is_holds(self):
        problems, count = layering.Check(ROOT)
        self.assertEqual(problems, [])
        self.assertGreater(count, 500)

    def test_each_break_is_found(self):
        for what, files, expected in CASES:
            with self.subTest(what), tempfile.TemporaryDirectory() as root:
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), 'w', encoding='utf-8') as f:
                        f.write(text)
                problems, count = layering.Check(root)
                self.assertEqual(count, len(files))
                if expected is None:
                    self.assertEqual(problems, [])
                else:
                    self.assertEqual(len(problems), 1, problems)
                    self.assertIn(expected, problems[0])


if __name__ == '__main__':
    if len(sys.argv) > 1:
        ROOT = sys.argv.pop(1)
    unittest.main(verbosity=2)
