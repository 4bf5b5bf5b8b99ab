"""Start-up benchmark harness: the shell against MiniBrowser on the same marked web build, run by run."""
# Both sides run in one private desktop (X server, session bus, an unlocked Secret Service, as a
# user's desktop has), share one cache folder warmed by a discarded run of each side (GStreamer's
# plugin registry, font and shader caches), and get fresh data and config folders every run. The
# MiniBrowser side loads the same route from a loopback server that forbids caching, since the
# shell's scheme is never cached either; its copy of the build carries a stand-in of the shell's
# script interface (bench/startup_shell_stand_in.js), so both sides run the desktop edition. Times come from the page's own marks (bench/startup_marks.js).
#   startup_harness.py <shell> <minibrowser> <MiniBrowser's web folder> <mark port> <runs>
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from process_tree import end_tree, memory_kib, process_name, process_tree, threads
from startup_desktop import Desktop
from startup_page import Marks, serve

SCREEN = (1280, 800)  # the shell's window; every side's window gets this size before it is shown
SETTLE_S = 2.5  # memory keeps being sampled this long after the sign-in form was painted
RUN_TIMEOUT_S = 60
SAMPLE_S = 0.05
TREE_RESCAN_EVERY = 5  # samples between two walks of /proc for the process tree
MARKS = ('document', 'dom-content-loaded', 'load', 'signin-dom', 'signin-painted')

# The judged figures: what, the median compared, its unit and the goal as a ratio shell / MiniBrowser.
FIGURES = (
    ('process start to load event', 'load', 'ms', 1.2),
    ('process start to sign-in form painted', 'signin-painted', 'ms', 1.2),
    ('index document arrival', 'document', 'ms', 1.0),
    ('peak process-tree RSS', 'rss', 'MiB', 1.0),
    ('peak process-tree PSS', 'pss', 'MiB', 1.0),
)


def run_once(command, desktop, marks):
    """One start: the page's marks in ms after the start, peak tree memory, threads once settled."""
    run_folder = tempfile.mkdtemp(prefix='run-', dir=desktop.folder)
    env = dict(desktop.env, XDG_DATA_HOME=os.path.join(run_folder, 'data'),
               XDG_CONFIG_HOME=os.path.join(run_folder, 'config'))
    marks.reset()
    start = time.time()
    proc = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True)
    peak_rss = peak_pss = 0
    pids = [proc.pid]
    deadline = start + RUN_TIMEOUT_S
    settled_at = None
    sample = 0
    while time.time() < deadline and proc.poll() is None:
        if sample % TREE_RESCAN_EVERY == 0:
            pids = process_tree(proc.pid)
        sample += 1
        rss, pss = memory_kib(pids)
        peak_rss, peak_pss = max(peak_rss, rss), max(peak_pss, pss)
        seen = marks.snapshot()
        if settled_at is None and all(name in seen for name in MARKS):
            settled_at = time.time() + SETTLE_S
        if settled_at is not None and time.time() >= settled_at:
            break
        time.sleep(SAMPLE_S)
    pids = process_tree(proc.pid)
    rss, pss = memory_kib(pids)
    peak_rss, peak_pss = max(peak_rss, rss), max(peak_pss, pss)
    tree_threads = {process_name(pid): threads(pid) for pid in pids}
    # Once settled, each process apart: the window process (under the program's own name) and the engine's.
    processes = {('window' if pid == proc.pid else process_name(pid)): memory_kib([pid]) for pid in pids}
    window_threads = threads(proc.pid)
    seen = marks.snapshot()
    end_tree(pids)
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
    shutil.rmtree(run_folder, ignore_errors=True)
    result = {name: (seen[name]['at'] / 1000 - start) * 1000 for name in MARKS if name in seen}
    result.update(rss=peak_rss / 1024, pss=peak_pss / 1024, window_threads=window_threads,
                  tree_threads=tree_threads, processes=processes, viewport=seen.get('load', {}).get('viewport', '?'))
    return result


def spread(values):
    ordered = sorted(values)
    quartiles = statistics.quantiles(ordered, n=4) if len(ordered) > 1 else [ordered[0]] * 3
    return (f'{statistics.median(ordered):8.1f} (IQR {quartiles[0]:.1f}-{quartiles[2]:.1f}, '
            f'min {ordered[0]:.1f}, max {ordered[-1]:.1f})')


def load_average():
    with open('/proc/loadavg') as f:
        return ' '.join(f.read().split()[:3])


def bench_row(figure, value, reference, ratio, goal, met, n=None):
    print('bench-row ' + json.dumps({'figure': figure, 'value': value, 'reference': reference,
                                     'ratio': round(ratio, 3) if ratio is not None else None,
                                     'goal': goal, 'met': met, 'n': n, 'load': load_average().split()[0]},
                                    ensure_ascii=False, separators=(',', ':')))


def run_ratios(shell_runs, bare_runs, key):
    """The ratio of each pair of runs (the sides alternate, so run i of one side meets run i of the other)."""
    return [a[key] / b[key] for a, b in zip(shell_runs, bare_runs) if key in a and key in b and b[key]]


def verdict(ratio, goal, ratios):
    """Met, missed, or 'noise' when the goal lies within half the interquartile range of the runs' ratios."""
    if len(ratios) >= 4:
        quartiles = statistics.quantiles(ratios, n=4)
        if abs(ratio - goal) <= (quartiles[2] - quartiles[0]) / 2:
            return 'noise'
    return ratio <= goal


