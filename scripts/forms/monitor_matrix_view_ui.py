#!/usr/bin/env python3
"""Writes Editor/Forms/MonitorMatrixView.ui from the table below.

Run from the project root after changing the table:
    python3 scripts/forms/monitor_matrix_view_ui.py
"""
import os

VIEW = (1360, 726)
PANEL = (135, 136, 136)   # Window
PANEL_TEXT = (51, 51, 51)  # WindowText

# name, class, x, y, w, h, extra (kind, value)
WIDGETS = [
    ("m_purpleLine", "QWidget", 220, 5, 1111, 4, ("fill", (255, 153, 0))),
    ("m_MonitorMatrixOutLabel", "QLabel", 220, 10, 141, 16, ("bold", "Monitor Matrix Out")),
    ("m_greenLine", "QWidget", 7, 122, 4, 594, ("fill", (51, 204, 0))),
    ("m_MonitorMatrixInLabel", "QLabel", 20, 119, 131, 16, ("bold", "Monitor Matrix In")),
    ("m_pScrollMatrix", "QScrollArea", 12, 173, 1318, 543, ("scroll", None)),
    ("label_2", "QLabel", 73, 156, 41, 16, ("text", "Source")),
    ("label_3", "QLabel", 172, 156, 31, 16, ("text", "Type")),
    ("label_4", "QLabel", 216, 156, 21, 16, ("text", "No")),
    ("label_5", "QLabel", 261, 156, 80, 16, ("text", "Source Label")),
    ("label_6", "QLabel", 374, 156, 31, 16, ("text", "Trim")),
    ("label_7", "QLabel", 384, 31, 31, 16, ("text", "Trim")),
]


def rect(x, y, w, h):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y><width>{w}</width>'
            f'<height>{h}</height></rect></property>')


def color(rgb):
    r, g, b = rgb
    return f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def palette(roles):
    groups = []
    for group in ("active", "inactive", "disabled"):
        entries = "".join(
            f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(rgb)}</brush></colorrole>'
            for role, rgb in roles)
        groups.append(f"<{group}>{entries}</{group}>")
    return f'<property name="palette"><palette>{"".join(groups)}</palette></property>'


def font(family, points, bold=False):
    weight = "<weight>75</weight><bold>true</bold>" if bold else ""
    return (f'<property name="font"><font><family>{family}</family><pointsize>{points}</pointsize>'
            f'{weight}</font></property>')


def text(value):
    return f'<property name="text"><string>{value}</string></property>'


def widget(name, cls, x, y, w, h, extra):
    kind, value = extra
    lines = [f'<widget class="{cls}" name="{name}">', rect(x, y, w, h)]
    if kind == "fill":
        lines += [palette([("Window", value)]), '<property name="autoFillBackground"><bool>true</bool></property>']
    elif kind == "bold":
        lines += [font("M+ 1c bold", 10, True), text(value)]
    elif kind == "text":
        lines += [text(value)]
    elif kind == "scroll":
        lines += [
            '<property name="frameShape"><enum>QFrame::NoFrame</enum></property>',
            '<property name="verticalScrollBarPolicy"><enum>Qt::ScrollBarAsNeeded</enum></property>',
            '<property name="horizontalScrollBarPolicy"><enum>Qt::ScrollBarAlwaysOff</enum></property>',
            '<property name="widgetResizable"><bool>false</bool></property>',
            '<widget class="QWidget" name="m_pScrollMatrixArea">',
            rect(0, 0, 1326, 543),
            '<property name="focusPolicy"><enum>Qt::WheelFocus</enum></property>',
            "</widget>",
        ]
    lines.append("</widget>")
    return "\n".join(lines)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Editor", "Forms", "MonitorMatrixView.ui")
    body = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<ui version="4.0">',
        "<class>MonitorMatrixView</class>",
        '<widget class="QWidget" name="MonitorMatrixView">',
        rect(0, 0, *VIEW),
        palette([("WindowText", PANEL_TEXT), ("Window", PANEL)]),
        font("M+ 1c regular", 10),
        '<property name="autoFillBackground"><bool>true</bool></property>',
    ]
    body += [widget(*w) for w in WIDGETS]
    body += ["</widget>", "<resources/>", "<connections/>", "</ui>", ""]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(body))


if __name__ == "__main__":
    main()
