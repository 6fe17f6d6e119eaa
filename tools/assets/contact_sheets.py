#!/usr/bin/python3
"""Make the contact sheets: one review picture per picture directory of data/graphic/ (every
picture with its name and layout, on light and dark backdrops), the window icon at its sizes and
the house style (palette and furniture).

    /usr/bin/python3 tools/assets/contact_sheets.py [OUTDIR]     (default: out/contact_sheets)

They read the committed pictures back, so run the generator first after changing a picture.
The default directory is ignored by git: the sheets are large and are made when wanted, not
committed.
"""

import argparse
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO_ROOT = os.path.dirname(os.path.dirname(HERE))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import generate  # noqa: E402
import sheets  # noqa: E402


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("outdir", nargs="?", default=os.path.join(REPO_ROOT, sheets.SHEET_DIR),
                        help="where the sheets go (default: %(default)s)")
    args = parser.parse_args(argv)
    generate.check_fonts()
    written = sheets.write_all(REPO_ROOT, generate.sheet_notes(), os.path.abspath(args.outdir))
    print("sheets: %d files" % len(written))
    for path in written:
        print("  " + path)
    return 0


if __name__ == "__main__":
    sys.exit(main())
