#!/usr/bin/env python3
"""Writes the Designer form of the System page of the scene settings into
Editor/Forms/. The page is an 8 x 8 grid of check boxes and 88 output rows on
a 17-pixel pitch (525 widgets), so it is generated here with the helpers of
settings_forms.py; the .ui file is committed beside this script.

    python3 scripts/forms/system_settings_form.py [Editor/Forms]

uic sets texts and bindings in retranslateUi in the order the widgets stand in
the file, each widget's own before its children's. That order is part of the
page, so the widgets below are listed exactly in it: for example the number
cells of Dante outputs 1 to 32 all come before the first Dante label.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, boolean, pixmap, alignment  # noqa: E402

BLACK = sf.BLACK
WHITE = sf.WHITE
TITLE = sf.TITLE
PAGE = sf.PAGE
DISABLED_TEXT = sf.DISABLED_TEXT
GREY = (102, 102, 102)
CELL = (204, 204, 204)
LABEL_TEXT = (153, 153, 153)
LIT_DISABLED = (190, 202, 218)
ORANGE = (255, 153, 0)
CHOICE_FACE = (55, 54, 54)
CHOICE_TEXT = (148, 148, 148)
CHOICE_LIT = (1, 152, 117)
BOLD = "M+ 1c bold"
CENTRED = alignment("Qt::AlignCenter")
H_V_CENTRED = alignment("Qt::AlignHCenter|Qt::AlignVCenter")
PITCH = 17


def uid(name):
    return text("SMD_ITEM_UID_" + name, "addressName")


def dimmed(normal, disabled):
    return {"active": normal, "inactive": normal, "disabled": disabled}


def title_font():
    return font(10, BOLD, bold=True)


def small():
    return font(8)


def address(name, value):
    """A controller's addressX or addressY; the default 0 is left out."""
    return [number(name, value)] if value != 0 else []


def check_box(name, rect, image, lit_disabled, x=0, y=0, item=None):
    """A checkable ColorPushButtonController painted from a six-state strip."""
    props = [palette({"Button": GREY, "Highlight": dimmed(GREY, lit_disabled)}), sf.FILLED, boolean("checkable")]
    props += address("addressX", x) + address("addressY", y)
    props.append(pixmap("pixmaps", image))
    if item:
        props.append(uid(item))
    return W("ColorPushButtonController", name, rect, props)


# ---- studio speaker auto mute grid ------------------------------------------

GRID = "m_pStudioListenSpeakerAutoMute"


def grid_row(c, left, top):
    """Row title, then per column its base holding its check box."""
    widgets = [W("QLabel", "%sChannel%dLabel" % (GRID, c), (left, top, 29, 33),
                 [palette({"WindowText": dimmed(TITLE, BLACK), "Window": CELL}), small(), sf.FILLED, H_V_CENTRED,
                  text("CH %d" % c)])]
    for s in range(1, 9):
        stem = "%sChannel%dSls%d" % (GRID, c, s)
        button = check_box(stem + "Button", (8, 5, 25, 23), "check_box_l.png", GREY, x=s - 1, y=c - 1,
                           item="ComProcSlsAutoCutConf")
        widgets.append(W("QWidget", stem + "Base", (left + 30 + 42 * (s - 1), top, 41, 33),
                         [sf.window(dimmed(GREY, BLACK)), sf.FILLED], [button]))
    return widgets


def auto_mute_grid():
    widgets = [W("QLabel", GRID + "Label", (12, 22, 141, 16),
                 [palette({"WindowText": TITLE}), title_font(), text("Studio Speaker Mute")])]
    for s in range(1, 9):
        widgets.append(W("QLabel", "%sSls%dLabel" % (GRID, s), (42 + 42 * (s - 1), 59, 41, 17),
                         [palette({"WindowText": TITLE, "Light": dimmed(CELL, GREY), "Window": dimmed(CELL, GREY)}),
                          small(), sf.FILLED, H_V_CENTRED, text("STU %d" % s)]))
    for c in range(1, 5):
        widgets += grid_row(c, 12, 77 + 34 * (c - 1))
    lower = []
    for c in range(5, 9):
        lower += grid_row(c, 0, -2 + 34 * (c - 5))
    # The container starts two pixels below where row 5's pitch would put it.
    widgets.append(W("QWidget", GRID + "Channel5To8", (12, 213, 365, 133), [], lower))
    return widgets


