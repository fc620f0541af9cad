"""Runs Windows programs under 32-bit Wine, sealed off from the host.

One driver for the end-to-end tests, the test programs' runner
(scripts/wine-run), the demo and the benchmark: private prefixes made,
copied and checked for links into host folders (prefix.py), run by an
unprivileged user (account.py), on a private display with a window manager
or the user's own (display.py), their windows read and answered
(desktop.py), and every process stopped by its id, also when the run is
killed (processes.py, reaper.py). It knows nothing of the program it runs.

    from winedriver import Account, Display, WinePrefix, pristine_prefix

    account = Account.for_wine()
    display = Display.start_private(log_dir)
    prefix = WinePrefix.copy(pristine_prefix(cache_dir, account), root, account, display.client_env())
"""

from .account import Account, AccountError
from .desktop import LEFT, MIDDLE, RIGHT, Desktop, NoWindowShown
from .display import Display, DisplayError, pixel
from .prefix import HostLinkError, WinePrefix, inside, pristine_prefix, stop_wineserver

__all__ = ["Account", "AccountError", "LEFT", "MIDDLE", "RIGHT", "Desktop", "NoWindowShown", "Display",
           "DisplayError", "pixel", "HostLinkError", "WinePrefix", "inside", "pristine_prefix", "stop_wineserver"]
