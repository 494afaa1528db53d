# SPDX-License-Identifier: GPL-3.0-or-later
"""Walks the tool the way a screen reader does, through AT-SPI.

Started by atspi_run.sh inside a D-Bus session of its own on a virtual screen. It
starts the accessibility bus and the tool (a copy of its own, see atspi_run.sh),
waits for the tool to appear on the bus, answers the box about the missing port,
plugs the emulated handset in and connects from the start screen, and then visits
the live view, the hub, every page with every section open, the keypad and the
dialogs (file dialogs, load comparison, progress). Every screen must have no
unnamed focusable control, no combo box named by its entry, no toggle without a checked state, no name
with the padding of its visible text, and the painted readouts it shows. Last, one
edit is made twice, through AT-SPI and with the mouse, and the frames the handset
receives from the two writes must be the same.
"""

import argparse
import os
import re
import subprocess
import sys
import time

FAILURES = []


def say(text):
    print(text, flush=True)


def check(ok, text):
    if not ok:
        FAILURES.append(text)
        say('FAIL: ' + text)
    return ok


def fatal(text):
    say('FAIL: ' + text)
    for f in FAILURES:
        say('  also: ' + f)
    sys.exit(1)


def wait_for(what, probe, timeout=20.0):
    """Polls probe() until it returns something true; fails the run after timeout."""
    end = time.monotonic() + timeout
    while True:
        try:
            value = probe()
        except Exception:  # an object went away while it was looked at
            value = None
        if value:
            return value
        if time.monotonic() > end:
            fatal('timed out waiting for ' + what)
        time.sleep(0.05)


def start_bus(launcher):
    """Starts the accessibility bus and its registry; returns the bus's address."""
    proc = subprocess.Popen([launcher, '--launch-immediately'], stdout=subprocess.DEVNULL,
                            stderr=subprocess.DEVNULL)

    def address():
        r = subprocess.run(['dbus-send', '--session', '--print-reply=literal',
                            '--dest=org.a11y.Bus', '/org/a11y/bus', 'org.a11y.Bus.GetAddress'],
                           capture_output=True, text=True)
        return r.stdout.strip() if r.returncode == 0 else None

    return proc, wait_for('the accessibility bus', address)


ARGS = argparse.ArgumentParser()
ARGS.add_argument('--bin', required=True)
ARGS.add_argument('--work', required=True)
ARGS.add_argument('--launcher', required=True)
ARGS.add_argument('--model', default='ALDER')
# 1: the radio module's page and the round trip; 2: the accessory output page only.
ARGS.add_argument('--module', default='1', choices=['1', '2'])
OPTS = ARGS.parse_args()

BUS_PROC, BUS_ADDRESS = start_bus(OPTS.launcher)
# What a screen reader says when it starts: the tool asks the session bus for it.
subprocess.run(['dbus-send', '--session', '--print-reply', '--dest=org.a11y.Bus', '/org/a11y/bus',
                'org.freedesktop.DBus.Properties.Set', 'string:org.a11y.Status',
                'string:ScreenReaderEnabled', 'variant:boolean:true'],
               stdout=subprocess.DEVNULL, check=True)
# The tool finds the bus the way it does on a desktop (the session bus, the root
# window); this client goes straight to it.
APP_BASE_ENV = dict(os.environ)
os.environ['AT_SPI_BUS_ADDRESS'] = BUS_ADDRESS
import pyatspi  # noqa: E402  (reads the address when it connects)

REGISTRY = pyatspi.Registry
DESKTOP = REGISTRY.getDesktop(0)
# The registry answers once it runs: a first look starts it.
wait_for('the accessibility registry', lambda: DESKTOP is not None and DESKTOP.childCount >= 0)

# --- Objects --------------------------------------------------------------------


def states(o):
    return {pyatspi.stateToString(s) for s in o.getState().getStates()}


def showing(o):
    return o.getState().contains(pyatspi.STATE_SHOWING)


