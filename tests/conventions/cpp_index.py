#!/usr/bin/env python3
"""The program's C++ read once for the checks that hold a page to the code:
its scopes (classes, structs, unions, enumerations, namespaces) with what
each declares itself, their bases, and the values of their constants; and
its function definitions with their bodies.

This is a reader of the tree's own style, not a C++ parser: comments,
strings and character literals are blanked first, a scope is the brace
block after its head, a name is declared in a scope when it stands there
followed by what follows a declaration ("(", ";", "=", "{", "[", ",", ":"
or the closing brace of an enumeration), a constant's value is read
when it is a number or a sum of numbers and constants of its own scope, and
a function is defined where a name and its parenthesised parameters (then
at most const, override, noexcept and a trailing return type) stand before
a brace that opens no scope; its name is qualified by the scopes around it
(constructors with an initialiser list are not found)."""

import os
import re
import sys

sys.dont_write_bytecode = True  # no cache beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402
import source_rules  # noqa: E402

# The program's folders; the tests, benchmarks and fuzz targets keep fakes
# under the program's names and do not count.
PROGRAM_TOPS = ('platform', 'frame', 'graphics', 'sound', 'game', 'plugins', 'tools')

SCOPE_HEAD = re.compile(r'\b(class|struct|union|namespace|enum\s+class|enum\s+struct|enum)\s+'
                        r'(?:alignas\s*\([^)]*\)\s*)?((?:\w+::)*\w+)?\s*(?:final\s*)?(:[^;{}()]*)?\{')
NUMBER = re.compile(r'-?(?:0[xX][0-9A-Fa-f]+|\d+)[uUlL]*')


def Code(text):
    """The text with comments, strings and character literals blanked."""
    return re.sub(r"'(?:\\.|[^'\\\n])'", "' '", source_rules.Code(text))


def IntValue(literal):
    """The value of a C++ integer literal, or None."""
    if not NUMBER.fullmatch(literal.strip()):
        return None
    return int(literal.strip().rstrip('uUlL'), 0)


FUNCTION_HEAD = re.compile(r'(?<![\w:.>])((?:\w+::)*~?\w+)\s*\(((?:[^()]|\([^()]*\))*)\)\s*'
                           r'(?:(?:const|override|final|noexcept|mutable)\s*)*(?:->\s*[\w:<>,\s*&]+?\s*)?$')
NOT_FUNCTIONS = {'if', 'for', 'while', 'switch', 'catch', 'return', 'sizeof', 'alignof', 'decltype', 'static_assert',
                 'requires', 'operator'}


class Function:
    def __init__(self, parts, path, body):
        self.parts = parts  # the qualified name, outermost scope first
        self.path = path
        self.body = body  # the text between its braces

    def Named(self, written):
        """Whether a name written as A::B (or B) names this function: the
        written parts are the last parts of its qualified name."""
        words = written.split('(', 1)[0].split('::')
        return self.parts[-len(words):] == words


class Scope:
    def __init__(self, kind, name, bases, path, body):
        self.kind = kind
        self.name = name
        self.bases = bases
        self.path = path
        self.body = body  # its own text: the scopes inside it blanked


def _Braces(code):
    """Offset of each opening brace -> offset of its closing brace."""
    pairs = {}
    stack = []
    for i, c in enumerate(code):
        if c == '{':
            stack.append(i)
        elif c == '}' and stack:
            pairs[stack.pop()] = i
    return pairs


def _FileFunctions(path, code):
    pairs = _Braces(code)
    scopes = []
    for head in SCOPE_HEAD.finditer(code):
        open_at = head.end() - 1
        if open_at in pairs:
            scopes.append((open_at, pairs[open_at], (head.group(2) or '').split('::')))
    heads = {open_at for open_at, _, _ in scopes}
    functions = []
    for open_at, close_at in pairs.items():
        if open_at in heads:
            continue
        start = max(code.rfind(';', 0, open_at), code.rfind('{', 0, open_at), code.rfind('}', 0, open_at)) + 1
        found = FUNCTION_HEAD.search(code[start:open_at])
        if not found or found.group(1).split('::')[-1] in NOT_FUNCTIONS:
            continue
        outer = [name for o, c, names in sorted(scopes) if o < open_at and close_at < c for name in names if name]
        functions.append(Function(outer + found.group(1).split('::'), path, code[open_at + 1:close_at]))
    return functions


def _BaseNames(clause):
    if not clause:
        return []
    clause = clause[1:]
    while True:
        shorter = re.sub(r'<[^<>]*>', '', clause)
        if shorter == clause:
            break
        clause = shorter
    names = []
    for part in clause.split(','):
        words = [w for w in re.findall(r'\w+', part) if w not in ('public', 'protected', 'private', 'virtual')]
        if words:
            names.append(words[-1])
    return names


def _FileScopes(path, code):
    pairs = _Braces(code)
    spans = []
    for head in SCOPE_HEAD.finditer(code):
        open_at = head.end() - 1
        if open_at in pairs:
            spans.append((open_at, pairs[open_at], head))
    scopes = []
    for open_at, close_at, head in spans:
        # Its own text: the blocks of the scopes directly inside it left out.
        pieces = []
        at = open_at + 1
        for o, c, _ in spans:
            if at <= o and c < close_at:
                pieces.append(code[at:o + 1])
                at = c
        pieces.append(code[at:close_at])
        body = ''.join(pieces)
        name = (head.group(2) or '').split('::')[-1]
        kind = re.sub(r'\s+', ' ', head.group(1))
        bases = _BaseNames(head.group(3)) if not kind.startswith('enum') else []
        # An enumeration brought in by name lends its names as a base does.
        bases += re.findall(r'\busing\s+enum\s+(\w+)\s*;', body)
        scopes.append(Scope(kind, name, bases, path, body))
    return scopes


