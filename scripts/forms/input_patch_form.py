#!/usr/bin/env python3
"""Writes Editor/Forms/InputPatchTab.ui, the form of the input patch page.

The page is a fixed grid: five destination groups side by side, each with a
coloured bar, a bold title, column headers and one 16-pixel row per port
(rows 17 pixels apart). The rows that exist only at the lower sample rates sit
in row containers placed so that their rows continue the page's grid.

Run from the repository root after changing the layout:
    python3 scripts/forms/input_patch_form.py > Editor/Forms/InputPatchTab.ui
"""

import sys
from xml.sax.saxutils import escape

CONTEXT = "InputPatchTab"
ROW_STEP = 17
PAGE_FIRST_ROW_Y = 110
CONTAINER_FIRST_ROW_Y = 1

GREEN_BAR = "#33cc00"
BLUE_BAR = "#0068b7"


def rgb(hex_colour):
    v = hex_colour.lstrip("#")
    return int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16)


def palette(active, disabled):
    """active: roles of the Active and Inactive groups; disabled: of Disabled."""

    def group(tag, roles):
        out = [f"<{tag}>"]
        for role, colour in roles:
            r, g, b = rgb(colour)
            out.append(
                f'<colorrole role="{role}"><brush brushstyle="SolidPattern">'
                f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'
                f"</brush></colorrole>"
            )
        out.append(f"</{tag}>")
        return "".join(out)

    return (
        '<property name="palette"><palette>'
        + group("active", active)
        + group("inactive", active)
        + group("disabled", disabled)
        + "</palette></property>"
    )


PAGE_PALETTE = palette([("Base", "#ffffff"), ("Window", "#878888")], [("Base", "#878888"), ("Window", "#878888")])
BAR_PALETTE = {
    "green": palette([("Window", GREEN_BAR)], [("Window", GREEN_BAR)]),
    "blue": palette([("Window", BLUE_BAR)], [("Window", BLUE_BAR)]),
}
TITLE_PALETTE = palette([("WindowText", "#333333")], [("WindowText", "#333333")])
TYPE_HEADER_PALETTE = palette([("WindowText", "#333333")], [("WindowText", "#6f6e6b")])
NUMBER_PALETTE = palette(
    [("WindowText", "#333333"), ("Window", "#cccccc")], [("WindowText", "#000000"), ("Window", "#cccccc")]
)
_BUTTON_ACTIVE = [("Button", "#666666"), ("ButtonText", "#ffffff"), ("Highlight", "#019875"),
                  ("HighlightedText", "#ffffff")]
BUTTON_PALETTE = {
    "green": palette(_BUTTON_ACTIVE, [("Button", "#666666"), ("ButtonText", "#cccccc"), ("Highlight", "#becada"),
                                      ("HighlightedText", "#ffffff")]),
    "blue": palette(_BUTTON_ACTIVE, [("Button", "#000000"), ("ButtonText", "#999999"), ("Highlight", "#019875"),
                                     ("HighlightedText", "#ffffff")]),
}
TYPE_CELL_PALETTE = palette(
    [("WindowText", "#999999"), ("Window", "#000000")], [("WindowText", "#999999"), ("Window", "#000000")]
)

PAGE_FONT = ('<property name="font"><font><family>M+ 1c regular</family><pointsize>10</pointsize>'
             "<stylestrategy>PreferAntialias</stylestrategy></font></property>")
TITLE_FONT = ('<property name="font"><font><family>M+ 1c bold</family><pointsize>10</pointsize>'
              "<weight>75</weight><bold>true</bold></font></property>")
SMALL_FONT = '<property name="font"><font><pointsize>8</pointsize></font></property>'

CENTRED = '<property name="alignment"><set>Qt::AlignHCenter|Qt::AlignVCenter</set></property>'
FILL = '<property name="autoFillBackground"><bool>true</bool></property>'


def text(value):
    return f'<property name="text"><string>{escape(value)}</string></property>'


