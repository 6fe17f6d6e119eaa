#!/usr/bin/env bash
# Runs the asset generator's own tests (skipped, status 77, where pycairo or numpy are missing).
set -euo pipefail
cd "$(dirname "$0")"
if ! /usr/bin/python3 -c 'import cairo, numpy' 2>/dev/null; then
  echo "python3-cairo or python3-numpy is not installed: skipping the asset generator tests"
  exit 77
fi
exec /usr/bin/python3 -m unittest discover -s . -p 'test_*.py'