# ---- metering point and talkback IIR filter ----------------------------------

def panel(name, y, children):
    return W("QWidget", name, (12, y, 335, 23), [sf.window(BLACK), font(9), sf.FILLED], children)


def caption(name, width, words):
    return W("QLabel", name, (1, 1, width, 21), [sf.window(PAGE), sf.FILLED, number("margin", 3), text(words)])


def meter_position():
    face = palette({"Button": CHOICE_FACE, "ButtonText": dimmed(CHOICE_TEXT, DISABLED_TEXT),
                    "Highlight": dimmed(CHOICE_LIT, LIT_DISABLED), "HighlightedText": WHITE})

    def choice(name, left, words, checked):
        props = [face, sf.FILLED, boolean("checkable")]
        if checked:
            props.append(boolean("checked"))
        props += [boolean("autoExclusive"), text(words)]
        return W("ColorPushButtonController", name, (left, 0, 78, 21), props)

    group = W("ButtonGroupController", "m_pMeterPositionGroup", (177, 1, 157, 21),
              [uid("MonProcMtrxOutMeterPosition")],
              [choice("m_pMeterPositionPreChAttButton", 0, "Pre Trim", True),
               choice("m_pMeterPositionPostChAttButton", 79, "Post Trim", False)])
    return panel("m_pMeterPosition", 445, [caption("m_pMeterPositionLabel", 175, "Monitor Matrix Out Metering"),
                                           group])


def iir_filter_change():
    box = check_box("m_pIIRFilterChangeButton", (5, 5, 13, 12), "check_box_s.png", LIT_DISABLED,
                    item="ComProcTbSpfLink")
    base = W("QWidget", "m_pIIRFilterChangeBase", (311, 1, 23, 21), [sf.window(GREY), sf.FILLED], [box])
    return panel("m_pIIRFilterChange", 514,
                 [caption("m_pIIRFilterChangeLabel", 310, "Use IIR filter for main monitor while talkback is on"),
                  base])


# ---- output patch lock --------------------------------------------------------

BLOCK_INK = palette({"WindowText": dimmed(TITLE, DISABLED_TEXT)})


def bar(name, rect):
    return W("QWidget", name, rect, [sf.window(ORANGE), sf.FILLED])


def block_label(name, rect, words):
    return W("QLabel", name, rect, [BLOCK_INK, title_font(), text(words)])


def label_title(name, rect, align):
    return W("QLabel", name, rect, [BLOCK_INK, align, text("Label")])


def lock_title(name, left, top):
    return W("QLabel", name, (left, top, 11, 12), [BLOCK_INK, small(), pixmap("pixmap", "icon_lock_bk.png")])


def number_cell(stem, n, left, top):
    return W("QLabel", "m_p%s%dNumber" % (stem, n), (left, top, 19, 16),
             [palette({"WindowText": dimmed(TITLE, DISABLED_TEXT), "Window": CELL}), small(), sf.FILLED, CENTRED,
              text(str(n))])


def label_cell(stem, n, left, top, item):
    # The contents margins (4, -1, 4, -1) are no Designer property; the page sets them.
    return W("TextLabelController", "m_p%s%dLabel" % (stem, n), (left, top, 128, 16),
             [palette({"WindowText": dimmed(LABEL_TEXT, DISABLED_TEXT), "Window": BLACK}), small(), sf.FILLED]
             + address("addressX", n - 1) + [uid(item)])


def lock_cell(stem, n, left, top, item):
    button = check_box("m_p%s%dLockButton" % (stem, n), (3, 2, 13, 12), "check_box_s.png", LIT_DISABLED, x=n - 1,
                       item=item)
    return W("QWidget", "m_p%s%dLockBase" % (stem, n), (left, top, 19, 16), [sf.window(GREY), sf.FILLED], [button])


