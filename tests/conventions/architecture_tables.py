#!/usr/bin/env python3
"""The tables of docs/architecture.md held to the code they describe:
    - the transition table: each family file registers exactly the effect
      numbers of its row, the rows cover 0..kEffectCount-1 once, and the
      family is one of those the effect table gathers;
    - the op table: each family file names exactly the ops (GeneralBltOp)
      of its rows, the ops no family registers are the refused ones, the
      family's Register...Kernels is called by the registry, and its pixel
      rule (a *_pixel.h) is reached through the family file's includes;
    - the flag table: every flag of game/shell/game_numbers.h is named in
      the row whose numbers hold its value (a function of i by the row's
      formula), a count named "of them" is the row's size, rows do not
      overlap;
    - the key table: the keyboard codes of a row are those bound to its
      virtual keys, a name beside them is one of those keys, and every
      bound virtual key has a row; each function its "read by" names reads
      the row's key (IsKeyPush or IsKeyPress of that name, in its own body
      or in a function it calls that does), and each function that reads
      the key itself is named there;
    - the layout key table: its keys are the keys the layout reader knows,
      each once, and every member its "fills" names is written by that
      key's own entry of the reader's table (or by a function of the
      reader's that the entry calls), each key of a row filling one of
      them;
    - the setting table: the settings pages its "set by" names are those
      whose methods write the row's flag (by SetFlag, or through a
      CGameVars setter that does), and each CGameVars setter its "applied
      by" names writes one of the row's flags;
    - anywhere: a constant written with its number, `kName` (N), has that
      value, and a flag function with its formula, `flag::F(i)` (100 + i),
      that formula.
Each check returns its problems, one line each."""

import itertools
import os
import re
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

DOC = 'docs/architecture.md'
TRANS_TABLE = 'game/transitions/trans_effect_table.cpp'
GENERAL_BLT = 'graphics/general_blt.h'
KERNEL_REGISTRY = 'graphics/kernels/kernel_registry.cpp'
NUMBERS = 'game/shell/game_numbers.h'
KEY_TABLE = 'frame/virtual_key.cpp'
LAYOUT_READER = 'game/engine/layout_config.cpp'
SETTINGS_PAGES = 'game/menus/config_pages.h'

SPAN = re.compile(r'`([^`\n]+)`')
HEX = re.compile(r'\b0x[0-9A-Fa-f]+\b')


def Table(text, heading):
    """The rows of the table whose header starts with `| heading |`, each
    a list of its cells as written."""
    rows = []
    inside = False
    for line in text.splitlines():
        if not line.startswith('|'):
            if inside:
                break
            continue
        cells = [c.strip() for c in line.strip().strip('|').split('|')]
        if cells[0] == heading:
            inside = True
            continue
        if inside and not set(cells[0]) <= set('- '):
            rows.append(cells)
    return rows


def Spans(cell):
    return SPAN.findall(cell)


def Plain(cell):
    """The cell without its code spans and parenthesised asides."""
    cell = SPAN.sub(' ', cell)
    while True:
        shorter = re.sub(r'\([^()]*\)', ' ', cell)
        if shorter == cell:
            return cell
        cell = shorter


def NumberSet(cell):
    """The numbers of a cell such as "0 to 2, 12, 0x1D" (None when it
    holds anything else)."""
    numbers = set()
    for part in cell.split(','):
        part = part.strip()
        ends = re.fullmatch(r'(0x[0-9A-Fa-f]+|\d+)(?:\s+to\s+(0x[0-9A-Fa-f]+|\d+))?', part)
        if not ends:
            return None
        first = int(ends.group(1), 0)
        last = int(ends.group(2), 0) if ends.group(2) else first
        numbers.update(range(first, last + 1))
    return numbers


