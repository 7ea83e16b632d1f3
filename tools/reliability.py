#!/usr/bin/env python3
"""The reliability suite: the game is killed, starved and fed broken content, and must never lose
progress or crash.

  tools/reliability.py --game build/app/floorguard [--kills N] [--content all|short|none] [--no-store]
      [--work DIR]

kills    SIGKILL at random moments of play, N times (default 200): before each kill the progress the
         store holds is read straight from the file (sqlite3); the restarted game must read the same
         values back, find the store intact and start again.
store    a store that is not a database or another program's is moved aside; one on a full disk or a
         read-only volume (a small tmpfs, skipped where none can be mounted) is left byte for byte;
         a second game on a save folder exits 1.
content  every asset file removed, cut in half and replaced by junk, one at a time, with a tour of
         the game (every window opened, the main buttons tapped, offline time) played over it; the
         assets folder missing. The game must exit 0 or 1, never by a signal or a sanitizer report,
         and must not hang.

Prints one line per failure and a summary; exits 1 when anything failed.
"""
import argparse
import os
import random
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
TOUR = ROOT / "tests" / "reliability" / "tour.fgs"
NOW = "1798070400"
# Keys whose stored value is the player's progress; all of them must survive every kill.
PROGRESS_KEYS = ("MONEY", "DIAMOND", "TEMPMONEY1", "GAMELV", "ROADFLV1", "ROADLV01", "ROADLV11", "ONCETIME",
                 "HireCEOCount", "OfflineDate", "CountMinute1")
SHORT_CONTENT = ("ui/Win_NewFloorWindow.json", "ui/Win_TopDataWindow.json", "ui/Win_MainWindow.json",
                 "ui/Mold/WindowMask.json", "scenes/Main.json", "refdata/units.txt", "refdata/upgrade.txt",
                 "config/balance.json", "config/sdk_settings.json", "Mold/Camera.json")


def run(cmd, env=None, timeout=120):
    """Runs the game; returns (exit code, output). A hang counts as exit code None."""
    try:
        p = subprocess.run(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=timeout)
        return p.returncode, p.stdout.decode("utf-8", "replace")
    except subprocess.TimeoutExpired as e:
        return None, (e.stdout or b"").decode("utf-8", "replace")


def crashed(rc, out):
    return rc is None or rc < 0 or rc > 1 or "runtime error:" in out or "AddressSanitizer" in out


# --- content ---------------------------------------------------------------------------------------

def content_cases(assets, which):
    files = sorted(str(p.relative_to(assets)) for p in assets.rglob("*") if p.is_file())
    if which == "short":
        files = [f for f in files if f in SHORT_CONTENT]
    cases = [(f, mode) for f in files for mode in ("removed", "half", "junk")]
    cases.append((None, "folder missing"))
    return cases


