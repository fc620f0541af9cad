"""Host locales that Wine takes its system code page from.

Wine picks the system's ANSI code page from the locale of LC_CTYPE (ru_RU:
1251, Cyrillic); a host that has only C locales falls back to en_US and
1252. compiled() builds the one locale asked for into a folder of the
caller's with the C library's own localedef, once, and gives the
environment that makes a Wine program use it: LOCPATH to that folder and
LC_CTYPE alone, so that messages (the buttons of Wine's own boxes) stay in
English.
"""

import os
import shutil

from . import processes


class LocaleError(RuntimeError):
    """The locale cannot be built here; the text says why."""


def compiled(folder, name="ru_RU", charmap="UTF-8"):
    """{LOCPATH, LC_CTYPE} for a locale built into folder (made, and readable by every user)."""
    locale = f"{name}.{charmap}"
    target = os.path.join(folder, locale)
    if not os.path.isfile(os.path.join(target, "LC_CTYPE")):
        if shutil.which("localedef") is None:
            raise LocaleError("localedef is missing (Debian package libc-bin)")
        if not os.path.isfile(os.path.join("/usr/share/i18n/locales", name)):
            raise LocaleError(f"the locale source {name} is missing (Debian package locales)")
        os.makedirs(folder, exist_ok=True)
        result = processes.run(["localedef", "-i", name, "-f", charmap, target], env=os.environ.copy(),
                               cwd="/", timeout=120, check=False)
        # localedef warns about the source and still writes a usable locale.
        if not os.path.isfile(os.path.join(target, "LC_CTYPE")):
            raise LocaleError(f"localedef could not build {locale}: "
                              f"{result.stderr.decode('utf-8', 'replace').strip()}")
    for root, dirs, files in os.walk(folder):
        for entry in dirs + files:
            path = os.path.join(root, entry)
            os.chmod(path, os.stat(path).st_mode | 0o444 | (0o111 if entry in dirs else 0))
    os.chmod(folder, os.stat(folder).st_mode | 0o555)
    return {"LOCPATH": folder, "LC_CTYPE": locale}


def available(name="ru_RU"):
    """Why a locale cannot be built here, or "" when it can."""
    if shutil.which("localedef") is None:
        return "localedef is missing (Debian package libc-bin)"
    if not os.path.isfile(os.path.join("/usr/share/i18n/locales", name)):
        return f"the locale source {name} is missing (Debian package locales)"
    return ""