def Formula(text):
    """A formula as written ("1800 + 10 h + j") as Python, with its
    variables; None when it is not one."""
    tokens = re.findall(r'\d+|\w+|\S', text)
    if not all(re.fullmatch(r'\d+|[a-z]|[+\-]', t) for t in tokens) or not re.search(r'\b[a-z]\b', text):
        return None
    python = re.sub(r'(\d)\s*([a-z])\b', r'\1*\2', text)
    return python, sorted(set(re.findall(r'\b[a-z]\b', text)))


def Evaluate(python, values):
    # Formula let through numbers, one-letter names and + - alone.
    return eval(python, {'__builtins__': {}}, dict(values))


def File(root, path):
    full = os.path.join(root, path)
    if not os.path.isfile(full):
        return None
    with open(full, encoding='latin-1') as f:
        return f.read()


def Problem(what, message):
    return '%s: %s: %s' % (DOC, what, message)


# ---------------------------------------------------------------- transitions

# A family: the function that answers its list of {number, function}.
FAMILY = re.compile(r'(\w+)\s*\(\s*\)\s*\{\s*static\s+const\s+std::vector<TransEffectEntry>\s+\w+\s*=?\s*'
                    r'\{(.*?)\};', re.S)


def CheckTransitions(root, index, rows):
    count_values = index.ConstantValues('kEffectCount', 'CTransBlt')
    gathered = index.code.get(TRANS_TABLE, '')
    problems = []
    covered = {}
    for cells in rows:
        what = 'the transition row "%s"' % cells[0]
        numbers = NumberSet(cells[0])
        paths = [s for s in Spans(cells[-1]) if s.endswith('.cpp')]
        if numbers is None or len(paths) != 1:
            problems.append(Problem(what, 'a row is its effect numbers, the family and its one file'))
            continue
        for n in numbers & set(covered):
            problems.append(Problem(what, 'effect %d is in the row "%s" too' % (n, covered[n])))
        covered.update({n: cells[0] for n in numbers})
        code = index.code.get(paths[0])
        family = FAMILY.search(code or '')
        if not family:
            problems.append(Problem(what, '%s registers no family of effects' % paths[0]))
            continue
        registered = {int(n) for n in re.findall(r'\{\s*(\d+)\s*,', family.group(2))}
        if registered != numbers:
            problems.append(Problem(what, '%s registers %s' % (paths[0], Ranges(registered))))
        if not re.search(r'\b%s\b' % family.group(1), gathered):
            problems.append(Problem(what, '%s of %s is not gathered by %s' % (family.group(1), paths[0], TRANS_TABLE)))
    if len(count_values) == 1:
        missing = set(range(count_values.pop())) - set(covered)
        if missing:
            problems.append(Problem('the transition table', 'no row has effects %s' % Ranges(missing)))
    return problems


def Ranges(numbers):
    """Numbers as the page writes them: 0 to 2, 12."""
    parts = []
    for _, run in itertools.groupby(enumerate(sorted(numbers)), lambda pair: pair[1] - pair[0]):
        run = [n for _, n in run]
        parts.append(str(run[0]) if len(run) == 1 else '%d to %d' % (run[0], run[-1]))
    return ', '.join(parts) or 'nothing'


# ---------------------------------------------------------------- blit ops


def IncludedFiles(root, index, path):
    """The tree's files path reaches through its quoted includes."""
    key = ('includes', path)
    if key not in index.derived:
        index.derived[key] = _Included(root, path, set())
    return index.derived[key]


def _Included(root, path, seen):
    text = File(root, path)
    if text is None or path in seen:
        return seen
    seen.add(path)
    for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', text, re.M):
        _Included(root, name, seen)
    return seen