def role(o):
    return o.getRoleName()


def children(o):
    out = []
    for i in range(o.childCount):
        c = o.getChildAtIndex(i)
        if c is not None:
            out.append(c)
    return out


def walk(o, only_showing=True):
    """o and everything below it (below showing objects only, if asked)."""
    out = [o]
    stack = list(reversed(children(o)))
    while stack:
        c = stack.pop()
        if only_showing and not showing(c):
            continue
        out.append(c)
        stack.extend(reversed(children(c)))
    return out


def find(root, name=None, role_name=None, pattern=None, only_showing=True):
    for o in walk(root, only_showing):
        if role_name and role(o) != role_name:
            continue
        if name is not None and o.name != name:
            continue
        if pattern is not None and not re.search(pattern, o.name):
            continue
        return o
    return None


def need(root, what, **kw):
    return wait_for(what, lambda: find(root, **kw))


def actions(o):
    try:
        a = o.queryAction()
    except NotImplementedError:
        return {}
    return {a.getName(i): i for i in range(a.nActions)}


def act(o, name):
    names = actions(o)
    if not check(name in names, '"%s" (%s) has no action %s, only %s'
                 % (o.name, role(o), name, sorted(names))):
        return
    o.queryAction().doAction(names[name])


def value(o):
    return o.queryValue().currentValue


def set_value(o, v):
    o.queryValue().currentValue = v


def extents(o):
    e = o.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


# --- The audit --------------------------------------------------------------------

CONTROLS = {'push button', 'check box', 'radio button', 'toggle button', 'combo box',
            'spin button', 'slider', 'text', 'entry', 'password text', 'list', 'tree',
            'table', 'menu item', 'page tab', 'dial'}
TOGGLES = {'check box', 'radio button', 'toggle button', 'check menu item'}


def dump(objects, screen):
    """With SELVANE_ATSPI_DUMP set to a folder, writes what a screen showed there."""
    folder = os.environ.get('SELVANE_ATSPI_DUMP')
    if not folder:
        return
    with open(os.path.join(folder, re.sub(r'\W+', '_', screen) + '.txt'), 'w') as f:
        for o in objects:
            depth, p = 0, o
            while p is not None and depth < 30:
                p, depth = p.parent, depth + 1
            f.write('%s%s "%s" %s\n' % ('  ' * depth, role(o), o.name, sorted(states(o))))


def audit(root, screen):
    """The rules every screen keeps."""
    objects = walk(root)
    dump(objects, screen)
    for o in objects:
        r, name, st = role(o), o.name, states(o)
        where = '%s: %s "%s"' % (screen, r, name)
        if r in CONTROLS and 'focusable' in st:
            check(name.strip() != '', screen + ': unnamed focusable ' + r)
        check(name == name.strip(), where + ' keeps the padding of its visible text')
        if r == 'combo box':
            entry = [c.name for c in children(o) if 'selected' in states(c)]
            check(name != '' and name not in entry,
                  where + ' is named by its entry, not by its label')
        if r in ('dialog', 'frame', 'window') and o is root:
            check(name.strip() != '', screen + ': the window has no name')
        if 'toggle' in actions(o) and r != 'spin button':
            check(r in TOGGLES, where + ' toggles but tells no checked state')
    return objects


def expect_focus(window, when):
    """Some control has the focus, so a reader has a place to start from."""
    end = time.monotonic() + 5
    while not any('focused' in states(o) for o in walk(window)):
        if time.monotonic() > end:
            check(False, 'no control has the focus ' + when)
            return
        time.sleep(0.1)


def names_of(objects, role_name):
    return [o.name for o in objects if role(o) == role_name]


