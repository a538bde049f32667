"""How long a check waits on the game: as long as in the optimised build,
times the slowdown of the build under test (MORVEL_E2E_SLOWDOWN, which the
ThreadSanitizer build sets for every check, as it stretches their CTest
limits)."""
import os

SLOWDOWN = float(os.environ.get('MORVEL_E2E_SLOWDOWN') or 1)


def seconds(n):
    return n * SLOWDOWN