def CheckOps(root, index, rows):
    ops = {name: int(value) for name, value in
           re.findall(r'\b(BltOp_\w+)\s*=\s*(\d+)', index.code.get(GENERAL_BLT, ''))}
    registry = index.code.get(KERNEL_REGISTRY, '')
    problems = []
    claimed = {}  # family file -> the ops its rows give it
    covered = set()
    for cells in rows:
        what = 'the op row "%s"' % cells[0]
        numbers = NumberSet(cells[0])
        if numbers is None or len(cells) < 4:
            problems.append(Problem(what, 'a row is its ops, what they do, the family file and the pixel rule'))
            continue
        if numbers & covered:
            problems.append(Problem(what, 'op %s has another row too' % Ranges(numbers & covered)))
        covered |= numbers
        files = [s for s in Spans(cells[2]) if s.endswith('.cpp')]
        claimed.setdefault(files[0] if files else None, set()).update(numbers)
        for rule in [s for s in Spans(cells[3]) if s.endswith('_pixel.h')]:
            if files and rule not in IncludedFiles(root, index, files[0]):
                problems.append(Problem(what, '%s does not reach %s through its includes' % (files[0], rule)))
    registered = set()
    for path, numbers in claimed.items():
        if path is None:
            continue
        code = index.code.get(path, '')
        used = {ops[name] for name in re.findall(r'\bBltOp_\w+\b', code) if name in ops}
        registered |= used
        if used != numbers:
            problems.append(Problem('the op table', '%s registers op %s, its rows say %s' %
                                    (path, Ranges(used), Ranges(numbers))))
        register = re.search(r'\bvoid\s+(Register\w+Kernels)\s*\(', code)
        if not register or not re.search(r'\b%s\s*\(' % register.group(1), registry):
            problems.append(Problem('the op table', '%s has no Register...Kernels that %s calls' %
                                    (path, KERNEL_REGISTRY)))
    refused = claimed.get(None, set())
    if refused & registered:
        problems.append(Problem('the op table', 'op %s is registered, not refused' % Ranges(refused & registered)))
    if covered != set(ops.values()):
        problems.append(Problem('the op table', 'its ops are %s; %s names %s' %
                                (Ranges(covered), GENERAL_BLT, Ranges(ops.values()))))
    return problems


# ---------------------------------------------------------------- flags


class Flags:
    """The flags game_numbers.h names: constants and functions of one
    argument."""

    def __init__(self, index):
        body = '\n'.join(s.body for s in index.scopes.get('flag', []) if s.path == NUMBERS)
        self.index = index
        self.body = body
        self.constants = {}
        for name, expression in re.findall(r'\bconstexpr\s+int\s+(k\w+)\s*=\s*([^;]+);', body):
            self.constants[name] = index.Evaluate(expression, [body])
        self.functions = {name: (parameter, expression) for name, parameter, expression in re.findall(
            r'\bconstexpr\s+int\s+([A-Z]\w*)\s*\(\s*int\s+(\w+)\s*\)\s*\{\s*return\s+([^;]+);\s*\}', body)}

    def Call(self, name, argument):
        parameter, expression = self.functions[name]
        return self.index.Evaluate(re.sub(r'\b%s\b' % parameter, '(%d)' % argument, expression), [self.body])

    def Matches(self, call, formula):
        """Whether `F(args)` gives the formula's value for every small value
        of their variables; the reason when not."""
        name, args = re.fullmatch(r'(\w+)\((.*)\)', call).groups()
        argument = Formula(args) or (args, [])
        row = Formula(formula) or (formula, [])
        names = sorted(set(argument[1]) | set(row[1]))
        for values in itertools.product(range(4), repeat=len(names)):
            given = dict(zip(names, values))
            try:
                want = Evaluate(row[0], given)
                got = self.Call(name, Evaluate(argument[0], given))
            except (SyntaxError, NameError, TypeError):
                return 'cannot be worked out'
            if got != want:
                return 'is %s for %s, not %s' % (got, ', '.join('%s = %d' % kv for kv in given.items()), want)
        return None