def numbers(stem, ports, left, top_of):
    return [number_cell(stem, n, left, top_of(n)) for n in ports]


def labels_and_locks(stem, ports, label_left, lock_left, top_of, labels, locks):
    widgets = [label_cell(stem, n, label_left, top_of(n), labels) for n in ports]
    widgets += [lock_cell(stem, n, lock_left, top_of(n), locks) for n in ports]
    return widgets


def dante_out():
    labels, locks = "OutPatchDanteDescript", "OutPatchDanteLock"
    widgets = [
        W("QLabel", "m_pOutputPatchLockLabel", (397, 22, 141, 16),
          [palette({"WindowText": TITLE}), title_font(), text("Output Patch Lock")]),
        bar("m_pDanteOutVerticalBar", (397, 59, 4, 322)),
        block_label("m_pDanteOutLabel", (410, 56, 81, 16), "Dante Out"),
        label_title("m_pDanteOutLeftLabellLabel", (422, 93, 128, 16), CENTRED),
        lock_title("m_pDanteOutLeftLockLabel", 555, 95),
    ]

    def upper(n):
        return 110 + PITCH * (n - 1)

    def middle(n):
        return 1 + PITCH * (n - 17)

    def right(n):
        return PITCH * (n - 32)

    widgets += numbers("DanteOut", range(1, 17), 402, upper)
    middle_rows = [bar("m_pDanteOut17To32VerticalBar", (0, 0, 4, 272))]
    middle_rows += numbers("DanteOut", range(17, 33), 5, middle)
    middle_rows += labels_and_locks("DanteOut", range(17, 33), 25, 154, middle, labels, locks)
    widgets.append(W("QWidget", "m_pDanteOut17To32", (397, 381, 173, 272), [], middle_rows))
    widgets += labels_and_locks("DanteOut", range(1, 17), 422, 551, upper, labels, locks)

    right_rows = [label_title("m_pDanteOutRightLabelLabel", (20, 0, 128, 16), CENTRED),
                  lock_title("m_pDanteOutRightLockLabel", 153, 2)]
    right_rows += numbers("DanteOut", range(33, 65), 0, right)
    right_rows += labels_and_locks("DanteOut", range(33, 65), 20, 149, right, labels, locks)
    widgets.append(W("QWidget", "m_pDanteOut33To64", (580, 93, 168, 560), [], right_rows))
    return widgets


def small_block(stem, words, title_width, title_top, bar_top, bar_height, titles_top, first_row, ports, labels,
                locks, label_title_name):
    def top(n):
        return first_row + PITCH * (n - 1)

    widgets = [
        bar("m_p%sVerticalBar" % stem, (768, bar_top, 4, bar_height)),
        block_label("m_p%sLabel" % stem, (781, title_top, title_width, 16), words),
        label_title(label_title_name, (793, titles_top, 128, 16), H_V_CENTRED),
        lock_title("m_p%sLockLabel" % stem, 926, titles_top + 2),
    ]
    widgets += numbers(stem, range(1, ports + 1), 773, top)
    widgets += labels_and_locks(stem, range(1, ports + 1), 793, 922, top, labels, locks)
    return widgets


def system_settings_tab():
    widgets = auto_mute_grid()
    widgets += [meter_position(), iir_filter_change()]
    widgets += dante_out()
    widgets += small_block("AESEBUOut", "AES / EBU Out", 111, 56, 59, 322, 93, 110, 16, "OutPatchAesDescript",
                           "OutPatchAesLock", "m_pAESEBUOutLabellLabel")
    widgets += small_block("AnalogOut", "Analog Out", 81, 467, 467, 186, 501, 518, 8, "OutPatchAnalogDescript",
                           "OutPatchAnalogLock", "m_pAnalogOutLabelLabel")
    return W("QWidget", "SystemSettingsTab", (0, 0, 1360, 663), [sf.window(PAGE), font(10, sf.REGULAR), sf.FILLED],
             widgets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    sf.write_form(directory, system_settings_tab(), 525)


if __name__ == "__main__":
    main()
