#!/usr/bin/python3
"""The login screen as a screen reader sees it, through the desktop's accessibility bus.

Starts what a desktop session provides (the accessibility bus, an X server), then the real app on a
fresh profile that has seen the introduction, and lists the login screen's buttons and text fields
with pyatspi: each must have its name. Run inside a private session bus (scripts/test runs ctest in
one). Usage: login_names.py PATH_TO_MIVORA
"""
import os
import signal
import subprocess
import sys
import tempfile
import time

import pyatspi

EXPECTED_BUTTONS = {"Login", "Forgot Password?", "Google", "Apple", "Afficher le mot de passe"}
EXPECTED_FIELDS = {"Email Address"}
BUTTON_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_PAGE_TAB}
FIELD_ROLES = {pyatspi.ROLE_ENTRY, pyatspi.ROLE_TEXT, pyatspi.ROLE_COMBO_BOX}
DEADLINE = 60


def until(what, probe):
    """Polls probe() until it returns something true; the app and the buses answer in their own time."""
    end = time.monotonic() + DEADLINE
    while time.monotonic() < end:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    sys.exit(f"timed out waiting for {what}")


def bus_has(name):
    listed = subprocess.run(
        ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
         "org.freedesktop.DBus.ListNames"], capture_output=True, text=True, check=True).stdout
    return f'"{name}"' in listed


def spawn(command, **options):
    """Starts a helper in a process group of its own, away from the test's output, so that stopping it
    also stops what it started (the bus launcher starts a bus and the registry)."""
    return subprocess.Popen(command, start_new_session=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                            **options)


def start_x_server(children):
    read, write = os.pipe()
    children.append(spawn(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                          pass_fds=(write,)))
    os.close(write)
    with os.fdopen(read) as display:
        return ":" + display.readline().strip()


def controls(node, found):
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is None:
            continue
        if child.getState().contains(pyatspi.STATE_SHOWING):
            # Qt Quick 6.4 withholds a password field's name on the bus; its label is the description.
            name = child.description if child.getRole() == pyatspi.ROLE_PASSWORD_TEXT else child.name
            found.append((child.getRole(), name))
        controls(child, found)
    return found


def main():
    app_path = sys.argv[1]
    children = []
    cleanups = []
    try:
        if not bus_has("org.a11y.Bus"):
            children.append(spawn(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"]))
            until("the accessibility bus", lambda: bus_has("org.a11y.Bus"))
        display = start_x_server(children)

        profile = tempfile.TemporaryDirectory()
        cleanups.append(profile.cleanup)
        profile = profile.name
        os.makedirs(os.path.join(profile, "Mivora"))
        with open(os.path.join(profile, "Mivora", "Mivora.ini"), "w") as prefs:
            prefs.write("[General]\nonboardingSeen=true\n")
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", QT_QUICK_BACKEND="software",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", XDG_CONFIG_HOME=profile)
        # The screen under test is the signed-out one: a token left in the session's keychain would pass it.
        subprocess.run(["secret-tool", "clear", "server", "Mivora", "user", "auth_token"], check=False)
        children.append(spawn([app_path], env=env))

        def login_screen():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name.lower() == "mivora":
                    seen = controls(app, [])
                    if any(name == "Login" and role in BUTTON_ROLES for role, name in seen):
                        return seen
            return None

        seen = until("the login screen on the accessibility bus", login_screen)
        buttons = [name for role, name in seen if role in BUTTON_ROLES]
        passwords = [name for role, name in seen if role == pyatspi.ROLE_PASSWORD_TEXT]
        fields = [name for role, name in seen if role in FIELD_ROLES]
        print("buttons:", buttons)
        print("text fields:", fields)
        print("password fields:", passwords)
        unnamed = [str(role) for role, name in seen if role in BUTTON_ROLES | FIELD_ROLES and not name.strip()]
        failures = []
        if unnamed:
            failures.append(f"{len(unnamed)} controls without a name: {unnamed}")
        if not EXPECTED_BUTTONS <= set(buttons):
            failures.append(f"buttons missing: {EXPECTED_BUTTONS - set(buttons)}")
        if not EXPECTED_FIELDS <= set(fields):
            failures.append(f"text fields missing: {EXPECTED_FIELDS - set(fields)}")
        if passwords != ["Password"]:
            failures.append(f"expected one password field known as Password, found {passwords}")
        if failures:
            sys.exit("\n".join(failures))
    finally:
        for child in reversed(children):
            os.killpg(child.pid, signal.SIGTERM)
            child.wait()
        for cleanup in cleanups:
            cleanup()


if __name__ == "__main__":
    main()
