#!/usr/bin/env python3
"""Writes Editor/Forms/SpeakerManagementView.ui from the table below.

Run from the project root after changing the table:
    python3 scripts/forms/speaker_management_view_ui.py
"""
import os

VIEW = (1360, 726)
PANEL = (135, 136, 136)          # Window
PANEL_TEXT = (51, 51, 51)        # WindowText
PANEL_TEXT_DISABLED = (120, 120, 120)
HEADER = (204, 204, 204)


def rect(x, y, w, h):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y><width>{w}</width>'
            f'<height>{h}</height></rect></property>')


def color(rgb, alpha=255):
    r, g, b = rgb
    return f'<color alpha="{alpha}"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def palette(roles, disabled=None):
    """roles: (role, rgb[, alpha]) for every group; disabled: overrides for the disabled group."""
    groups = []
    for group in ("active", "inactive", "disabled"):
        entries = []
        for entry in roles:
            role, rgb = entry[0], entry[1]
            alpha = entry[2] if len(entry) > 2 else 255
            if group == "disabled" and disabled and role in disabled:
                rgb = disabled[role]
            entries.append(f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(rgb, alpha)}'
                           f'</brush></colorrole>')
        groups.append(f"<{group}>{''.join(entries)}</{group}>")
    return f'<property name="palette"><palette>{"".join(groups)}</palette></property>'


def font(family, points, bold=False):
    weight = "<weight>75</weight><bold>true</bold>" if bold else ""
    return (f'<property name="font"><font><family>{family}</family><pointsize>{points}</pointsize>'
            f'{weight}</font></property>')


def small_font(points):
    return f'<property name="font"><font><pointsize>{points}</pointsize></font></property>'


def text(value):
    return f'<property name="text"><string>{value}</string></property>'


FILL = '<property name="autoFillBackground"><bool>true</bool></property>'


def label(name, x, y, w, h, caption, points=9, extra=""):
    return f'<widget class="QLabel" name="{name}">{rect(x, y, w, h)}{small_font(points)}{extra}{text(caption)}</widget>'


def bold_label(name, x, y, w, h, caption):
    return f'<widget class="QLabel" name="{name}">{rect(x, y, w, h)}{font("M+ 1c bold", 10, True)}{text(caption)}</widget>'


def bar(name, x, y, w, h, rgb, alpha=255, extra=""):
    return (f'<widget class="QWidget" name="{name}">{rect(x, y, w, h)}{palette([("Window", rgb, alpha)])}'
            f'{FILL}{extra}</widget>')


def band_header(n):
    x = 1 + 216 * (n - 1)
    parts = [f'<widget class="QWidget" name="m_pEQWidget_{n}">', rect(x, 0, 211, 49)]
    parts.append(f'<widget class="QLabel" name="m_pEQWidgetLabel_{n}">{rect(0, 0, 211, 25)}'
                 f'{palette([("Window", HEADER)])}{FILL}{text(f"  EQ {n}")}</widget>')
    parts.append(bar(f"m_vert_{n}", 0, 25, 2, 24, HEADER))
    for caption, key, lx, w in (("F", "F", 20, 16), ("G", "G", 70, 16), ("Q", "Q", 124, 16),
                                ("Type", "Type", 169, 31)):
        parts.append(label(f"m_p{key}_Label_{n}", lx, 30, w, 16, caption))
    parts.append("</widget>")
    return "".join(parts)


def scroll_area():
    parts = ['<widget class="QScrollArea" name="m_pScrollArea">', rect(427, 7, 927, 609),
             '<property name="frameShape"><enum>QFrame::NoFrame</enum></property>',
             '<property name="verticalScrollBarPolicy"><enum>Qt::ScrollBarAlwaysOff</enum></property>',
             '<property name="horizontalScrollBarPolicy"><enum>Qt::ScrollBarAlwaysOn</enum></property>',
             '<property name="widgetResizable"><bool>false</bool></property>',
             '<widget class="QWidget" name="m_pScrollAreaView">', rect(0, 0, 1293, 592)]
    parts += [band_header(n) for n in range(1, 7)]
    parts += ["</widget>", "</widget>"]
    return "".join(parts)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = os.path.join(root, "Editor", "Forms", "SpeakerManagementView.ui")
    set_palette = palette([("WindowText", PANEL_TEXT)], {"WindowText": PANEL_TEXT_DISABLED})
    body = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<ui version="4.0">',
        "<class>SpeakerManagementView</class>",
        '<widget class="QWidget" name="SpeakerManagementView">',
        rect(0, 0, *VIEW),
        palette([("WindowText", PANEL_TEXT), ("Window", PANEL)], {"WindowText": PANEL_TEXT_DISABLED}),
        font("M+ 1c regular", 10),
        FILL,
        bar("m_blueLine", 7, 5, 4, 594, (255, 153, 0)),
        bold_label("m_SpeakerMatrixOutLabel_2", 20, 2, 141, 16, "Speaker Matrix Out"),
        label("label_1", 204, 24, 51, 16, "Speaker"),
        label("label_2", 204, 39, 51, 16, "Set", extra=set_palette),
        label("label_3", 274, 39, 31, 16, "Trim"),
        label("label_4", 337, 39, 31, 16, "Delay"),
        scroll_area(),
        bar("m_blueLine_2", 7, 599, 4, 119, (255, 102, 0)),
        bold_label("m_AltSpeakerSendLabel", 20, 599, 131, 16, "Direct Speaker Send"),
        bar("m_pEqualizerPopupMask", 0, 0, 1360, 726, (64, 64, 64), 192,
            '<property name="focusPolicy"><enum>Qt::ClickFocus</enum></property>'),
        "</widget>", "<resources/>", "<connections/>", "</ui>", "",
    ]
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(body))


if __name__ == "__main__":
    main()
