#!/usr/bin/env python3
"""Writes Editor/Forms/SpeakerMatrixView.ui, the speaker matrix view's form.

The 32 output column headers repeat, so the form is kept here as tables and
transcribed; edit this script and run it again rather than the .ui:
    python3 scripts/forms/speaker_matrix_view_ui.py

Creation order matters to the view's tests: the two bars, column 1, the two
section titles and five column titles, columns 2 to 32, and "label_6" last.
"""
import os
from xml.sax.saxutils import escape

VIEW = (1360, 726)
PANEL = (0x87, 0x88, 0x88)
PANEL_TEXT = (0x33, 0x33, 0x33)
DISABLED_TEXT = (0x78, 0x78, 0x78)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
SHOWN_TEXT = (0x99, 0x99, 0x99)
NUMBER_BACK = (0xcc, 0xcc, 0xcc)

COLUMNS = 32
HEADER_X = 439
HEADER_PITCH = 25

# name, x, y, w, h, text, bold
TITLES = [
    ("m_SpeakerMatrixInLabel", 20, 119, 131, 16, "Speaker Matrix In", True),
    ("m_SpeakerMatrixOutLabel", 220, 10, 141, 16, "Speaker Matrix Out", True),
    ("label", 73, 156, 41, 16, "Source", False),
    ("label_2", 172, 156, 30, 16, "Type", False),
    ("label_3", 222, 156, 30, 16, "Trim", False),
    ("label_4", 266, 141, 51, 16, "Process", False),
    ("label_5", 331, 156, 90, 16, "Filter Setting", False),
]
LAST_TITLE = ("label_6", 275, 156, 31, 16, "Type", False)

# name, x, y, w, h, colour
BARS = [
    ("m_blueLine", 7, 122, 4, 594, (0x00, 0x68, 0xb7)),
    ("m_orangeLine", 220, 5, 1018, 4, (0xff, 0x99, 0x00)),
]


def rect(x, y, w, h):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y><width>{w}</width>'
            f'<height>{h}</height></rect></property>')


def color(rgb):
    r, g, b = rgb
    return f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def palette(active, disabled=None):
    """active: list of (role, rgb) for the Active and Inactive groups; the
    Disabled group takes the same roles with `disabled` laid over them."""
    disabled_roles = dict(active)
    disabled_roles.update(dict(disabled or []))
    groups = []
    for group, roles in (("active", dict(active)), ("inactive", dict(active)), ("disabled", disabled_roles)):
        entries = "".join(
            f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(rgb)}</brush></colorrole>'
            for role, rgb in roles.items())
        groups.append(f"<{group}>{entries}</{group}>")
    return f'<property name="palette"><palette>{"".join(groups)}</palette></property>'


def font(family=None, points=None, bold=False):
    parts = ""
    if family:
        parts += f"<family>{escape(family)}</family>"
    if points:
        parts += f"<pointsize>{points}</pointsize>"
    if bold:
        parts += "<weight>75</weight><bold>true</bold>"
    return f'<property name="font"><font>{parts}</font></property>'


def string(name, value):
    return f'<property name="{name}"><string>{escape(value)}</string></property>'


FILL = '<property name="autoFillBackground"><bool>true</bool></property>'
CENTRED = '<property name="alignment"><set>Qt::AlignCenter</set></property>'


def bar(name, x, y, w, h, rgb):
    return "\n".join([f'<widget class="QWidget" name="{name}">', rect(x, y, w, h),
                      palette([("Window", rgb)]), FILL, "</widget>"])


def title(name, x, y, w, h, text, bold):
    lines = [f'<widget class="QLabel" name="{name}">', rect(x, y, w, h)]
    if bold:
        lines.append(font("M+ 1c bold", 10, True))
    lines += [string("text", text), "</widget>"]
    return "\n".join(lines)


def column(n):
    """Column header n (1-based): container, number, set letter, name."""
    x = HEADER_X + HEADER_PITCH * (n - 1)
    address_x = [] if n == 1 else [f'<property name="addressX"><number>{n - 1}</number></property>']
    return "\n".join([
        f'<widget class="QWidget" name="m_pSMatrixOut_{n}">',
        rect(x, 12, 24, 160),
        font(points=8),
        f'<widget class="QLabel" name="m_pSMOutNumber_{n}">',
        rect(0, 144, 24, 16),
        palette([("WindowText", PANEL_TEXT), ("Window", NUMBER_BACK)], [("WindowText", DISABLED_TEXT)]),
        FILL,
        string("text", str(n)),
        CENTRED,
        "</widget>",
        f'<widget class="TextLabelController" name="m_pSMOutSpeaker_{n}">',
        rect(0, 0, 24, 33),
        palette([("WindowText", SHOWN_TEXT), ("Base", WHITE), ("Window", BLACK)],
                [("WindowText", DISABLED_TEXT), ("Base", BLACK)]),
        FILL,
        *address_x,
        CENTRED,
        string("string", ""),
        "</widget>",
        f'<widget class="TextLabelController" name="m_SMOutName_{n}">',
        rect(0, 34, 24, 109),
        palette([("WindowText", SHOWN_TEXT), ("Text", WHITE), ("Base", WHITE), ("Window", BLACK)],
                [("WindowText", DISABLED_TEXT), ("Text", DISABLED_TEXT), ("Base", BLACK)]),
        FILL,
        *address_x,
        '<property name="orientation"><enum>Qt::Vertical</enum></property>',
        string("addressName", ""),
        "</widget>",
        "</widget>",
    ])


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Editor", "Forms", "SpeakerMatrixView.ui")
    body = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<ui version="4.0">',
        "<class>SpeakerMatrixView</class>",
        '<widget class="QWidget" name="SpeakerMatrixView">',
        rect(0, 0, *VIEW),
        palette([("WindowText", PANEL_TEXT), ("Window", PANEL)], [("WindowText", DISABLED_TEXT)]),
        font("M+ 1c regular", 10),
        FILL,
    ]
    body += [bar(*b) for b in BARS]
    body.append(column(1))
    body += [title(*t) for t in TITLES]
    body += [column(n) for n in range(2, COLUMNS + 1)]
    body.append(title(*LAST_TITLE))
    body += [
        "</widget>",
        "<customwidgets>",
        "<customwidget><class>TextLabelController</class><extends>QWidget</extends>"
        "<header>Controls/TextLabelController.h</header></customwidget>",
        "</customwidgets>",
        "<resources/>",
        "<connections/>",
        "</ui>",
        "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(body))


if __name__ == "__main__":
    main()