class Form:
    def __init__(self):
        self.lines = []
        self.depth = 1
        self.count = 0
        self.names = set()

    def open(self, cls, name, geometry, *props):
        if name in self.names:
            raise SystemExit(f"duplicate object name {name}")
        self.names.add(name)
        self.count += 1
        x, y, w, h = geometry
        self.lines.append(f'<widget class="{cls}" name="{name}">')
        self.lines.append(
            f'<property name="geometry"><rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>'
            "</property>"
        )
        self.lines.extend(p for p in props if p)

    def close(self):
        self.lines.append("</widget>")

    def leaf(self, cls, name, geometry, *props):
        self.open(cls, name, geometry, *props)
        self.close()

    # ---- families ----------------------------------------------------------
    def bar(self, name, geometry, colour):
        self.leaf("QWidget", name, geometry, BAR_PALETTE[colour], FILL)

    def title(self, name, geometry, caption):
        self.leaf("QLabel", name, geometry, TITLE_PALETTE, TITLE_FONT, text(caption))

    def header(self, name, geometry, caption):
        pal = TYPE_HEADER_PALETTE if caption == "Type" else TITLE_PALETTE
        self.leaf("QLabel", name, geometry, pal, CENTRED, text(caption))

    def number(self, name, geometry, caption):
        self.leaf("QLabel", name, geometry, NUMBER_PALETTE, SMALL_FONT, FILL, CENTRED, text(caption))

    def source(self, name, geometry, colour):
        self.leaf(
            "ColorPushButtonController", name, geometry, BUTTON_PALETTE[colour], SMALL_FONT,
            '<property name="focusPolicy"><enum>Qt::ClickFocus</enum></property>',
            FILL,
            '<property name="textAlignment"><set>Qt::AlignLeft|Qt::AlignVCenter</set></property>',
            '<property name="textSingleLine"><bool>true</bool></property>',
            '<property name="textRightMargin"><number>15</number></property>',
            '<property name="pixmaps"><pixmap resource="../Images/EditorImages.qrc">'
            ":/Editor/Images/pulldown_128x16.png</pixmap></property>",
        )

    def monitor_type(self, name, geometry):
        self.leaf("QLabel", name, geometry, TYPE_CELL_PALETTE, SMALL_FONT, FILL,
                  '<property name="indent"><number>5</number></property>')

    def speaker_type(self, name, geometry, row):
        address_x = f'<property name="addressX"><number>{row - 1}</number></property>' if row > 1 else None
        self.leaf(
            "TextLabelController", name, geometry, TYPE_CELL_PALETTE, SMALL_FONT, FILL, address_x, CENTRED,
            '<property name="addressName"><string>SMD_ITEM_UID_SpProcMtrxInType</string></property>',
        )


def row_y(k, in_container):
    """y of the k-th row a parent holds (k from 1)."""
    first = CONTAINER_FIRST_ROW_Y if in_container else PAGE_FIRST_ROW_Y
    return first + ROW_STEP * (k - 1)


def bar_height(rows_on_page):
    return ROW_STEP * rows_on_page + 50


def matrix_group(f, stem, title, bar_x, type_width, colour):
    """Monitor Matrix In and Speaker Matrix In: 32 rows, 17 to 32 in a container."""
    f.bar(f"m_p{stem}VerticalBar", (bar_x, 59, 4, bar_height(16)), colour)
    f.title(f"m_p{stem}Label", (bar_x + 13, 56, 141, 16), title)
    f.header(f"m_p{stem}SourceLabel", (bar_x + 25, 93, 128, 16), "Source")
    f.header(f"m_p{stem}TypeLabel", (bar_x + 154, 93, type_width, 16), "Type")

    def rows(first_row, last_row, origin_x, in_container):
        k = lambda n: n - first_row + 1  # noqa: E731
        for n in range(first_row, last_row + 1):
            f.number(f"m_p{stem}{n}Number", (origin_x + 5, row_y(k(n), in_container), 19, 16), str(n))
        for n in range(first_row, last_row + 1):
            f.source(f"m_p{stem}{n}Source", (origin_x + 25, row_y(k(n), in_container), 128, 16), colour)
        for n in range(first_row, last_row + 1):
            geometry = (origin_x + 154, row_y(k(n), in_container), type_width, 16)
            if stem == "SpeakerMatrixIn":
                f.speaker_type(f"m_p{stem}{n}Type", geometry, n)
            else:
                f.monitor_type(f"m_p{stem}{n}Type", geometry)

    rows(1, 16, bar_x, False)
    height = CONTAINER_FIRST_ROW_Y + ROW_STEP * 15 + 16
    # Row 17 continues the page grid: the container's first row sits 1 pixel below its top.
    container_y = row_y(17, False) - CONTAINER_FIRST_ROW_Y
    f.open("QWidget", f"m_p{stem}17To32", (bar_x, container_y, 154 + type_width, height))
    f.bar(f"m_p{stem}17To32VerticalBar", (0, 0, 4, height), colour)
    rows(17, 32, 0, True)
    f.close()


