#!/usr/bin/env python3
"""Whole GET /v1/status requests to the print agent while local clients trickle their requests.

Starts the agent harness (bench/agent_harness, the agent before the real worker on a pseudo-terminal
printer), then asks for the status on fresh connections, alternating rounds: without tricklers, and
with N connections that each send one byte of a request head a second. Prints the medians and worst
answers of both and bench rows: the answer with tricklers against 1 s, and against the quiet answer.
    agent_tricklers.py <harness> [tricklers, default 1000] [rounds, default 5] [asks per round, default 20]
"""
import json
import socket
import statistics
import subprocess
import sys
import threading
import time

harness, tricklers, rounds, asks = sys.argv[1], int(sys.argv[2] if len(sys.argv) > 2 else 1000), \
    int(sys.argv[3] if len(sys.argv) > 3 else 5), int(sys.argv[4] if len(sys.argv) > 4 else 20)
BUDGET_S = 1.0


def row(figure, value, reference, ratio, goal, met):
    print("bench-row " + json.dumps({"figure": figure, "value": value, "reference": reference,
                                     "ratio": round(ratio, 2), "goal": goal, "met": met}))


def ask(port):
    """Seconds until a whole answer to one status request on a new connection (None: none in 30 s)."""
    start = time.monotonic()
    with socket.create_connection(("127.0.0.1", port), timeout=30) as s:
        s.sendall(f"GET /v1/status HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\n\r\n".encode())
        got = b""
        try:
            while chunk := s.recv(4096):
                got += chunk
        except socket.timeout:
            return None
    return time.monotonic() - start if got.startswith(b"HTTP/1.1 200") else None


def trickle(port, count, stop):
    head = f"GET /v1/status HTTP/1.1\r\nHost: 127.0.0.1:{port}\r\nX-Slow: {'x' * 64}\r\n\r\n".encode()
    sockets = []
    for _ in range(count):
        s = socket.socket()
        s.setblocking(False)
        s.connect_ex(("127.0.0.1", port))
        sockets.append(s)
    at = 0
    while not stop.is_set() and at < len(head):
        for i, s in enumerate(sockets):
            try:
                s.send(head[at:at + 1])
            except OSError:
                # Closed by the agent: the trickler comes back at once, as a hostile one would.
                s.close()
                fresh = socket.socket()
                fresh.setblocking(False)
                fresh.connect_ex(("127.0.0.1", port))
                sockets[i] = fresh
        at += 1
        stop.wait(1.0)
    for s in sockets:
        s.close()


def main():
    agent = subprocess.Popen([harness, "agent", "0"], stdout=subprocess.PIPE, text=True)
    port = None
    for line in agent.stdout:
        if line.startswith("port "):
            port = int(line.split()[1])
            break
    if port is None:
        row(f"agent status with {tricklers} tricklers", "not measured: the agent did not start", "1 s", 0, "≤ 1 s", False)
        return 1
    quiet, busy, missing = [], [], 0
    try:
        for _ in range(rounds):
            quiet += [t for t in (ask(port) for _ in range(asks)) if t is not None]
            stop = threading.Event()
            thread = threading.Thread(target=trickle, args=(port, tricklers, stop))
            thread.start()
            time.sleep(2.0)  # every trickler connected and sending
            for _ in range(asks):
                answer = ask(port)
                if answer is None:
                    missing += 1
                else:
                    busy.append(answer)
                time.sleep(0.05)
            stop.set()
            thread.join()
    finally:
        agent.kill()
        agent.wait()
    print(f"bench agent tricklers: {tricklers} tricklers, {rounds} rounds of {asks} asks per side; "
          f"load {open('/proc/loadavg').read().split()[:3]}")
    q50, b50 = statistics.median(quiet), statistics.median(busy) if busy else float("inf")
    bmax = max(busy) if busy else float("inf")
    print(f"quiet: median {q50 * 1000:.2f} ms, worst {max(quiet) * 1000:.2f} ms")
    print(f"with tricklers: median {b50 * 1000:.2f} ms, worst {bmax * 1000:.2f} ms, unanswered {missing}")
    figure = f"agent GET /v1/status with {tricklers} tricklers"
    row(f"{figure}: worst", f"{bmax * 1000:.1f} ms", "1 s", bmax / BUDGET_S, "≤ 1 s, all answered",
        bmax <= BUDGET_S and missing == 0)
    row(f"{figure}: median", f"{b50 * 1000:.2f} ms", f"{q50 * 1000:.2f} ms quiet", b50 / q50, "≤ 1 s", b50 <= BUDGET_S)
    return 0


sys.exit(main())
