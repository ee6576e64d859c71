"""The folders of an installation, as scripts/run.sh makes them: the one list
in scripts/installation_folders."""
import os

_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "installation_folders")

with open(_LIST) as _f:
    FOLDERS = [_line.strip() for _line in _f if _line.strip()]