def FlagName(span):
    """The flag a code span names (kName or Function(args), with or without
    flag::), or None for other names."""
    if span.startswith('flag::'):
        span = span[len('flag::'):]
    if '::' in span:
        return None
    return span if re.fullmatch(r'k[A-Z]\w*|[A-Z]\w*\([^()]*\)', span) else None


def CheckFlags(root, index, rows):
    flags = Flags(index)
    problems = []
    named = set()
    taken = {}
    for cells in rows:
        what = 'the flag row "%s"' % cells[0]
        numbers = NumberSet(cells[0])
        formula = None if numbers is not None else Formula(cells[0])
        if numbers is None and formula is None:
            problems.append(Problem(what, 'not a list of flag numbers nor a formula such as 1000 + i'))
            continue
        for n in sorted((numbers or set()) & set(taken)):
            problems.append(Problem(what, 'flag %d is in the row "%s" too' % (n, taken[n])))
        taken.update({n: cells[0] for n in numbers or ()})
        rest = ' | '.join(cells[1:])
        counts = set(re.findall(r'`(?:flag::)?(k\w+)` of them', rest))
        for span in Spans(rest):
            name = FlagName(span)
            if name is None or (not name.startswith('k') and name.split('(')[0] not in flags.functions):
                continue
            bare = name.split('(')[0]
            if name.startswith('k') and name not in flags.constants:
                problems.append(Problem(what, '%s is not a flag of %s' % (name, NUMBERS)))
                continue
            named.add(bare)
            if name in counts:
                if numbers is None or flags.constants[name] != len(numbers):
                    problems.append(Problem(what, '%s is %s, the row has %s flags' %
                                            (name, flags.constants[name], len(numbers or ()))))
            elif name.startswith('k'):
                value = flags.constants[name]
                if numbers is not None and value not in numbers:
                    problems.append(Problem(what, '%s is %s' % (name, value)))
                if formula is not None and not any(
                        Evaluate(formula[0], dict(zip(formula[1], v))) == value
                        for v in itertools.product(range(16), repeat=len(formula[1]))):
                    problems.append(Problem(what, '%s is %s, not a value of %s' % (name, value, cells[0])))
            elif formula is not None:
                reason = flags.Matches(name, cells[0])
                if reason:
                    problems.append(Problem(what, '%s %s' % (name, reason)))
            else:
                problems.extend(Problem(what, reason) for reason in FunctionInRow(flags, name, numbers, rest))
    for name in sorted(set(flags.constants) | set(flags.functions)):
        if name not in named:
            value = flags.constants.get(name, '%s(%s)' % (name, flags.functions.get(name, ('', ''))[0]))
            problems.append(Problem('the flag table', 'flag::%s (%s) is named in no row' % (name, value)))
    return problems


def FunctionInRow(flags, call, numbers, rest):
    """A function of a row of plain numbers: its first value lies in the row
    and, with a count beside it, so does each value below the count."""
    name, args = re.fullmatch(r'(\w+)\((.*)\)', call).groups()
    counts = re.findall(r'`(?:flag::)?(k\w+)` of them', rest)
    reach = flags.constants.get(counts[0], 1) if counts else 1
    outside = [k for k in range(reach) if flags.Call(name, k) not in numbers]
    return ['%s is %s for %s = %d' % (call, flags.Call(name, outside[0]), args, outside[0])] if outside else []


# ---------------------------------------------------------------- numbers written beside names


CLAIM = re.compile(r'`((?:\w+::)*)(k[A-Z]\w*)` \((-?(?:0x[0-9A-Fa-f]+|\d+))\)')
FORMULA_CLAIM = re.compile(r'`(?:flag::)([A-Z]\w*\([^()`]*\))` \(([\d a-z+\-]+)\)')