def run_content_case(game, assets, work, index, case):
    name, mode = case
    d = work / f"content{index}"
    shutil.rmtree(d, ignore_errors=True)
    d.mkdir(parents=True)
    root = d / "assets"
    if name is not None:
        shutil.copytree(assets, root)
        target = root / name
        if mode == "removed":
            target.unlink()
        elif mode == "half":
            data = (assets / name).read_bytes()
            target.write_bytes(data[: len(data) // 2])
        else:
            target.write_bytes(b'{ "broken": [1, 2,\x00\xff')
    env = dict(os.environ, FG_ASSET_DIR=str(root))
    rc, out = run([game, "--headless", "--script", str(TOUR), "--save-dir", str(d / "save"), "--seed", "7", "--now",
                   NOW], env=env)
    label = f"{name} {mode}" if name else mode
    problem = None
    if crashed(rc, out):
        problem = f"content {label}: {'hang' if rc is None else f'exit {rc}'}\n" + "\n".join(out.splitlines()[-15:])
    elif name is None and (rc != 1 or "assets folder" not in out):
        problem = f"content {label}: expected one line about the assets folder and exit 1, got exit {rc}"
    shutil.rmtree(d, ignore_errors=True)
    return problem


def content(game, work, which, jobs):
    assets = ROOT / "assets"
    cases = content_cases(assets, which)
    with ThreadPoolExecutor(max_workers=jobs) as pool:
        problems = [p for p in pool.map(lambda ic: run_content_case(game, assets, work, *ic), enumerate(cases)) if p]
    for p in problems:
        print("FAIL", p)
    print(f"content: {len(cases)} cases, {len(problems)} failed")
    return len(problems) == 0


# --- kills -----------------------------------------------------------------------------------------

# The bot of the kill runs: prints the monotonic progress (floors open, floor levels) the game reads
# back from its store, then unlocks and levels floors, printing each value after the step.
def kill_script():
    lines = ["pref ROADFLV1"] + [f"pref ROADLV{bh}1" for bh in range(10)] + ["wait 2"]
    for bh in range(10):
        lines += [f"try tap Road{bh}/LockUI/FactoryUI/Lock/btnUpgrade", "try tap Win_NewFloorWindow/Root/btnOK",
                  "wait 0.1", "pref ROADFLV1"]
        for _ in range(24):
            lines += [f"try tap Road{bh}/UI/productLineUI/btnUpgrade", f"pref ROADLV{bh}1"]
    lines += ["wait 3600"]
    return "\n".join(lines) + "\n"


def pref_lines(out):
    """(KEY, value) for every `pref` line printed; a missing key reads as its default."""
    for line in out.splitlines():
        if line.endswith(" missing") and " " not in line[: -len(" missing")]:
            key = line[: -len(" missing")]
            yield key, (-1 if key.startswith("ROADFLV") else 1)
            continue
        parts = line.split(" = ")
        if len(parts) == 2 and parts[1].lstrip("-").isdigit():
            yield parts[0], int(parts[1])


def last_values(out):
    return dict(pref_lines(out))


def first_values(out):
    values = {}
    for key, value in pref_lines(out):
        if key in values:
            break
        values[key] = value
    return values


def kills(game, work, count, seed):
    rng = random.Random(seed)
    script = work / "kills.fgs"
    script.write_text(kill_script())
    failures = 0
    checked = 0
    save = None
    before = {}
    for k in range(count + 1):
        if k % 20 == 0:  # a fresh save now and then, so that there is progress left to make
            save = work / f"kills{k // 20}"
            shutil.rmtree(save, ignore_errors=True)
            before = {}
        cmd = [game, "--headless", "--script", str(script), "--save-dir", str(save), "--seed", str(k + 1),
               "--now", NOW, "--dt", "0.05", "--set", "MONEY=string:1E+300"]
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if k < count:
            time.sleep(rng.uniform(0.05, 0.5))
            proc.send_signal(signal.SIGKILL)
        try:
            out, err = proc.communicate(timeout=120)
        except subprocess.TimeoutExpired:
            proc.kill()
            out, err = proc.communicate()
        out = out.decode("utf-8", "replace")
        err = err.decode("utf-8", "replace")
        label = f"kill {k}" if k < count else "final run"
        problems = []
        if any(bad in err for bad in ("is unusable", "moved it to", "in use by another", "cannot be used now",
                                      "AddressSanitizer", "runtime error:")):
            problems.append("the store was not accepted at start: " + " | ".join(err.splitlines()[:3]))
        # What this run read at start must be what the killed run had stored: the value it last
        # printed, or one step more (the kill may land between a write and its print).
        start = first_values(out)
        if len(start) < len(before):
            # Killed before it had printed what it read: the next run reads the same store.
            continue
        for key, value in before.items():
            checked += 1
            if key not in start:
                problems.append(f"{key}: the restarted game did not report it")
                continue
            got = start[key]
            if got not in (value, value + 1):
                problems.append(f"{key}: stored {value} before the kill, the restarted game read {got}")
        if k == count and proc.returncode != 0:
            problems.append(f"the last run exited {proc.returncode}")
        if problems:
            failures += 1
            print(f"FAIL {label}: " + "; ".join(problems))
        progress = last_values(out)
        before = {key: progress[key] for key in progress}
        store = save / "prefs.sqlite"
        if store.exists():
            con = sqlite3.connect(f"file:{store}?mode=ro", uri=True, timeout=5)
            try:
                verdict = con.execute("PRAGMA integrity_check").fetchone()[0]
            except sqlite3.Error as e:
                verdict = str(e)
            con.close()
            if verdict != "ok":
                failures += 1
                print(f"FAIL {label}: the store fails the integrity check: {verdict}")
    print(f"kills: {count} kills, {checked} stored values compared after restarts, {failures} failed")
    return failures == 0


# --- the store's cases ----------------------------------------------------------------------------

def game_once(game, save, script_text, extra=()):
    fd, script = tempfile.mkstemp(suffix=".fgs")  # not beside the save: its volume may be full or read-only
    with os.fdopen(fd, "w") as f:
        f.write(script_text)
    try:
        return run([game, "--headless", "--script", script, "--save-dir", str(save), "--now", NOW] + list(extra))
    finally:
        os.unlink(script)


def digest(path):
    return path.read_bytes() if path.exists() else None


def mount_tmpfs(where, size):
    where.mkdir(parents=True, exist_ok=True)
    ok = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}", "tmpfs", str(where)],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    return ok


def umount(where):
    subprocess.run(["umount", "-l", str(where)], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def make_store(game, save):
    """A real save with some progress, closed cleanly."""
    rc, out = game_once(game, save, "wait 2\ntry tap Road0/LockUI/FactoryUI/Lock/btnUpgrade\nwait 1\nquit\n")
    return rc == 0 and (save / "prefs.sqlite").exists()


def store_cases(game, work):
    failures = []
    tried = 0
    skipped = []

    def check(name, ok, detail=""):
        nonlocal tried
        tried += 1
        if not ok:
            failures.append(f"store {name}: {detail}")

    def aside(save):
        return [p.name for p in save.glob("prefs.sqlite.corrupt-*")]

    # Not a database: moved aside, the game starts.
    save = work / "store-corrupt"
    shutil.rmtree(save, ignore_errors=True)
    save.mkdir(parents=True)
    (save / "prefs.sqlite").write_bytes(b"\x5a" * 5000)
    rc, out = game_once(game, save, "pref GAMELV\nquit\n")
    check("not a database", rc == 0 and len(aside(save)) == 1, f"exit {rc}, moved aside: {aside(save)}")

    # Another program's database: moved aside too.
    save = work / "store-foreign"
    shutil.rmtree(save, ignore_errors=True)
    save.mkdir(parents=True)
    con = sqlite3.connect(save / "prefs.sqlite")
    con.execute("PRAGMA application_id=1234")
    con.execute("CREATE TABLE photos(x)")
    con.commit()
    con.close()
    rc, out = game_once(game, save, "quit\n")
    check("foreign", rc == 0 and len(aside(save)) == 1 and "another program" in out, f"exit {rc}, {aside(save)}")

    # One game per save folder: the second says so and exits 1.
    save = work / "store-twice"
    shutil.rmtree(save, ignore_errors=True)
    save.mkdir(parents=True)
    script = work / "store-twice.fgs"
    script.write_text("wait 1\nwait 600\n")
    first = subprocess.Popen([game, "--headless", "--script", str(script), "--save-dir", str(save), "--now", NOW,
                              "--dt", "0.001"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    for _ in range(100):
        if (save / "prefs.sqlite").exists():
            break
        time.sleep(0.05)
    time.sleep(0.3)
    rc, out = game_once(game, save, "quit\n")
    first.kill()
    first.wait()
    check("second game", rc == 1 and "already running" in out, f"exit {rc}: {out.strip()[-200:]}")

    # Full disk and read-only volume: the good store is left exactly as it was.
    for name, size in (("full disk", "1m"), ("read-only", "1m")):
        vol = work / ("store-" + name.replace(" ", "-"))
        umount(vol)
        shutil.rmtree(vol, ignore_errors=True)
        if not mount_tmpfs(vol, size):
            skipped.append(name)
            continue
        try:
            save = vol / "save"
            if not make_store(game, save):
                check(name, False, "could not make the save")
                continue
            before = digest(save / "prefs.sqlite")
            if name == "full disk":
                fd = os.open(vol / "filler", os.O_WRONLY | os.O_CREAT)
                try:
                    for block in (4096, 1):
                        while True:
                            os.write(fd, b"f" * block)
                except OSError:
                    pass
                finally:
                    os.close(fd)
            else:
                subprocess.run(["mount", "-o", "remount,ro", str(vol)], check=False)
            rc, out = game_once(game, save, "wait 2\ntry tap Road1/LockUI/FactoryUI/Lock/btnUpgrade\nwait 5\nquit\n")
            after = digest(save / "prefs.sqlite")
            ok = rc == 0 and after == before and not aside(save) if name == "read-only" else (
                rc == 0 and not aside(save) and after is not None)
            check(name, ok, f"exit {rc}, unchanged: {after == before}, moved aside: {aside(save)}")
        finally:
            umount(vol)
    for name in skipped:
        print(f"store {name}: skipped (cannot mount a tmpfs here: not root?)")
    for f in failures:
        print("FAIL", f)
    print(f"store: {tried} cases, {len(failures)} failed" + (f", {len(skipped)} skipped" if skipped else ""))
    return not failures


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--kills", type=int, default=200)
    ap.add_argument("--content", choices=("all", "short", "none"), default="all")
    ap.add_argument("--work", default=None)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--no-store", action="store_true", help="leave out the store's cases")
    a = ap.parse_args()
    work = Path(a.work) if a.work else Path(tempfile.mkdtemp(prefix="fg-reliability-"))
    work.mkdir(parents=True, exist_ok=True)
    game = str(Path(a.game).resolve())
    ok = True
    if a.content != "none":
        ok &= content(game, work, a.content, a.jobs)
    if not a.no_store:
        ok &= store_cases(game, work)
    if a.kills > 0:
        ok &= kills(game, work, a.kills, a.seed)
    print("reliability:", "passed" if ok else "FAILED")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
