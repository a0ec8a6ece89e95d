#!/usr/bin/env python3
"""Writes the Designer form of the Talkback Destination page of the scene
settings into Editor/Forms/: the upper panel (destination and bus selectors,
two microphone strips) and the grid of 46 send rows below it (216 widgets).
The rows repeat on a fixed grid, so the form is generated here with the
helpers of settings_forms.py; the .ui file is committed beside this script.

    python3 scripts/forms/talkback_destination_form.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, boolean, pixmap, alignment  # noqa: E402

GREY = sf.PAGE
BLACK = sf.BLACK
WHITE = sf.WHITE
FACE = (102, 102, 102)
CENTRED = alignment("Qt::AlignCenter")
RIGHT = alignment("Qt::AlignRight|Qt::AlignVCenter")


def groups(normal, disabled):
    return {"active": normal, "inactive": normal, "disabled": disabled}


GREY_PALETTE = palette({"Window": GREY})
BLACK_PALETTE = palette({"Window": BLACK})
SELECTOR = palette({
    "Button": sf.FACE,
    "ButtonText": groups(sf.CAPTION, sf.DISABLED_TEXT),
    "Base": groups(BLACK, (223, 220, 214)),
    "Highlight": groups(sf.HIGHLIGHT, (190, 202, 218)),
    "HighlightedText": WHITE,
})
MIC_LABEL = palette({
    "WindowText": BLACK,
    "Light": groups(WHITE, sf.FACE),
    "Window": groups(GREY, sf.FACE),
})
MIC_SQUARE = palette({"Window": groups(FACE, (35, 35, 35))})
MIC_BUTTON = palette({"Button": groups(FACE, (35, 35, 35)), "Highlight": groups(FACE, (35, 35, 35))})
ROW_LABEL = palette({
    "WindowText": sf.TITLE,
    "Light": groups((204, 204, 204), FACE),
    "Window": groups((204, 204, 204), FACE),
})
ROW_BASE = palette({"Window": groups(FACE, BLACK)})
ROW_BUTTON = palette({"Button": FACE, "Highlight": FACE})

# Properties that a form sets before a widget's geometry.
EARLY = ("enabled",)


def write_widget(out, w, depth):
    """settings_forms.write_widget, with a disabled widget disabled before it is placed."""
    pad = " " * depth
    out.append('%s<widget class="%s" name="%s">' % (pad, w.cls, w.name))
    early = [(name, value) for name, value in w.props if name in EARLY]
    for name, value in early:
        out.append('%s <property name="%s">%s</property>' % (pad, name, value))
    x, y, width, height = w.rect
    out.append('%s <property name="geometry"><rect><x>%d</x><y>%d</y><width>%d</width>'
               '<height>%d</height></rect></property>' % (pad, x, y, width, height))
    for name, value in w.props:
        if name not in EARLY:
            out.append('%s <property name="%s">%s</property>' % (pad, name, value))
    for child in w.children:
        write_widget(out, child, depth + 1)
    out.append("%s</widget>" % pad)


# ---- the upper panel ---------------------------------------------------------

def tile(name, rect):
    return W("QWidget", name, rect, [GREY_PALETTE, sf.FILLED])


def selector(name, rect, caption, checked):
    props = [SELECTOR, font(8), sf.FILLED, boolean("checkable")]
    if checked:
        props.append(boolean("checked"))
    props += [boolean("autoExclusive"), text(caption)]
    return W("ColorPushButtonController", name, rect, props)


def mic_strip(bus, top, enabled):
    prefix = "m_pBus%dMic" % bus
    children = []
    for mic, left in ((1, 0), (2, 106)):
        children.append(W("QLabel", "%s%dLabel" % (prefix, mic), (left, 0, 82, 21),
                          [MIC_LABEL, sf.FILLED, RIGHT, number("indent", 10), text("Mic %d" % mic)]))
        button = W("ColorPushButtonController", "%s%dButton" % (prefix, mic), (5, 5, 13, 12),
                   [MIC_BUTTON, sf.FILLED, boolean("checkable"), pixmap("pixmaps", "check_box_s.png")])
        children.append(W("QWidget", "%s%dBase" % (prefix, mic), (left + 82, 0, 23, 21),
                          [MIC_SQUARE, sf.FILLED], [button]))
    props = [] if enabled else [boolean("enabled", False)]
    return W("QWidget", prefix, (202, top, 211, 21), props, children)


def upper_panel():
    destinations = [selector("m_pDestination%dButton" % i, (106 * (i - 1), 0, 105, 21), str(i), i == 1)
                    for i in range(1, 9)]
    buses = [selector("m_pBusSelect%dButton" % i, (0, 22 * (i - 1), 105, 21), str(i), i == 1) for i in (1, 2)]
    return W("QWidget", "m_pUpperBackground", (210, 122, 944, 88), [BLACK_PALETTE, sf.FILLED], [
        W("QLabel", "m_pDestinationLabel", (1, 1, 94, 21), [GREY_PALETTE, sf.FILLED, CENTRED, text("Destination")]),
        W("ButtonGroupController", "m_pDestinationGroup", (96, 1, 847, 21), [number("maximumValue", 8)],
          destinations),
        tile("m_pUpperSpace1", (1, 23, 942, 10)),
        W("QLabel", "m_pBusLabel", (1, 34, 94, 43),
          [GREY_PALETTE, sf.FILLED, RIGHT, number("indent", 10), text("Bus")]),
        W("ButtonGroupController", "m_pBusSelectGroup", (96, 34, 105, 43),
          [number("maximumValue", 2), text("SMD_ITEM_UID_ComProcTbDestBus", "addressName")], buses),
        mic_strip(1, 34, True),
        mic_strip(2, 56, False),
        tile("m_pUpperSpace2", (414, 33, 529, 45)),
        tile("m_pUpperSpace3", (1, 78, 942, 10)),
    ])


# ---- the send rows -----------------------------------------------------------

# kind prefix, caption of row n, rows, first column, first element of the item
KINDS = [
    ("m_pCue", lambda n: "Cue %d" % n, 8, 0, 0),
    ("m_pSls", lambda n: "Studio Speaker %d" % n, 8, 1, 8),
    ("m_pAux", lambda n: "AUX %02d" % n, 30, 2, 16),
]


def send_row(name, n, caption, column, line, element):
    button_props = [ROW_BUTTON, sf.FILLED, boolean("checkable")]
    # Element 0 is the controller's own initial value.
    if element != 0:
        button_props.append(number("addressY", element))
    button_props += [pixmap("pixmaps", "check_box_l.png"),
                     text("SMD_ITEM_UID_ComProcTbDestSend", "addressName")]
    return W("QWidget", name, (210 + 158 * column, 210 + 34 * line, 154, 33), [], [
        W("QLabel", name + "Label", (0, 0, 112, 33), [ROW_LABEL, sf.FILLED, CENTRED, text(caption)]),
        W("QWidget", name + "Base", (113, 0, 41, 33), [ROW_BASE, sf.FILLED], [
            W("ColorPushButtonController", name + "Button", (8, 5, 25, 23), button_props),
        ]),
    ])


def send_rows():
    rows = []
    for prefix, caption, count, first_column, first_element in KINDS:
        for n in range(1, count + 1):
            column = first_column + (n - 1) // 8
            line = (n - 1) % 8
            rows.append(send_row("%s%d" % (prefix, n), n, caption(n), column, line, first_element + n - 1))
    return rows


def talkback_destination_settings_tab():
    return W("QWidget", "TalkbackDestinationSettingsTab", (0, 0, 1360, 663),
             [GREY_PALETTE, font(10, sf.REGULAR), sf.FILLED], [upper_panel()] + send_rows())


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    # write_form walks the tree with the module's write_widget.
    sf.write_widget = write_widget
    sf.write_form(directory, talkback_destination_settings_tab(), 216)


if __name__ == "__main__":
    main()