def CheckNumberClaims(root, index, text):
    """`kName` (N): the constant is N; `flag::F(i)` (100 + i): that formula."""
    problems = []
    for found in CLAIM.finditer(text):
        scope = found.group(1).rstrip(':').split('::')[-1] or None
        name = found.group(2)
        number = int(found.group(3), 0)
        values = index.ConstantValues(name, scope)
        written = '`%s%s` (%s)' % (found.group(1), name, found.group(3))
        if not values:
            problems.append(Problem(written, 'the sources give %s no number this check can read' % name))
        elif number not in values:
            problems.append(Problem(written, '%s is %s' % (name, ' or '.join(str(v) for v in sorted(values)))))
    flags = None
    for found in FORMULA_CLAIM.finditer(text):
        flags = flags or Flags(index)
        call = found.group(1)
        if call.split('(')[0] not in flags.functions:
            problems.append(Problem('`flag::%s`' % call, 'not a flag function of %s' % NUMBERS))
            continue
        reason = flags.Matches(call, found.group(2))
        if reason:
            problems.append(Problem('`flag::%s` (%s)' % (call, found.group(2)), '%s %s' % (call, reason)))
    return problems


# ---------------------------------------------------------------- keys


def KeyBindings(index):
    """Virtual key -> the keyboard codes bound to it: the default table of
    the keys and every binding added to the keyboard (device 0) by name."""
    if 'key bindings' in index.derived:
        return index.derived['key bindings']
    bound = index.derived['key bindings'] = {}
    # A row of the table: {virtual key, {key codes}, joystick button}, by
    # number or by name.
    row = re.compile(r'\{\s*([\w:]+)\s*,\s*\{([^{}]*)\}\s*,\s*([\w:-]+)\s*\}')
    for key, codes, _ in row.findall(index.code.get(KEY_TABLE, '')):
        values = [KnownValue(index, c.strip()) for c in codes.split(',') if c.strip()]
        if KnownValue(index, key) is not None:
            bound.setdefault(KnownValue(index, key), set()).update(v for v in values if v)
    for path, code in index.code.items():
        for key, code_name in re.findall(r'\bAddDevice\s*\(\s*([\w:]+)\s*,\s*0\s*,\s*([\w:]+)\s*\)', code):
            key_values = KnownValue(index, key)
            code_values = KnownValue(index, code_name)
            if key_values is not None and code_values is not None:
                bound.setdefault(key_values, set()).add(code_values)
    return bound


def KnownValue(index, word):
    value = index.Evaluate(word, [])
    if value is not None:
        return value
    # A name with its scope is looked up there first: the same short name
    # may be declared elsewhere with another value.
    parts = word.split('::')
    values = index.ConstantValues(parts[-1], parts[-2]) if len(parts) > 1 else set()
    if not values:
        values = index.ConstantValues(parts[-1])
    return values.pop() if len(values) == 1 else None


def CheckKeys(root, index, rows):
    bound = KeyBindings(index)
    problems = []
    covered = set()
    for cells in rows:
        keys = NumberSet(Plain(cells[1]).strip()) if len(cells) > 1 else None
        if keys is None:
            continue  # read from the keyboard itself, not a virtual key
        what = 'the key row "%s"' % cells[0]
        covered |= keys
        # A virtual key's name beside its number names that key.
        for span in Spans(cells[1]):
            value = KnownValue(index, span) if re.fullmatch(r'[\w:]+', span) else None
            if value is not None and value not in keys:
                problems.append(Problem(what, '%s is virtual key %d' % (span, value)))
        codes = {int(c, 16) for c in HEX.findall(SPAN.sub(' ', cells[0]))}
        want = set().union(*(bound.get(k, set()) for k in keys))
        for key in sorted(keys - set(bound)):
            problems.append(Problem(what, 'virtual key %d is bound to nothing' % key))
        if codes != want:
            problems.append(Problem(what, 'virtual key %s is bound to %s' %
                                    (Ranges(keys), ', '.join('0x%02X' % c for c in sorted(want)) or 'nothing')))
    for key in sorted(set(bound) - covered):
        problems.append(Problem('the key table', 'virtual key %d is bound (to %s) but has no row' %
                                (key, ', '.join('0x%02X' % c for c in sorted(bound[key])))))
    return problems + CheckKeyReaders(index, rows)


