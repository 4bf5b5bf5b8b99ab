"""A private desktop for the start-up benchmark's runs."""
import os
import shutil
import subprocess
import tempfile
import time

import x11_windows

KEYRING_PASSWORD = b'startup-bench'  # an empty one would make the keyring ask on screen
SECRET_SERVICE_WAIT_S = 15


class Desktop:
    """A private X server (with a window manager that only sizes windows), session bus and unlocked
    Secret Service for every run."""

    def __init__(self, screen):
        self.screen = screen
        self.folder = tempfile.mkdtemp(prefix='lumaro-startup-')
        self.children = []
        self.window_manager = None
        self.env = dict(os.environ)
        runtime = os.path.join(self.folder, 'runtime')
        os.mkdir(runtime, 0o700)
        self.env.update(XDG_RUNTIME_DIR=runtime, XDG_DATA_HOME=os.path.join(self.folder, 'session-data'),
                        XDG_CONFIG_HOME=os.path.join(self.folder, 'session-config'),
                        XDG_CACHE_HOME=os.path.join(self.folder, 'cache'),
                        WEBKIT_DISABLE_COMPOSITING_MODE='1', NO_AT_BRIDGE='1', GIO_USE_NETWORK_MONITOR='base')
        self.env.pop('DBUS_SESSION_BUS_ADDRESS', None)

    def start(self):
        read, write = os.pipe()
        width, height = self.screen
        self.spawn(['Xvfb', '-displayfd', str(write), '-screen', '0', f'{width}x{height}x24', '-nolisten', 'tcp',
                    '-noreset'], pass_fds=(write,))
        os.close(write)
        with os.fdopen(read) as display:
            self.env['DISPLAY'] = ':' + display.readline().strip()
        self.window_manager = x11_windows.SizingWindowManager(self.env['DISPLAY'], width, height)
        bus = self.spawn(['dbus-daemon', '--session', '--nofork', '--print-address'], stdout=subprocess.PIPE)
        self.env['DBUS_SESSION_BUS_ADDRESS'] = bus.stdout.readline().decode().strip()
        keyring = self.spawn(['gnome-keyring-daemon', '--foreground', '--unlock', '--components=secrets'],
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL)
        keyring.stdin.write(KEYRING_PASSWORD)
        keyring.stdin.close()
        deadline = time.time() + SECRET_SERVICE_WAIT_S
        while not self.has_bus_name('org.freedesktop.secrets'):
            if time.time() > deadline:
                raise RuntimeError('the Secret Service did not start')
            time.sleep(0.1)

    def spawn(self, command, **options):
        options.setdefault('stderr', subprocess.DEVNULL)
        child = subprocess.Popen(command, env=self.env, **options)
        self.children.append(child)
        return child

    def has_bus_name(self, name):
        answer = subprocess.run(['gdbus', 'call', '--session', '--dest', 'org.freedesktop.DBus', '--object-path',
                                 '/org/freedesktop/DBus', '--method', 'org.freedesktop.DBus.ListNames'],
                                env=self.env, capture_output=True, text=True)
        return f"'{name}'" in answer.stdout

    def stop(self):
        if self.window_manager:
            self.window_manager.stop()
        for child in reversed(self.children):
            child.terminate()
            try:
                child.wait(timeout=5)
            except subprocess.TimeoutExpired:
                child.kill()
        shutil.rmtree(self.folder, ignore_errors=True)
