#!/usr/bin/env python3
"""Runs end-to-end scenario modules.

    run.py [--exe EXE] [--winhelper EXE] [--build-dir DIR] [--source-dir DIR] MODULE...
           [-k PATTERN] [--leave-out PATTERN] [--part NAME] [--list]

CMake's add_test passes the programs of the build; by hand the defaults are
those of the win32 preset (build/win32). -k runs only the tests that match,
--leave-out skips those that match (both as unittest -k); --part names one
of several runs of the same module at once, which then keep their displays
apart. Environment: TOLMARIN_E2E_KEEP=1 keeps every test's prefix,
TOLMARIN_E2E_WINEDEBUG sets WINEDEBUG.
"""

import argparse
import fnmatch
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
# The scenarios and their harness; the repository's winedriver and demo packages.
sys.path[:0] = [HERE, os.path.dirname(HERE)]

from winedriver import reaper  # noqa: E402


def as_pattern(pattern):
    return pattern if "*" in pattern else f"*{pattern}*"


def leave_out(suite, patterns):
    """The suite without the tests whose full name matches one of patterns."""
    kept = unittest.TestSuite()
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            kept.addTest(leave_out(test, patterns))
        elif not any(fnmatch.fnmatchcase(test.id(), pattern) for pattern in patterns):
            kept.addTest(test)
    return kept


def tests_of(suite):
    for test in suite:
        if isinstance(test, unittest.TestSuite):
            yield from tests_of(test)
        else:
            yield test


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--exe", help="tolmarin.exe")
    parser.add_argument("--winhelper", help="winhelper.exe")
    parser.add_argument("--build-dir", help="the cross build folder")
    parser.add_argument("--source-dir", help="the repository")
    parser.add_argument("-k", dest="patterns", action="append", default=[],
                        help="run only tests matching this pattern (as unittest -k)")
    parser.add_argument("--leave-out", dest="left_out", action="append", default=[],
                        help="skip tests matching this pattern (as unittest -k)")
    parser.add_argument("--part", help="a name for this run of the modules, beside others of them")
    parser.add_argument("--list", action="store_true", help="print the tests it would run, and run none")
    parser.add_argument("-v", "--verbose", action="store_true")
    parser.add_argument("modules", nargs="+", metavar="MODULE", help="scenario modules, e.g. test_startup")
    args = parser.parse_args(argv)

    for option, variable in (("exe", "TOLMARIN_EXE"), ("winhelper", "TOLMARIN_WINHELPER"),
                             ("build_dir", "TOLMARIN_BUILD_DIR"), ("source_dir", "TOLMARIN_SOURCE_DIR")):
        value = getattr(args, option)
        if value:
            os.environ[variable] = os.path.abspath(value)

    if args.part:
        os.environ["TOLMARIN_E2E_PART"] = args.part

    reaper.install_signal_handlers()
    loader = unittest.TestLoader()
    loader.testNamePatterns = [as_pattern(p) for p in args.patterns] or None
    modules = [m[:-3] if m.endswith(".py") else m for m in args.modules]
    suite = leave_out(loader.loadTestsFromNames(modules), [as_pattern(p) for p in args.left_out])
    if args.list:
        for test in tests_of(suite):
            print(test.id())
        return 0
    result = unittest.TextTestRunner(verbosity=2 if args.verbose else 1).run(suite)
    return 0 if result.wasSuccessful() and result.testsRun > 0 else 1


if __name__ == "__main__":
    sys.exit(main())
