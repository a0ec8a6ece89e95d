#!/usr/bin/env python3
"""Writes the Designer forms of the GPI page and the IO Label page of the
global settings into Editor/Forms/. Both are grids of identical rows on a
17-pixel pitch (114 and 372 widgets), so they are generated here with the
helpers of settings_forms.py; the .ui files are committed beside this script.

    python3 scripts/forms/gpi_iolabel_forms.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, pixmap, alignment, string_list  # noqa: E402

sf.CUSTOM["TextEditController"] = ("TextLabelController", "Controls/TextEditController.h", False)

WHITE = sf.WHITE
BLACK = sf.BLACK
TITLE = sf.TITLE
PAGE = sf.PAGE
FACE = (102, 102, 102)
CELL = (204, 204, 204)
DISABLED_TEXT = sf.DISABLED_TEXT
GREEN = (0, 255, 0)
ORANGE = (255, 153, 0)
BOLD = "M+ 1c bold"
PITCH = 17
FIRST_ROW = 110
CENTRED = alignment("Qt::AlignCenter")


def enum(name, value):
    return (name, "<enum>%s</enum>" % value)


def page(name, widgets):
    return W("QWidget", name, (0, 0, 1360, 663), [sf.window(PAGE), font(10, sf.REGULAR), sf.FILLED], widgets)


def bar(name, rect, rgb):
    return W("QWidget", name, rect, [sf.window(rgb), sf.FILLED])


def title(name, rect, caption, disabled=None):
    ink = TITLE if disabled is None else {"active": TITLE, "inactive": TITLE, "disabled": disabled}
    return W("QLabel", name, rect, [palette({"WindowText": ink}), font(10, BOLD, bold=True), text(caption)])


def header(name, rect, caption, disabled=None):
    ink = TITLE if disabled is None else {"active": TITLE, "inactive": TITLE, "disabled": disabled}
    return W("QLabel", name, rect, [palette({"WindowText": ink}), CENTRED, text(caption)])


def number_label(name, rect, n, disabled):
    return W("QLabel", name, rect,
             [palette({"WindowText": {"active": TITLE, "inactive": TITLE, "disabled": disabled}, "Window": CELL}),
              font(8), CENTRED, sf.FILLED, text(str(n))])


# ---- the GPI page -----------------------------------------------------------

def pull_down_face():
    return palette({
        "Button": FACE,
        "ButtonText": {"active": WHITE, "inactive": WHITE, "disabled": CELL},
        "Highlight": {"active": sf.HIGHLIGHT, "inactive": sf.HIGHLIGHT, "disabled": (190, 202, 218)},
        "HighlightedText": WHITE,
    })


def pull_down(name, rect, image, focus, extra=None):
    props = [pull_down_face(), font(8)]
    if focus:
        props.append(enum("focusPolicy", "Qt::ClickFocus"))
    props += [sf.FILLED, number("textRightMargin", 10), pixmap("pixmaps", image)]
    return W("PullDownButtonController", name, rect, props + (extra or []))


def row_y(n):
    return FIRST_ROW + PITCH * (n - 1)


def gpi_column(prefix, kind, caption, x, width, rows, image, focus, extra=None):
    widgets = [header("%s%sLabel" % (prefix, kind), (x, 93, width, 16), caption)]
    for n in range(1, rows + 1):
        widgets.append(pull_down("%s%d%s" % (prefix, n, kind), (x, row_y(n), width, 16), image, focus,
                                 extra(n) if extra else None))
    return widgets


def gpi_settings_tab():
    small = "pulldown_63x16.png"
    inputs = "m_pGPIIn"
    outputs = "m_pGPIOut"
    widgets = [bar("m_pGPIInVerticalBar", (12, 59, 4, 322), GREEN),
               title("m_pGPIInLabel", (25, 56, 51, 16), "GPI In")]
    widgets += [number_label("%s%dNumber" % (inputs, n), (17, row_y(n), 19, 16), n, BLACK) for n in range(1, 17)]
    # Declared trigger first although it is the rightmost input column.
    widgets += gpi_column(inputs, "Trigger", "Trigger", 273, 63, 16, small, True)
    widgets += gpi_column(inputs, "Function", "Function", 37, 171, 16, "pulldown_171x16.png", True)
    widgets += gpi_column(inputs, "Parameter", "Parameter", 209, 63, 16, small, False)
    widgets += [bar("m_pGPIOutVerticalBar", (356, 59, 4, 220), ORANGE),
                title("m_pGPIOutLabel", (369, 56, 61, 16), "GPI Out")]
    widgets += [number_label("%s%dNumber" % (outputs, n), (361, row_y(n), 19, 16), n, BLACK) for n in range(1, 11)]
    widgets += gpi_column(outputs, "Function", "Function", 381, 206, 10, "pulldown_206x16.png", True)
    widgets += gpi_column(outputs, "Parameter", "Parameter", 588, 63, 10, small, False)

    def behaviour(n):
        bound = [text("SMD_ITEM_UID_ComProcGpiOutBehave", "addressName")]
        if n > 1:
            bound.append(number("addressX", n - 1))
        return bound + [string_list("textList", ["Make", "Break", "Pulse"])]

    widgets += gpi_column(outputs, "Behavior", "Behavior", 652, 63, 10, small, True, behaviour)
    return page("GPISettingsTab", widgets)


# ---- the IO Label page ------------------------------------------------------

EDITOR_FACE = palette({
    "WindowText": {"active": WHITE, "inactive": WHITE, "disabled": DISABLED_TEXT},
    "Window": FACE,
    "Base": {"active": WHITE, "inactive": WHITE, "disabled": FACE},
})

# name, caption, (caption left, top, width), (bar left, top, height), colour, uid, ports,
# columns: [(header left, first port, number-label left, editor left)], header top.
GROUPS = [
    ("DanteIn", "Dante In", (71, 56, 71), (57, 59, 594), GREEN, "InPatchDanteDescript", 64,
     [(82, 1, 62, 82), (270, 33, 250, 270)], 93),
    ("AESEBUIn", "AES / EBU In", (456, 56, 101), (443, 59, 322), GREEN, "InPatchAesDescript", 16,
     [(468, 1, 448, 468)], 93),
    ("AnalogIn", "Analog In", (456, 464, 71), (443, 467, 186), GREEN, "InPatchAnalogDescript", 8,
     [(468, 1, 448, 468)], 501),
    ("DanteOut", "Dante Out", (752, 56, 81), (739, 59, 594), ORANGE, "OutPatchDanteDescript", 64,
     [(764, 1, 744, 764), (952, 33, 932, 952)], 93),
    ("AESEBUOut", "AES / EBU Out", (1138, 56, 111), (1125, 59, 322), ORANGE, "OutPatchAesDescript", 16,
     [(1150, 1, 1130, 1150)], 93),
    ("AnalogOut", "Analog Out", (1138, 464, 81), (1125, 467, 186), ORANGE, "OutPatchAnalogDescript", 8,
     [(1150, 1, 1130, 1150)], 501),
]


def label_editor(name, rect, uid, n):
    props = [EDITOR_FACE, font(8), sf.FILLED, text("SMD_ITEM_UID_" + uid, "addressName")]
    if n > 1:
        props.append(number("addressX", n - 1))
    return W("TextEditController", name, rect, props)


def io_label_settings_tab():
    widgets = []
    for key, caption, (cx, cy, cw), (bx, by, bh), rgb, uid, ports, columns, header_top in GROUPS:
        widgets.append(bar("m_p%sVerticalBar" % key, (bx, by, 4, bh), rgb))
        widgets.append(title("m_p%sLabel" % key, (cx, cy, cw, 16), caption, DISABLED_TEXT))
        per_column = ports // len(columns)
        for side, (hx, first, number_x, editor_x) in zip(("Left", "Right") if len(columns) == 2 else ("",),
                                                          columns):
            widgets.append(header("m_p%s%sLabelLabel" % (key, side), (hx, header_top, 153, 16), "Label",
                                  DISABLED_TEXT))
            top = header_top + PITCH
            ns = range(first, first + per_column)
            widgets += [number_label("m_p%s%dNumber" % (key, n), (number_x, top + PITCH * (n - first), 19, 16), n,
                                     DISABLED_TEXT) for n in ns]
            widgets += [label_editor("m_p%s%dLabel" % (key, n), (editor_x, top + PITCH * (n - first), 153, 16), uid,
                                     n) for n in ns]
    return page("IOLabelSettingsTab", widgets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    sf.write_form(directory, gpi_settings_tab(), 114)
    sf.write_form(directory, io_label_settings_tab(), 372)


if __name__ == "__main__":
    main()
