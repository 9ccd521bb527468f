# SPDX-License-Identifier: MIT
"""Lighthouse (the pinned npm package, with Debian's Chromium) on the page as a phone loads it,
from a local server that compresses as a static host does: accessibility, best practices and
SEO must score 100. The performance score depends on the machine's speed, so it is printed here
and held to its target (at least 99) by bench/lighthouse.sh, which passes --performance 0.99.

    lighthouse_test.py SITE_DIR LIGHTHOUSE_CLI [--performance MIN]
"""

import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "process"))
from checks import check, need, summary  # noqa: E402
sys.path.insert(0, os.path.dirname(__file__))
from site_server import CompressingHandler, serve  # noqa: E402

site, cli = sys.argv[1], sys.argv[2]
performance = float(sys.argv[4]) if len(sys.argv) > 4 and sys.argv[3] == "--performance" else None
need("chromium", "node")
check(os.path.isfile(cli), f"Lighthouse is installed: {cli}")
server = serve(site, CompressingHandler)
try:
    with tempfile.TemporaryDirectory() as work:
        report = os.path.join(work, "report.json")
        run = subprocess.run(
            ["node", cli, f"http://127.0.0.1:{server.server_address[1]}/index.html",
             "--output=json", f"--output-path={report}", "--chrome-path=/usr/bin/chromium",
             "--chrome-flags=--headless=new --no-sandbox --disable-gpu",
             "--only-categories=performance,accessibility,best-practices,seo", "--quiet"],
            capture_output=True, text=True, timeout=240)
        check(run.returncode == 0, f"Lighthouse ran: {run.stderr.strip()[-500:]}")
        result = json.load(open(report)) if os.path.exists(report) else {"categories": {}}
finally:
    server.shutdown()
scores = {name: category["score"] for name, category in result["categories"].items()}
print("Lighthouse (mobile):", {name: round(score * 100) for name, score in scores.items()})
for name in ("accessibility", "best-practices", "seo"):
    check(scores.get(name) == 1, f"{name} scores 100, not {scores.get(name)}")
short = [f"{ref['id']} {result['audits'][ref['id']]['score']}"
         for category in result["categories"].values() for ref in category["auditRefs"]
         if ref["weight"] > 0 and (result["audits"][ref["id"]]["score"] or 1) < 1]
if short:
    print("below full marks:", short)
if performance is not None:
    check((scores.get("performance") or 0) >= performance,
          f"performance scores at least {performance * 100:.0f}: {scores.get('performance')}")
sys.exit(summary())