FUNCTION_SPAN = re.compile(r'(?:\w+::)*[A-Za-z_]\w*')


def KeyReaders(index, name):
    """The functions that read the key written `name` (vkey::kEscape,
    reading::kKeyF1) themselves: IsKeyPush or IsKeyPress of it."""
    key = ('key readers', name.split('::')[-1])
    if key not in index.derived:
        reads = re.compile(r'\bIsKey(?:Push|Press)\s*\(\s*(?:\w+::)*%s\b' % re.escape(key[1]))
        index.derived[key] = [f for f in index.AllFunctions() if reads.search(f.body)]
    return index.derived[key]


def CheckKeyReaders(index, rows):
    problems = []
    for cells in rows:
        if len(cells) < 3:
            continue
        what = 'the key row "%s"' % cells[0]
        keys = [s for s in Spans(cells[1]) if re.fullmatch(r'(?:\w+::)*k[A-Z]\w*', s)]
        if not keys:
            continue  # read by a table's codes, not by a name
        direct = [f for key in keys for f in KeyReaders(index, key)]
        named = [s for s in Spans(cells[2]) if FUNCTION_SPAN.fullmatch(s) and index.Functions(s)]
        for span in named:
            functions = index.Functions(span)
            if not any(f in direct or any(re.search(r'\b%s\s*\(' % g.parts[-1], f.body) for g in direct)
                       for f in functions):
                problems.append(Problem(what, '%s reads no %s' % (span, ' or '.join(keys))))
        for f in direct:
            if not any(f.Named(span) for span in named):
                problems.append(Problem(what, '%s (%s) reads %s, but the row does not name it' %
                                        ('::'.join(f.parts), f.path, ' or '.join(keys))))
    return problems


# ---------------------------------------------------------------- layout keys


def LayoutEntries(root, index):
    """Each key of the reader's table -> what its entry does: the entry's
    text with the bodies of the reader's functions it names."""
    if 'layout entries' in index.derived:
        return index.derived['layout entries']
    text = layering.Blanked(File(root, LAYOUT_READER) or '', strings=False)
    entries = index.derived['layout entries'] = {}
    for found in re.finditer(r'\{\s*"(#\w+)"', text):
        depth = 0
        for end in range(found.start(), len(text)):
            depth += {'{': 1, '}': -1}.get(text[end], 0)
            if depth == 0:
                break
        entry = text[found.start():end + 1]
        called = [f.body for word in set(re.findall(r'\b[A-Z]\w*\b', entry))
                  for f in index.Functions(word) if f.path == LAYOUT_READER]
        entries[found.group(1)] = '\n'.join([entry] + called)
    return entries


def CheckLayoutKeys(root, index, rows):
    source = File(root, LAYOUT_READER) or ''
    known = set(re.findall(r'(?<!\\)"(#\w+)"', source))
    entries = LayoutEntries(root, index)
    problems = []
    seen = {}
    for cells in rows:
        what = 'the layout key row "%s"' % cells[0]
        keys = [s for s in Spans(cells[0]) if s.startswith('#')]
        for key in keys:
            if key in seen:
                problems.append(Problem(what, '%s has the row "%s" too' % (key, seen[key])))
            seen[key] = cells[0]
            if key not in known:
                problems.append(Problem(what, '%s reads no key %s' % (LAYOUT_READER, key)))
        members = [(span, found.group(1)) for span in Spans(' '.join(cells[1:2]))
                   for found in [re.fullmatch(r'(?:\w+::)+(\w+)', span)] if found]
        fills = {key: entries.get(key, '') for key in keys}

        def Fill(key, member):
            return re.search(r'\b%s\b' % member, fills[key])
        for span, member in members:
            if not any(Fill(key, member) for key in keys):
                others = sorted(k for k, entry in entries.items() if re.search(r'\b%s\b' % member, entry))
                problems.append(Problem(what, '%s does not fill %s (%s)' %
                                        (' or '.join(keys), span, 'filled by ' + ', '.join(others) if others
                                         else 'no key fills it')))
        for key in keys:
            if members and key in entries and not any(Fill(key, member) for _, member in members):
                problems.append(Problem(what, '%s fills none of %s' % (key, ', '.join(s for s, _ in members))))
    for key in sorted(known - set(seen)):
        problems.append(Problem('the layout key table', '%s has no row' % key))
    return problems