class Index:
    def __init__(self, root):
        self.code = {}
        self.scopes = {}
        for path in layering.SourceFiles(root):
            if path.split('/')[0] not in PROGRAM_TOPS:
                continue
            with open(os.path.join(root, path), encoding='latin-1') as f:
                code = Code(f.read())
            self.code[path] = code
            for scope in _FileScopes(path, code):
                if scope.name:
                    self.scopes.setdefault(scope.name, []).append(scope)
        self._all = '\n'.join(self.code.values())
        self._values = {}
        self._members = {}
        self.derived = {}  # what the checks work out from the code alone, by their own keys

    def Functions(self, written):
        """The definitions a name written as A::B (or B) names; overloads and
        the same name in several files are all given."""
        last = written.split('(', 1)[0].split('::')[-1]
        return [f for f in self._FunctionsByName().get(last, []) if f.Named(written)]

    def AllFunctions(self):
        return [f for functions in self._FunctionsByName().values() for f in functions]

    def _FunctionsByName(self):
        if 'functions' not in self.derived:
            by_name = self.derived['functions'] = {}
            for path, code in self.code.items():
                for f in _FileFunctions(path, code):
                    by_name.setdefault(f.parts[-1], []).append(f)
        return self.derived['functions']

    def Declares(self, scope_name, member):
        """Whether the scope (or a base of a class) declares the member, or
        the code defines it out of line as scope_name::member."""
        key = (scope_name, member)
        if key not in self._members:
            qualified = re.compile(r'\b%s::%s\b' % (re.escape(scope_name), re.escape(member)))
            self._members[key] = self._DeclaredIn(scope_name, member, set()) or bool(qualified.search(self._all))
        return self._members[key]

    def _DeclaredIn(self, scope_name, member, seen):
        if scope_name in seen:
            return False
        seen.add(scope_name)
        own = re.compile(r'(?<![\w.>~])%s\s*(?:[(;={\[,}]|:(?!:))' % re.escape(member))
        scopes = self.scopes.get(scope_name, [])
        return any(own.search(scope.body) for scope in scopes) or any(
            self._DeclaredIn(base, member, seen) for scope in scopes for base in scope.bases)

    def HasScope(self, name):
        return name in self.scopes

    def ConstantValues(self, name, scope_name=None):
        """The values the named constant is declared with, as far as they
        can be read: in the named scope, or anywhere when none is named."""
        key = (name, scope_name)
        if key not in self._values:
            self._values[key] = self._ConstantValues(name, scope_name)
        return set(self._values[key])

    def _ConstantValues(self, name, scope_name):
        if scope_name is None:
            texts = list(self.code.values())
        else:
            texts = self._ScopeTexts(scope_name, set())
        declared = re.compile(r'(?<![\w.>])%s\s*(?:=\s*([^;,{}]+)|\{\s*([^;{}]+?)\s*\})' % re.escape(name))
        values = set()
        for text in texts:
            for found in declared.finditer(text):
                value = self.Evaluate(found.group(1) or found.group(2), texts if scope_name else [text])
                if value is not None:
                    values.add(value)
        return values

    def _ScopeTexts(self, scope_name, seen):
        """The scope's own texts and those of what it takes names from: its
        bases, and the enumerations it brings in by using enum."""
        if scope_name in seen:
            return []
        seen.add(scope_name)
        scopes = self.scopes.get(scope_name, [])
        texts = [scope.body for scope in scopes]
        for scope in scopes:
            for base in scope.bases:
                texts += self._ScopeTexts(base, seen)
        return texts

    def Evaluate(self, expression, texts, depth=0):
        """The value of a sum, difference, product or shift of numbers and
        of constants declared in texts; None when it holds anything else."""
        if depth > 4:
            return None

        def Constant(found):
            word = found.group(1)
            for text in texts:
                got = re.search(r'(?<![\w.>])%s\s*=\s*([^;,{}]+)' % re.escape(word), text)
                value = self.Evaluate(got.group(1), texts, depth + 1) if got else None
                if value is not None:
                    return '(%d)' % value
            return found.group(0)

        expression = re.sub(r'\b(0[xX][0-9A-Fa-f]+|\d+)[uUlL]+\b', r'\1', expression.strip())
        expression = re.sub(r'\b(?:\w+::)*([A-Za-z_]\w*)\b', Constant, expression)
        if not re.fullmatch(r'(?:0[xX][0-9A-Fa-f]+|\d+|[\s+\-*()]|<<)*', expression) or not re.search(r'\d', expression):
            return None
        try:
            # Numbers and operators alone, as checked above.
            return int(eval(expression, {'__builtins__': {}}, {}))
        except (SyntaxError, TypeError):
            return None


_INDEXES = {}


def Read(root):
    """The index of the tree at root, read once a run."""
    if root not in _INDEXES:
        _INDEXES[root] = Index(root)
    return _INDEXES[root]
