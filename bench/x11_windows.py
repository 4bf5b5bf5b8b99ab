"""A window manager that does one thing: every top-level window is given one size before it is shown."""
# The start-up benchmark's programs ask for different window sizes (MiniBrowser for 1024 x 768, with
# no option for another); sizing each before it is mapped gives both the same view without a resize,
# and so without a second window buffer, after the first paint.
import ctypes
import ctypes.util
import select
import threading

_x11 = ctypes.CDLL(ctypes.util.find_library('X11'))
_Window = ctypes.c_ulong

_SUBSTRUCTURE_REDIRECT_MASK = 1 << 20
_MAP_REQUEST = 20
_CONFIGURE_REQUEST = 23
_CW_X, _CW_Y, _CW_WIDTH, _CW_HEIGHT = 1, 2, 4, 8


class _MapRequest(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('parent', _Window), ('window', _Window)]


class _ConfigureRequest(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('parent', _Window), ('window', _Window), ('x', ctypes.c_int),
                ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('border_width', ctypes.c_int), ('above', _Window), ('detail', ctypes.c_int),
                ('value_mask', ctypes.c_ulong)]


class _Event(ctypes.Union):
    _fields_ = [('type', ctypes.c_int), ('map_request', _MapRequest), ('configure_request', _ConfigureRequest),
                ('pad', ctypes.c_long * 24)]


class _WindowChanges(ctypes.Structure):
    _fields_ = [('x', ctypes.c_int), ('y', ctypes.c_int), ('width', ctypes.c_int), ('height', ctypes.c_int),
                ('border_width', ctypes.c_int), ('sibling', _Window), ('stack_mode', ctypes.c_int)]


_x11.XInitThreads()
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = _Window
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XSelectInput.argtypes = [ctypes.c_void_p, _Window, ctypes.c_long]
_x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
_x11.XConnectionNumber.argtypes = [ctypes.c_void_p]
_x11.XPending.argtypes = [ctypes.c_void_p]
_x11.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.POINTER(_Event)]
_x11.XMoveResizeWindow.argtypes = [ctypes.c_void_p, _Window, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                   ctypes.c_uint]
_x11.XMapWindow.argtypes = [ctypes.c_void_p, _Window]
_x11.XConfigureWindow.argtypes = [ctypes.c_void_p, _Window, ctypes.c_uint, ctypes.POINTER(_WindowChanges)]
_x11.XFlush.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
# A window can go away before its request is handled; Xlib's own handler would end the process.
_IGNORE_ERRORS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)(lambda display, event: 0)
_x11.XSetErrorHandler.argtypes = [ctypes.c_void_p]
_x11.XSetErrorHandler(ctypes.cast(_IGNORE_ERRORS, ctypes.c_void_p))


class SizingWindowManager:
    def __init__(self, display_name, width, height):
        self._size = (width, height)
        self._display = _x11.XOpenDisplay(display_name.encode())
        if not self._display:
            raise RuntimeError(f'cannot open X display {display_name}')
        _x11.XSelectInput(self._display, _x11.XDefaultRootWindow(self._display), _SUBSTRUCTURE_REDIRECT_MASK)
        _x11.XSync(self._display, False)
        self._stopping = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def stop(self):
        self._stopping.set()
        self._thread.join()
        _x11.XCloseDisplay(self._display)

    def _run(self):
        connection = _x11.XConnectionNumber(self._display)
        event = _Event()
        width, height = self._size
        while not self._stopping.is_set():
            while _x11.XPending(self._display):
                _x11.XNextEvent(self._display, ctypes.byref(event))
                if event.type == _MAP_REQUEST:
                    window = event.map_request.window
                    _x11.XMoveResizeWindow(self._display, window, 0, 0, width, height)
                    _x11.XMapWindow(self._display, window)
                elif event.type == _CONFIGURE_REQUEST:
                    request = event.configure_request
                    changes = _WindowChanges(0, 0, width, height, request.border_width, request.above,
                                             request.detail)
                    mask = request.value_mask | _CW_X | _CW_Y | _CW_WIDTH | _CW_HEIGHT
                    _x11.XConfigureWindow(self._display, request.window, mask, ctypes.byref(changes))
            _x11.XFlush(self._display)
            select.select([connection], [], [], 0.1)