# ---------------------------------------------------------------- settings

FLAG_WRITE = re.compile(r'\bSet(?:Flag|Direct)\s*\(\s*flag::(\w+)')


def SetterFlags(index, setter):
    """The flags a CGameVars setter (written CGameVars::SetX) writes."""
    return {flag for f in index.Functions(setter) for flag in FLAG_WRITE.findall(f.body)}


def PageFlags(index):
    """Each settings page -> the flags its methods write."""
    if 'page flags' in index.derived:
        return index.derived['page flags']
    pages = re.findall(r'\bclass\s+(CConfigPage\d+)\b', index.code.get(SETTINGS_PAGES, ''))
    written = index.derived['page flags'] = {}
    for page in pages:
        bodies = [f.body for f in index.AllFunctions() if len(f.parts) > 1 and f.parts[-2] == page]
        flags = written[page] = set()
        for body in bodies:
            flags |= set(FLAG_WRITE.findall(body))
            for setter in re.findall(r'\bvars_?\s*(?:\.|->)\s*(Set\w+)\s*\(', body):
                flags |= SetterFlags(index, 'CGameVars::' + setter)
    return written


def CheckSettings(root, index, rows):
    written = PageFlags(index)
    problems = []
    for cells in rows:
        what = 'the setting row "%s"' % cells[0]
        if len(cells) < 4:
            problems.append(Problem(what, 'a row is the setting, its flag, what sets it and what applies it'))
            continue
        flags = {re.split(r'[(]', span[len('flag::'):])[0] for span in Spans(cells[1]) if span.startswith('flag::')}
        if not flags:
            problems.append(Problem(what, 'it names no flag'))
            continue
        shown = ', '.join('flag::' + f for f in sorted(flags))
        named = set(re.findall(r'\bCConfigPage\d+\b', ' '.join(Spans(cells[2]))))
        writers = {page for page, written_flags in written.items() if written_flags & flags}
        if named != writers:
            problems.append(Problem(what, '%s is written by %s, not by %s' %
                                    (shown, ', '.join(sorted(writers)) or 'no settings page',
                                     ', '.join(sorted(named)) or 'no settings page')))
        for setter in [s for s in Spans(cells[3]) if re.fullmatch(r'CGameVars::Set\w+', s)]:
            setter_flags = SetterFlags(index, setter)
            if not setter_flags & flags:
                problems.append(Problem(what, '%s writes %s, not %s' %
                                        (setter, ', '.join('flag::' + f for f in sorted(setter_flags)) or 'no flag',
                                         shown)))
    return problems


# (the header's first cell, what the table is, its check)
TABLES = [
    ('effects', 'the transition table', CheckTransitions),
    ('op', 'the op table', CheckOps),
    ('flags', 'the flag table', CheckFlags),
    ('key', 'the key table', CheckKeys),
    ('layout key', 'the layout key table', CheckLayoutKeys),
    ('setting', 'the setting table', CheckSettings),
]


def Check(root, index, text):
    problems = []
    for heading, what, check in TABLES:
        rows = Table(text, heading)
        problems += check(root, index, rows) if rows else [Problem(what, 'not found (a table headed "%s")' % heading)]
    return problems + CheckNumberClaims(root, index, text)
