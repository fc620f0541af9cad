"""End-to-end harness: tolmarin.exe under Wine on a private display.

    from harness import TolmarinTestCase

    class MyScenario(TolmarinTestCase):
        def test_it(self):
            self.make_package()                      # D:\\ holds the package
            process = self.start_tolmarin("/INSTALLDIRD:\\")
            window = self.wait_main_window(self.messages(0)[6], process)

The Wine driver itself (prefixes, display, windows, processes) is the
repository's winedriver package; the package and simulator generators are
the demo package's.
"""

from demo.program import RECORD_KEY, SIMULATOR_KEY, UNINSTALL_KEY
from winedriver import LEFT, MIDDLE, RIGHT, Desktop, WinePrefix

from .case import LANGUAGE_DIALOG_TITLE, TolmarinTestCase, WineTestCase

__all__ = ["LANGUAGE_DIALOG_TITLE", "TolmarinTestCase", "WineTestCase", "LEFT", "MIDDLE", "RIGHT",
           "Desktop", "RECORD_KEY", "SIMULATOR_KEY", "UNINSTALL_KEY", "WinePrefix"]