def expect_bars(objects, screen, prefix):
    bars = [o for o in objects if role(o) == 'progress bar' and o.name.startswith(prefix)]
    check(len({b.name for b in bars}) == 32,
          '%s: %d of the 32 channel bars are in the tree' % (screen, len(bars)))
    for b in bars:
        v = b.queryValue()
        check(v.minimumValue == -150 and v.maximumValue == 150
              and -150 <= v.currentValue <= 150,
              '%s: bar "%s" has value %s in %s..%s' % (screen, b.name, v.currentValue,
                                                        v.minimumValue, v.maximumValue))
    return bars


# --- The run --------------------------------------------------------------------

WORK = OPTS.work
LINK = os.path.join(WORK, 'ttySIM')
RECORD = os.path.join(WORK, 'frames.txt')
LOGS = []


def start(cmd, name, env=None):
    log = open(os.path.join(WORK, name + '.log'), 'w')
    LOGS.append(log.name)
    return subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, env=env)


def show_logs():
    for path in LOGS:
        with open(path, errors='replace') as f:
            tail = f.read()[-3000:]
        say('--- %s\n%s' % (os.path.basename(path), tail))




def start_handset():
    sim = start([os.path.join(OPTS.bin, 'selvane-handset-sim'), '--model', OPTS.model,
                 '--module', OPTS.module, '--link', LINK, '--config', os.path.join(OPTS.bin, 'config'),
                 '--record', RECORD], 'handset')
    wait_for('the handset emulator', lambda: os.path.islink(LINK) or sim.poll() is not None)
    if sim.poll() is not None:
        show_logs()
        fatal('the handset emulator stopped')
    return sim


