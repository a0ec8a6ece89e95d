#!/usr/bin/env python3
"""Writes the Designer forms of the setup wizard's monitor source page (eight
rows of format, first input and label, with a preview of the select buttons)
and speaker set page (four rows of first outputs) into Editor/Forms/. Both are
grids of cells on a black background on a fixed 17-pixel pitch, so they are
generated here with the helpers of wizard_forms.py and settings_forms.py; the
.ui files are committed beside this script.

    python3 scripts/forms/wizard_source_forms.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
import wizard_forms as wf  # noqa: E402
from settings_forms import W, palette, text, number, boolean, pixmap, alignment  # noqa: E402

sf.CUSTOM.setdefault("MultiLineTextEditController", ("QWidget", "Controls/MultiLineTextEditController.h", False))

WHITE = sf.WHITE
BLACK = sf.BLACK
CELL_BLUE = (197, 217, 241)  # #C5D9F1

CENTRED = alignment("Qt::AlignCenter")
# A text the form breaks into lines by hand may still be a little too wide for
# its label where the face renders wider than here: such a label wraps it at a
# word rather than cutting it off, and has room below for the extra line. Its
# text starts at the top, where its centred first line used to be.
TOP_LEFT = alignment("Qt::AlignLeft|Qt::AlignTop")
WRAP = boolean("wordWrap")
FILLED = sf.FILLED


def groups(normal, disabled):
    return {"active": normal, "inactive": normal, "disabled": disabled}


def enum(name, value):
    return (name, "<enum>%s</enum>" % value)


GRID = palette({"Base": BLACK, "Window": BLACK})
NUMBER_CELL = palette({"Window": CELL_BLUE, "Base": groups(WHITE, CELL_BLUE)})
FORMAT_CELL = palette({"Window": WHITE, "Base": groups(BLACK, WHITE)})
BUTTON = palette({"Button": WHITE, "ButtonText": BLACK, "Highlight": wf.HIGHLIGHT, "HighlightedText": WHITE})
LABEL_CELL = palette({"Button": WHITE, "Base": WHITE, "Window": WHITE})
BUTTON_IMAGE = pixmap("pixmaps", wf.PULLDOWN_IMAGE)


def row_y(n):
    """Top of grid row n (1-based): rows 16 pixels high, 17 apart, inset by one."""
    return 1 + 17 * (n - 1)


def label(name, rect, caption, props=None):
    return W("QLabel", name, rect, (props or []) + [text(caption)])


def pull_down(name, rect, extra=None):
    # No caption and no list of its own: a click reaches only the page's menu.
    return W("PullDownButtonController", name, rect,
             [BUTTON, FILLED, BUTTON_IMAGE] + (extra or []) + [text(""), sf.string_list("textList", [])])


def wizard_page(name, size, widgets, extra=None):
    props = [wf.PAGE_FONT] + (extra or []) + [text("WizardPage", "windowTitle")]
    return W("QWizardPage", name, (0, 0) + size, props, widgets)


# ---- the monitor source page -------------------------------------------------

def monitor_source_page():
    widgets = [
        label("m_Title", (27, 17, 320, 21), "Monitor Source Settings", [wf.TITLE_FONT]),
        # Its last line goes on in the labels of the remaining channels on
        # its right, so a line of its own must never wrap and push it below
        # them: the label is wide enough for a wider rendering of the face.
        label("label_3", (27, 60, 480, 90),
              "Setting the Monitor Source selection buttons:\n"
              "Configure the parameters in the table below-\n"
              "- Monitor Source format\n"
              "(number of remaining channels available:\n", [wf.TEXT_FONT]),
        label("label_5", (27, 142, 520, 103),
              "- Monitor Source input channel (select the starting input channel,\n"
              "   remaining channels will be assigned in increasing order up to the\n"
              "   maximum number of channels in the format chosen)\n"
              "- Source name to be displayed on Monitor Source select button\n"
              "   (maximum 17 characters)", [wf.TEXT_FONT, TOP_LEFT, WRAP]),
        label("label_7", (80, 247, 50, 12), "Format", [wf.HEADING_FONT]),
        label("label_8", (210, 247, 50, 12), "Source", [wf.HEADING_FONT]),
        label("label_9", (370, 247, 40, 12), "Label", [wf.HEADING_FONT]),
        label("label_10", (28, 414, 440, 15), "The Monitor Source select button will be displayed as follows.",
              [wf.TEXT_FONT]),
    ]
    # The select-button previews: two rows of four 70 x 70 boxes, each under its number.
    for n in range(1, 9):
        c, r = (n - 1) % 4, (0 if n <= 4 else 1)
        widgets.append(label("m_Monitor_%d" % n, (27 + 80 * c, 454 + 100 * r, 70, 70), "",
                             [enum("frameShape", "QFrame::Box"), CENTRED, WRAP]))
    for n in range(1, 9):
        c, r = (n - 1) % 4, (0 if n <= 4 else 1)
        widgets.append(label("label_%d" % (10 + n), (50 + 80 * c, 434 + 100 * r, 20, 20), str(n),
                             [wf.TEXT_FONT, CENTRED]))
    widgets.append(label("m_FreeChNums", (302, 116, 21, 16), "32", [wf.HEADING_FONT, CENTRED]))

    cells = []
    for n in range(1, 9):
        y = row_y(n)
        cells.append(label("m_MonitorNo_%d" % n, (1, y, 16, 16), str(n),
                           [NUMBER_CELL, FILLED, enum("frameShape", "QFrame::NoFrame"), CENTRED]))
        cells.append(W("ColorPushButtonController", "m_FormatPullDown_%d" % n, (18, y, 128, 16),
                       [BUTTON, FILLED, BUTTON_IMAGE]))
        cells.append(pull_down("m_SourcePullDown_%d" % n, (147, y, 128, 16), [number("textRightMargin", 8)]))
        cells.append(W("MultiLineTextEditController", "m_MonitorLabel_%d" % n, (276, y, 180, 16),
                       [LABEL_CELL, FILLED, boolean("singleLine"), number("editHeight", 32)]))
    widgets.append(W("QWidget", "m_ListBackGround", (26, 262, 457, 137), [GRID, FILLED], cells))

    # The rest of the line that label_3 opens: "Input nn / Output nn )".
    widgets += [
        label("label_2", (400, 116, 10, 16), ")"),
        label("m_FreeOutChNums", (380, 116, 21, 16), "32", [wf.HEADING_FONT, CENTRED]),
        label("label_19", (322, 116, 55, 16), "/ Output"),
        label("label_20", (262, 116, 40, 16), "Input"),
    ]
    return wizard_page("MonitorSourcePage", (545, 652), widgets, [enum("focusPolicy", "Qt::ClickFocus")])


# ---- the speaker set page ----------------------------------------------------

def speaker_set_page():
    def letter(n):
        return label("m_MonitorNo_%d" % n, (1, row_y(n), 106, 16), "ABCD"[n - 1],
                     [NUMBER_CELL, FILLED, enum("frameShape", "QFrame::Box"), number("lineWidth", 0), CENTRED])

    def format_cell(n, caption):
        return label("m_Format_%d" % n, (108, row_y(n), 106, 16), caption,
                     [FORMAT_CELL, FILLED, enum("frameShape", "QFrame::Box"), number("lineWidth", 0), CENTRED])

    def destination(n):
        return pull_down("m_SourcePullDown_%d" % n, (215, row_y(n), 128, 16))

    # The cells in the order the form has always created them; they neither
    # overlap nor take the focus, so the order shows nowhere.
    cells = [destination(3), letter(4), letter(2), format_cell(2, "Stereo"), format_cell(4, "Stereo"),
             destination(1), letter(3), destination(4), destination(2), letter(1), format_cell(1, ""),
             format_cell(3, "Stereo")]
    return wizard_page("SpeakerSetPage", (500, 500), [
        label("label_3", (27, 54, 480, 86),
              "Select the first output channel to which each speaker set is to be assigned\n"
              "(select the starting output channel, remaining channels will be assigned in\n"
              " increasing order up to the maximum number of channels in the format chosen)",
              [wf.TEXT_FONT, TOP_LEFT, WRAP]),
        label("m_Title", (27, 17, 320, 21), "Speaker Set Output Settings", [wf.TITLE_FONT]),
        label("label_7", (163, 148, 50, 12), "Format", [wf.HEADING_FONT]),
        label("label_8", (260, 148, 90, 12), "Destination", [wf.HEADING_FONT]),
        label("label_9", (41, 144, 90, 20), "Speaker Set", [wf.HEADING_FONT]),
        W("QWidget", "m_ListBackGround", (27, 164, 344, 69), [GRID, FILLED], cells),
    ])


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "Editor", "Forms")
    sf.write_form(directory, monitor_source_page(), 61)
    sf.write_form(directory, speaker_set_page(), 18)


if __name__ == "__main__":
    main()