def main():
    shell, minibrowser, web = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
    port, runs = int(sys.argv[4]), int(sys.argv[5])
    marks = Marks()
    server = serve(web, port, marks)
    # Full screen drops MiniBrowser's toolbar, so its view fills its window as the shell's does.
    sides = {
        'lumaro shell': [shell],
        'MiniBrowser': [minibrowser, '--full-screen', f'http://127.0.0.1:{port}/index.html'],
    }
    desktop = Desktop(SCREEN)
    try:
        desktop.start()
        load_before = load_average()
        for command in sides.values():  # warm the shared caches; these runs are not counted
            run_once(command, desktop, marks)
        results = {name: [] for name in sides}
        for _ in range(runs):
            for name, command in sides.items():
                results[name].append(run_once(command, desktop, marks))
        load_after = load_average()
    finally:
        desktop.stop()
        server.shutdown()
    report(results, runs, load_before, load_after)


def report(results, runs, load_before, load_after):
    names = list(results)
    shell_name, bare_name = names
    viewports = {name: sorted({r['viewport'] for r in values}) for name, values in results.items()}
    print(f'Start-up, {names[0]} against {names[1]}: {runs} runs each, alternated run by run; warm caches (one '
          f'shared cache folder, warmed by a discarded run of each side), fresh data and config folders every '
          f'run; compositing off; route /index.html on both sides; desktop edition on both (MiniBrowser with an '
          f'in-page stand-in of the shell\'s script interface).')
    print(f'Views: ' + ', '.join(f'{name} {"/".join(v)}' for name, v in viewports.items()))
    print(f'Load average (1, 5, 15 min): before {load_before}, after {load_after}.')
    print('Milliseconds from process start (median, interquartile range, min, max):')
    labels = {'document': 'index document arrived',
              'dom-content-loaded': 'DOMContentLoaded (entry module and style sheet in, entry run)',
              'load': 'load event', 'signin-dom': 'sign-in form in the DOM', 'signin-painted': 'sign-in form painted'}
    medians = {}
    missing = {}
    for mark, label in labels.items():
        print(f'  {label}:')
        for name in names:
            values = [r[mark] for r in results[name] if mark in r]
            missing[(name, mark)] = len(results[name]) - len(values)
            medians[(name, mark)] = statistics.median(values) if values else None
            shown = spread(values) if values else 'never reached'
            note = f' ({missing[(name, mark)]} runs never reached it)' if values and missing[(name, mark)] else ''
            print(f'    {name:13s} {shown}{note}')
    print('Peak memory of the whole process tree, MiB:')
    for key, label in (('rss', 'RSS'), ('pss', 'PSS')):
        for name in names:
            values = [r[key] for r in results[name]]
            medians[(name, key)] = statistics.median(values)
            print(f'  {label} {name:13s} {spread(values)}')
    print('  (PSS shares each page among all processes of the machine that map it, other WebKit programs '
          'running meanwhile among them; RSS counts a page in every process of the tree that maps it.)')
    print('Memory of each process once settled (median of the runs), RSS / PSS MiB:')
    for name in names:
        kinds = sorted({kind for r in results[name] for kind in r['processes']})
        parts = []
        for kind in kinds:
            values = [r['processes'][kind] for r in results[name] if kind in r['processes']]
            parts.append(f'{kind} {statistics.median(v[0] for v in values) / 1024:.1f} / '
                         f'{statistics.median(v[1] for v in values) / 1024:.1f}')
        print(f'  {name:13s} ' + ', '.join(parts))
    print('Threads once settled (median of the runs):')
    for name in names:
        window = statistics.median(len(r['window_threads']) for r in results[name])
        tree = statistics.median(sum(len(t) for t in r['tree_threads'].values()) for r in results[name])
        last = results[name][-1]['window_threads']
        print(f'  {name:13s} window process {window:g}, whole tree {tree:g}; window process threads: '
              f'{", ".join(sorted(last))}')

    failed = False

    def judged(figure, key, unit, goal):
        nonlocal failed
        shell_value, bare_value = medians[(shell_name, key)], medians[(bare_name, key)]
        goal_text = goal_of(goal)
        if shell_value is None or bare_value is None:
            failed = True
            side = shell_name if shell_value is None else bare_name
            bench_row(figure, f'not measured: {side} never reached it', bare_name, None, goal_text, False)
            return
        ratio = shell_value / bare_value
        gaps = [missing[(name, key)] for name in names if (name, key) in missing]
        met = False if any(gaps) else verdict(ratio, goal, run_ratios(results[shell_name], results[bare_name], key))
        if any(gaps):
            failed = True
        bench_row(figure, f'{shell_value:.1f} {unit} (median of {runs}, load {load_after.split()[0]})',
                  f'{bare_value:.1f} {unit} {bare_name}', ratio, goal_text, met, runs)

    for figure, key, unit, goal in FIGURES:
        judged(f'start-up: {figure}', key, unit, goal)
    sys.exit(1 if failed else 0)


def goal_of(ratio):
    return f'≤ {ratio:.1f}x'


if __name__ == '__main__':
    try:
        main()
    except Exception as error:  # a side that could not be measured still gets its rows, and fails
        for figure, _, _, goal in FIGURES:
            bench_row(f'start-up: {figure}', f'not measured: {error}', 'MiniBrowser', None, goal_of(goal), False)
        raise
