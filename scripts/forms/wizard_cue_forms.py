#!/usr/bin/env python3
"""Writes the Designer forms of the setup wizard's cue mix page (four rows of
format, first input and first output on a black grid, with the line of
remaining channels) and talkback microphone page (one input button) into
Editor/Forms/, with the helpers of wizard_forms.py and settings_forms.py; the
.ui files are committed beside this script.

    python3 scripts/forms/wizard_cue_forms.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
import wizard_forms as wf  # noqa: E402
from settings_forms import W, palette, text, number, boolean, pixmap, alignment, string_list  # noqa: E402

WHITE = sf.WHITE
BLACK = sf.BLACK
NUMBER_BLUE = (197, 217, 241)  # #C5D9F1

CENTRED = alignment("Qt::AlignCenter")
FILLED = sf.FILLED
GRID = palette({"Base": BLACK, "Window": BLACK})
NUMBER_CELL = palette({"Base": {"active": WHITE, "inactive": WHITE, "disabled": NUMBER_BLUE},
                       "Window": NUMBER_BLUE})
BUTTON = palette({"Button": WHITE, "ButtonText": BLACK, "Highlight": wf.HIGHLIGHT, "HighlightedText": WHITE})
BUTTON_IMAGE = pixmap("pixmaps", wf.PULLDOWN_IMAGE)


def enum(name, value):
    return (name, "<enum>%s</enum>" % value)


def row_y(n):
    """Top of grid row n (1-based): cells 16 pixels high, 17 apart, inset by one."""
    return 1 + 17 * (n - 1)


def label(name, rect, caption, props=None):
    return W("QLabel", name, rect, (props or []) + [text(caption)])


def pull_down(name, rect, extra=None, with_list=True):
    """A caption-less button; without entries of its own a click reaches only the page's menu."""
    props = [BUTTON, FILLED, BUTTON_IMAGE] + (extra or []) + [text("")]
    if with_list:
        props.append(string_list("textList", []))
    return W("PullDownButtonController", name, rect, props)


def wizard_page(name, size, widgets):
    return W("QWizardPage", name, (0, 0) + size, [wf.PAGE_FONT, text("WizardPage", "windowTitle")], widgets)


# ---- the cue mix page ---------------------------------------------------------

CUE_INSTRUCTIONS = (
    "Settings for Cue Mix.\n"
    "- Select the speaker format\n"
    "- Select the first input channel to which each cue mix is to be connected from\n"
    "- Select the first output channel to which each Cue Mix is to be assigned\n"
    "(select the starting channel, remaining channels will be assigned in increasing\n"
    " order up to the maximum number of channels in the format chosen)")


def cue_cell(kind, n):
    y = row_y(n)
    if kind == "number":
        return label("m_MonitorNo_%d" % n, (1, y, 106, 16), str(n),
                     [NUMBER_CELL, FILLED, enum("frameShape", "QFrame::Box"), number("lineWidth", 0), CENTRED])
    if kind == "format":
        return pull_down("m_FormatPullDown_%d" % n, (108, y, 128, 16), with_list=False)
    if kind == "source":
        return pull_down("m_SourcePullDown_%d" % n, (237, y, 128, 16), [number("textRightMargin", 8)])
    return pull_down("m_DestPullDown_%d" % n, (366, y, 128, 16))


def cue_mix_page():
    # The cells in the order the form has always created them.
    order = [("source", 2), ("source", 4), ("format", 1), ("number", 3), ("format", 3), ("number", 2),
             ("number", 1), ("format", 4), ("format", 2), ("source", 1), ("number", 4), ("source", 3),
             ("dest", 3), ("dest", 1), ("dest", 2), ("dest", 4)]
    cells = [cue_cell(kind, n) for kind, n in order]
    return wizard_page("CueMixInPage", (545, 500), [
        label("m_Title", (27, 17, 430, 21), "Cue Mix Input and Output Settings", [wf.TITLE_FONT]),
        label("label_7", (175, 216, 50, 12), "Format", [wf.HEADING_FONT]),
        label("label_8", (300, 216, 50, 12), "Source", [wf.HEADING_FONT]),
        label("label_9", (57, 216, 50, 12), "Cue Mix", [wf.HEADING_FONT]),
        label("label", (30, 172, 250, 16), "(number of remaining channels available:"),
        label("m_FreeChNums", (303, 172, 21, 16), "32", [wf.HEADING_FONT, CENTRED]),
        label("label_2", (400, 172, 16, 16), ")"),
        W("QWidget", "m_ListBackGround", (27, 231, 495, 69), [GRID, FILLED], cells),
        label("label_10", (420, 216, 90, 12), "Destination", [wf.HEADING_FONT]),
        label("m_FreeOutChNums", (380, 172, 21, 16), "32", [wf.HEADING_FONT, CENTRED]),
        label("label_3", (263, 172, 40, 16), "Input"),
        label("label_4", (323, 172, 55, 16), "/ Output"),
        label("label_6", (27, 50, 520, 120), CUE_INSTRUCTIONS, [wf.TEXT_FONT]),
    ])


# ---- the talkback microphone page -------------------------------------------------

def talkback_mic_page():
    button = pull_down("m_SourcePullDown", (1, 1, 128, 16), [number("textRightMargin", 8)])
    return wizard_page("TalkbackMicPage", (500, 500), [
        label("label_3", (27, 60, 441, 16), "Select the input channel to which talkback mic is connected.",
              [wf.TEXT_FONT]),
        label("m_Title", (27, 17, 320, 21), "Talkback Mic Input Setting", [wf.TITLE_FONT]),
        label("label_5", (27, 109, 141, 16), "Talkback Mic Input", [wf.HEADING_FONT]),
        W("QWidget", "m_ListBackGround", (27, 127, 130, 18), [GRID, FILLED], [button]),
    ])


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "Editor", "Forms")
    sf.write_form(directory, cue_mix_page(), 29)
    sf.write_form(directory, talkback_mic_page(), 5)


if __name__ == "__main__":
    main()