SIM = None
APP_ENV = dict(APP_BASE_ENV, QT_QPA_PLATFORM='xcb', QT_ACCESSIBILITY='1',
               QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1', LANG='C.UTF-8')
# Qt's X11 plugin hands strndup() a reply of the server that is not NUL-terminated
# (within its length): the sanitizers' strict string check would stop the tool
# there, in system code, before it shows anything. The other checks stay.
APP_ENV['ASAN_OPTIONS'] = APP_ENV.get('ASAN_OPTIONS', '').replace('strict_string_checks=1',
                                                                  'strict_string_checks=0')
APP = start([os.path.join(OPTS.bin, 'selvane'), '--port', LINK, '--lang', 'en'], 'selvane',
            APP_ENV)


def the_app():
    if APP.poll() is not None:
        show_logs()
        fatal('the tool exited with %s' % APP.returncode)
    for a in children(DESKTOP):
        if a.name == 'selvane':
            return a
    return None


try:
    app = wait_for('the tool on the accessibility bus', the_app, timeout=60)
except SystemExit:
    show_logs()
    raise
say('the tool is on the bus')


def main_window():
    for w in children(app):
        if role(w) == 'frame' and showing(w):
            return w
    return None


def dialogs():
    return [w for w in children(app) if role(w) in ('dialog', 'alert') and showing(w)]


def run():
    global SIM
    # The port named at start is not there yet: a box may say so, then the start screen.
    def first_screen():
        if dialogs():
            return dialogs()[0]
        window = main_window()
        return window if window and find(window, role_name='text', name='Port name') else None

    first = wait_for('the start screen', first_screen, timeout=60)
    if first not in dialogs():
        time.sleep(1)  # a box that follows the window
        first = (dialogs() or [first])[0]
    if role(first) in ('dialog', 'alert'):
        audit(first, 'port box')
        act(need(first, 'its OK button', role_name='push button', name='OK'), 'Press')
    window = wait_for('the main window', main_window)
    # No window manager runs here to make the window active, as a desktop would: the
    # keyboard goes to it by hand, so that its focus is what a user's would be.
    xdotool('search', '--sync', '--onlyvisible', '--name', '^' + re.escape(window.name) + '$',
            'windowfocus', '--sync')
    field = need(window, 'the port name field', role_name='text', name='Port name')
    audit(window, 'start screen')
    SIM = start_handset()
    field.queryEditableText().setTextContents(LINK)
    act(need(window, 'the connect button', role_name='push button', name='Connect'), 'Press')

    # The live view.
    bar = need(window, 'the live view\'s bars', role_name='progress bar', name='SBUS1 CH01')
    view = bar.parent
    audit(window, 'live view')
    expect_focus(window, 'after connecting')
    expect_bars(walk(view), 'live view', 'SBUS')
    parts = walk(view)
    check(len(names_of(parts, 'slider')) >= 8, 'live view: the sticks are missing: %s'
          % names_of(parts, 'slider'))
    for knob in ('LD knob', 'RD knob'):
        check(knob in names_of(parts, 'dial'), 'live view: knob "%s" is missing' % knob)
    check(len([n for n in names_of(parts, 'label') if ' switch ' in n]) == 4,
          'live view: the four switches are missing: %s' % names_of(parts, 'label'))
    buttons = [o for o in parts if role(o) == 'push button' and o.name.endswith(' button')]
    check(len(buttons) == 8, 'live view: the eight buttons are missing')
    # The stream moves the bars: what the reader finds follows it.
    before = [value(b) for b in parts if role(b) == 'progress bar']
    wait_for('the live values to change',
             lambda: [value(b) for b in walk(view) if role(b) == 'progress bar'] != before)

    # The hub.
    act(need(window, 'the channel configuration button', role_name='push button',
             name='Channel Configuration'), 'Press')
    hub_buttons = {}
    for caption in ('SBUS1 Setting', 'SBUS2 Setting', 'Channel Hold', 'Button Setting',
                    'Comprehensive Setting',
                    'RF Radio Setting' if OPTS.module == '1' else 'Custom Setting'):
        hub_buttons[caption] = need(window, 'the hub\'s ' + caption, role_name='push button',
                                    name=caption)
    audit(window, 'hub')
    expect_focus(window, 'after opening the hub')

    for caption in hub_buttons:
        page = show_page(window, hub_buttons[caption])
        open_sections(page, caption)
        objects = audit(window, caption)
        if caption == 'Channel Hold':
            expect_bars(walk(page), caption, 'SBUS-')
        if caption == 'Comprehensive Setting':
            texts = names_of(walk(page), 'label')
            for label in ('Battery voltage', 'Signal strength', 'Boot', 'App', 'Idle alarm',
                          'Baud rate'):
                check(label in texts, '%s: the painted "%s" is not in the tree: %s'
                      % (caption, label, texts))
            check(any(re.search(r'\d\s*V\b', t) for t in texts),
                  '%s: the battery voltage readout is not in the tree' % caption)
        if caption.startswith('SBUS') and caption.endswith('Setting'):
            phases = [o for o in objects if o.name.endswith('Servo Phase')]
            check(len(phases) == 16 and all(role(p) == 'check box' for p in phases),
                  '%s: the servo phase toggles are not check boxes' % caption)
        if caption == 'RF Radio Setting':
            power = find(page, name='Power control')
            check(power is not None and role(power) == 'check box',
                  'RF Radio Setting: the power toggle tells no state')

    if OPTS.module != '1':
        return
    page = show_page(window, hub_buttons['SBUS1 Setting'])
    keypad(page)
    round_trip(window, page, hub_buttons['SBUS1 Setting'])
    load_with_changes(window, page)


def show_page(window, button):
    act(button, 'Press')
    # A pressed button clicks 100 ms later (as a click looks on screen); until then
    # the page before is shown.
    time.sleep(0.5)
    return wait_for(button.name + ' shown', lambda: page_shown(window))


def page_shown(window):
    """The page the hub shows: the showing filler that holds spin buttons or combos."""
    for o in walk(window):
        if role(o) in ('filler', 'panel') and o.parent is not None and role(o.parent) == 'filler':
            kinds = {role(c) for c in children(o)}
            if kinds & {'spin button', 'combo box', 'check box'}:
                return o
    return None


def open_sections(page, screen):
    headers = [o for o in walk(page) if role(o) == 'push button' and 'expandable' in states(o)]
    for h in headers:
        if 'expanded' not in states(h):
            act(h, 'Press')
            wait_for('"%s" to open' % h.name, lambda: 'expanded' in states(h))
    if screen in ('Button Setting', 'Comprehensive Setting'):
        check(len(headers) >= 3, '%s: the section headers tell no expanded state' % screen)


def keypad(page):
    box = need(page, 'CH02 Centre Trim', role_name='spin button', name='CH02 Centre Trim')
    act(box, 'Press')
    pad = wait_for('the keypad', lambda: next((d for d in dialogs() if d.name == 'Keypad'),
                                              None))
    audit(pad, 'keypad')
    keys = {o.name: o for o in walk(pad) if role(o) == 'push button'}
    check({'0', '9', 'Clear', 'Enter'} <= set(keys), 'keypad: keys missing: %s' % sorted(keys))
    for k in ('Clear', '1', '2', 'Enter'):
        act(keys[k], 'Press')
    wait_for('the keypad to hand 12 over', lambda: value(box) == 12)


def recorded():
    with open(RECORD) as f:
        return f.read().splitlines()


def written_since(mark):
    """The frames that reached the handset after mark, once the link is quiet."""
    last = [None, time.monotonic()]

    def quiet():
        now = len(recorded())
        if now != last[0]:
            last[0], last[1] = now, time.monotonic()
            return False
        return time.monotonic() - last[1] > 1.5

    wait_for('the write to end', quiet, timeout=30)
    # The stream's own requests are not part of a write.
    return [l for l in recorded()[mark:] if not l.startswith(('e5 ', 'e4 '))]


def confirm_write(window, click=None):
    """Presses Write Data and answers the question with yes; returns the frames sent."""
    mark = len(recorded())
    write = need(window, 'Write Data', role_name='push button', name='Write Data')
    if click:
        click(write)
    else:
        act(write, 'Press')
    question = wait_for('the question before the write', lambda: (dialogs() or [None])[0])
    audit(question, 'write question')
    yes = next((b for b in walk(question) if role(b) == 'push button'
                and b.name.lower() in ('yes', 'ok', 'write')), None)
    if not check(yes is not None, 'write question: no yes button among %s'
                 % [b.name for b in walk(question)]):
        return []
    if click:
        click(yes)
    else:
        act(yes, 'Press')
    wait_for('the question to close', lambda: not dialogs())
    return written_since(mark)


def file_dialog(window, button, path, accept):
    """Presses button and names path in the file dialog it opens."""
    act(need(window, button, role_name='push button', name=button), 'Press')
    dialog = wait_for('the file dialog of ' + button, lambda: (dialogs() or [None])[0])
    audit(dialog, button + ' file dialog')
    field = wait_for('the file name field', lambda: find(dialog, name='File name:',
                                                        role_name='text')
                     or next((o for o in walk(dialog) if role(o) == 'text'
                              and 'focused' in states(o)), None))
    field.queryEditableText().setTextContents(path)
    act(need(dialog, accept, role_name='push button', name=accept), 'Press')
    wait_for('the file dialog to close', lambda: dialog not in dialogs())


def load_with_changes(window, page):
    """Saves the pages, writes a change, loads the file back: the comparison and the
    progress of the write are readable."""
    path = os.path.join(WORK, 'tmp', 'walk.cfg')
    file_dialog(window, 'Save Config', path, 'Save')
    wait_for('the saved file', lambda: os.path.exists(path))
    travel = need(page, 'CH04 left travel', role_name='spin button', name='CH04 left travel')
    set_value(travel, value(travel) - 10)
    confirm_write(window)
    file_dialog(window, 'Load Config', path, 'Open')
    question = wait_for('the load comparison', lambda: (dialogs() or [None])[0])
    details = need(question, 'the button that shows the changes', role_name='check box',
                   name='Show changes')
    act(details, 'Toggle')
    table = need(question, 'the list of differences', role_name='tree')
    audit(question, 'load comparison')
    check(table.name != '', 'load comparison: the list of differences has no name')
    act(need(question, 'Yes', role_name='push button', name='Yes'), 'Press')
    progress = wait_for('the write progress',
                        lambda: next((d for d in dialogs()
                                      if find(d, role_name='progress bar')), None))
    audit(progress, 'write progress')
    check(find(progress, role_name='progress bar').name != '',
          'write progress: the progress bar has no name')
    wait_for('the load to be written', lambda: not dialogs(), timeout=60)


def xdotool(*args):
    subprocess.run(['xdotool'] + [str(a) for a in args], check=True)


def click_at(x, y):
    xdotool('mousemove', '--sync', int(x), int(y))
    xdotool('click', '1')
    time.sleep(0.15)


def click(o):
    x, y, w, h = extents(o)
    click_at(x + w / 2, y + h / 2)


def round_trip(window, page, hub_button):
    trim = need(page, 'CH03 Centre Trim', role_name='spin button', name='CH03 Centre Trim')
    mapping = need(page, 'CH03 channel mapping', role_name='combo box',
                   name='CH03 channel mapping')
    start_trim = value(trim)
    entries = children(mapping)
    start_entry = next(i for i, e in enumerate(entries) if 'selected' in states(e))
    target = start_entry + 3 if start_entry + 3 < len(entries) else start_entry - 3

    # Through AT-SPI: the value, then the entry; the hub marks the page at once.
    set_value(trim, start_trim + 5)
    wait_for('the unwritten mark after a value set over AT-SPI',
             lambda: hub_button.name.endswith('*'), timeout=5)
    act(entries[target], 'Press')
    wait_for('the entry chosen over AT-SPI', lambda: 'selected' in states(entries[target]))
    check(mapping.name == 'CH03 channel mapping',
          'the combo box is renamed by its new entry: %s' % mapping.name)
    by_atspi = confirm_write(window)
    check(len(by_atspi) > 0, 'the write through AT-SPI sent nothing')
    wait_for('the mark to go after the write', lambda: not hub_button.name.endswith('*'))

    # Back to the start, written, so that the mouse makes the same change again.
    set_value(trim, start_trim)
    act(entries[start_entry], 'Press')
    confirm_write(window)

    # With the mouse: five presses on the plus part, then the list opened with a click.
    x, y, w, h = extents(trim)
    for _ in range(5):
        click_at(x + 0.9 * (w - 4) + 2, y + h / 2)
    wait_for('the trim to follow the mouse', lambda: value(trim) == start_trim + 5)
    # The open list is a pop-up, which Qt keeps out of the tree: the keys pick in it.
    click(mapping)
    time.sleep(0.3)
    steps = target - start_entry
    xdotool('key', '--delay', '50', *(['Down' if steps > 0 else 'Up'] * abs(steps)), 'Return')
    wait_for('the entry chosen with the mouse', lambda: 'selected' in states(entries[target]))
    by_mouse = confirm_write(window, click)
    check(by_mouse == by_atspi, 'the frames differ:\n  AT-SPI %s\n  mouse  %s'
          % (by_atspi, by_mouse))
    say('round trip: %d frames, the same both ways' % len(by_atspi))


try:
    run()
    check(APP.poll() is None, 'the tool ended during the walk (status %s)' % APP.returncode)
finally:
    if APP.poll() is None:
        APP.terminate()
        try:
            APP.wait(timeout=20)
        except subprocess.TimeoutExpired:
            APP.kill()
    if SIM:
        SIM.terminate()
        SIM.wait()
    BUS_PROC.terminate()

with open(os.path.join(WORK, 'selvane.log'), errors='replace') as f:
    log = f.read()
check('Sanitizer' not in log and 'runtime error:' not in log,
      'the sanitizers found a fault in the tool')

if FAILURES:
    show_logs()
    say('%d failure(s)' % len(FAILURES))
    sys.exit(1)
say('the screen reader walk passed')