def channel_strip_group(f):
    bar_x = 278
    f.bar("m_pChannelStripInVerticalBar", (bar_x, 59, 4, bar_height(4)), "green")
    f.title("m_pChannelStripInLabel", (bar_x + 13, 56, 121, 16), "Channel Strip In")
    container_y = row_y(5, False) - CONTAINER_FIRST_ROW_Y
    height = CONTAINER_FIRST_ROW_Y + ROW_STEP * 3 + 16

    def column(letter, number_x, source_x, container, container_x, inner_number_x, with_bar):
        f.header(f"m_pChannelStripIn{letter}SourceLabel", (source_x, 93, 128, 16), "Source")
        for n in range(1, 5):
            f.number(f"m_pChannelStripIn{n}{letter}Number", (number_x, row_y(n, False), 28, 16), f"{n}-{letter}")
        for n in range(1, 5):
            f.source(f"m_pChannelStripIn{n}{letter}Source", (source_x, row_y(n, False), 128, 16), "green")
        f.open("QWidget", container, (container_x, container_y, inner_number_x + 29 + 128, height))
        if with_bar:
            f.bar("m_pChannelStripIn5To8VerticalBar", (0, 0, 4, height), "green")
        for n in range(5, 9):
            f.number(f"m_pChannelStripIn{n}{letter}Number", (inner_number_x, row_y(n - 4, True), 28, 16),
                     f"{n}-{letter}")
        for n in range(5, 9):
            f.source(f"m_pChannelStripIn{n}{letter}Source", (inner_number_x + 29, row_y(n - 4, True), 128, 16),
                     "green")
        f.close()

    column("A", bar_x + 5, bar_x + 34, "m_pChannelStripInA5To8", bar_x, 5, True)
    column("B", 450, 479, "m_pChannelStripInB5To8", 450, 0, False)


def direct_send_group(f):
    bar_x = 850
    f.bar("m_pAltSpeakerSendVerticalBar", (bar_x, 59, 4, bar_height(6)), "blue")
    f.title("m_pAltSpeakerSendLabel", (bar_x + 13, 56, 141, 16), "Direct Speaker Send")
    f.header("m_pAltSpeakerSendSourceLabel", (bar_x + 25, 93, 128, 16), "Source")
    for n in range(1, 7):
        f.number(f"m_pAltSpeakerSend{n}Number", (bar_x + 5, row_y(n, False), 19, 16), str(n))
    for n in range(1, 7):
        f.source(f"m_pAltSpeakerSend{n}Source", (bar_x + 25, row_y(n, False), 128, 16), "blue")


def talkback_group(f):
    bar_x = 1023
    f.bar("m_pTalkbackMicInVerticalBar", (bar_x, 59, 4, bar_height(4)), "green")
    f.title("m_pTalkbackMicInLabel", (bar_x + 13, 56, 121, 16), "Talkback Mic In")
    f.header("m_pTalkbackMicInSourceLabel", (bar_x + 34, 93, 128, 16), "Source")
    cells = ["11", "12", "21", "22"]
    number_names = ["m_pTalkbackMicIn11Number", "m_pTalkbackMicIn12ANumber", "m_pTalkbackMicIn21ANumber",
                    "m_pTalkbackMicIn22ANumber"]
    for k, (cell, name) in enumerate(zip(cells, number_names), start=1):
        f.number(name, (bar_x + 5, row_y(k, False), 28, 16), f"{cell[0]}-{cell[1]}")
    for k, cell in enumerate(cells, start=1):
        f.source(f"m_pTalkbackMicIn{cell}Source", (bar_x + 34, row_y(k, False), 128, 16), "green")


def main():
    f = Form()
    matrix_group(f, "MonitorMatrixIn", "Monitor Matrix In", 7, 97, "green")
    channel_strip_group(f)
    matrix_group(f, "SpeakerMatrixIn", "Speaker Matrix In", 627, 49, "blue")
    direct_send_group(f)
    talkback_group(f)
    if f.count != 269:
        raise SystemExit(f"{f.count} widgets instead of 269")

    out = sys.stdout
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.write('<!-- Written by scripts/forms/input_patch_form.py; change the script, not this file. -->\n')
    out.write('<ui version="4.0">\n')
    out.write(f"<class>{CONTEXT}</class>\n")
    out.write(f'<widget class="QWidget" name="{CONTEXT}">\n')
    out.write('<property name="geometry"><rect><x>0</x><y>0</y><width>1360</width><height>663</height></rect>'
              "</property>\n")
    out.write(PAGE_PALETTE + "\n")
    out.write(PAGE_FONT + "\n")
    out.write(FILL + "\n")
    for line in f.lines:
        out.write(line + "\n")
    out.write("</widget>\n")
    out.write("<customwidgets>\n")
    out.write(" <customwidget><class>PushButtonController</class><extends>QPushButton</extends>"
              "<header>Controls/PushButtonController.h</header></customwidget>\n")
    out.write(" <customwidget><class>ColorPushButtonController</class><extends>PushButtonController</extends>"
              "<header>Controls/ColorPushButtonController.h</header></customwidget>\n")
    out.write(" <customwidget><class>TextLabelController</class><extends>QWidget</extends>"
              "<header>Controls/TextLabelController.h</header></customwidget>\n")
    out.write("</customwidgets>\n")
    out.write('<resources><include location="../Images/EditorImages.qrc"/></resources>\n')
    out.write("<connections/>\n")
    out.write("</ui>\n")


if __name__ == "__main__":
    main()
