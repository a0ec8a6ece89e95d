#!/usr/bin/env python3
"""Writes Editor/Forms/SpeakerMatrixSettingsTab.ui, the form of the Speaker
Matrix page of the scene settings: 32 identical input rows on a 17-pixel
pitch (rows 17 to 32 inside a container of their own, so the page can hide
them at the high sample rates) and the speaker allocation panel, 321 widgets.
The rows come from the column table and the pitch below, with the helpers of
settings_forms.py; the .ui is committed beside this script.

    python3 scripts/forms/speaker_matrix_settings_form.py [Editor/Forms]

Creation order is the members' order and the focus chain: the frame, then
rows 1 to 16 column by column, the container with rows 17 to 32 in the same
order, then the allocation panel. Within a widget the properties go in the
order setupUi applies them: palette, font, focus, background; alignment or
checkable; addressX, textRightMargin, pixmaps; then the texts that
retranslateUi sets (a CH Type's item name before its entry list).

The Source labels also have contents margins (5, -1, 5, -1), which a form
cannot carry for a plain widget; the page sets them right after setupUi.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, pixmap, alignment, string_list, boolean  # noqa: E402

WHITE = sf.WHITE
BLACK = sf.BLACK
TITLE = sf.TITLE
PAGE = sf.PAGE
FACE = (102, 102, 102)
CELL = (204, 204, 204)
CAPTION = sf.CAPTION
BLUE = (0, 104, 183)
FADED_HIGHLIGHT = (190, 202, 218)
BOLD = "M+ 1c bold"

PITCH = 17
FIRST_ROW = 110          # page y of row 1
LOWER_TOP = 381          # page y of the rows 17 to 32 container
LOWER_LEFT = 12          # page x of that container, where the bar is
ROWS = 32
UPPER_ROWS = 16
CENTRED = alignment("Qt::AlignCenter")
FILLED = sf.FILLED
SMALL = font(8)
CLICK_FOCUS = ("focusPolicy", "<enum>Qt::ClickFocus</enum>")
PULLDOWN_77 = "pulldown_77x16 .png"
PULLDOWN_71 = "pulldown_71x16 .png"
CHECK_BOX = "check_box_s.png"

CHANNEL_TYPE_UID = "SMD_ITEM_UID_SpProcMtrxInType"
CHANNEL_TYPES = ["---", "Monitor", "LFE"]

# Columns of an input row, left to right: suffix, class, page x, width, title
# (object name suffix and text, or None) and the title's x where it differs.
COLUMNS = [
    ("Number", "QLabel", 17, 19, None),
    ("Source", "TextLabelController", 37, 103, ("Source", "Source")),
    ("ChannelType", "PullDownButtonController", 141, 77, ("ChannelType", "CH Type")),
    ("ProcessType", "PullDownButtonController", 219, 77, ("ProcessType", "Process Type")),
    # The title stands one pixel right of its cells.
    ("ChangeToIIRBase", "QWidget", 297, 87, ("ChangeToIIR", "Change to IIR", 298)),
    ("Filter", "PullDownButtonController", 385, 77, ("Filter", "Filter")),
    ("CutOff", "PullDownButtonController", 463, 77, ("CutOff", "Cutoff")),
    ("Slope", "PullDownButtonController", 541, 77, ("Slope", "IIR Slope")),
]

# The entry lists the form gives; the page replaces them per row at run time.
LISTS = {
    "ProcessType": ["IIR", "FIR"],
    "Filter": ["HPF", "LPF", "THRU"],
    "CutOff": ["80Hz", "120Hz"],
}


def bold_font():
    return ("font", "<font><family>%s</family><pointsize>10</pointsize><weight>75</weight><bold>true</bold>"
                    "</font>" % BOLD)


def ink(active, disabled=None):
    return active if disabled is None else {"active": active, "inactive": active, "disabled": disabled}


def pull_down_face():
    return palette({
        "Button": FACE,
        "ButtonText": ink(WHITE, CELL),
        "Highlight": ink(sf.HIGHLIGHT, FADED_HIGHLIGHT),
        "HighlightedText": WHITE,
    })


def address_x(n):
    """Instance n - 1; row 1 keeps the controllers' default 0."""
    return [number("addressX", n - 1)] if n > 1 else []


# ---- one input row ----------------------------------------------------------

def row_widget(kind, cls, n, rect):
    name = "m_pSpeakerMatrix%d%s" % (n, kind)
    if kind == "Number":
        return W(cls, name, rect,
                 [palette({"WindowText": ink(TITLE, BLACK), "Light": CELL, "Window": CELL}), SMALL, FILLED, CENTRED,
                  text(str(n))])
    if kind == "Source":
        return W(cls, name, rect, [palette({"WindowText": CAPTION, "Window": BLACK}), SMALL, FILLED])
    if kind == "ChangeToIIRBase":
        button = W("ColorPushButtonController", "m_pSpeakerMatrix%dChangeToIIRButton" % n, (37, 2, 13, 12),
                   [palette({"Button": ink(FACE, BLACK), "Highlight": ink(FACE, BLACK)}), FILLED,
                    boolean("checkable")] + address_x(n) + [pixmap("pixmaps", CHECK_BOX)])
        return W(cls, name, rect, [palette({"Window": ink(FACE, BLACK)}), SMALL, CLICK_FOCUS, FILLED], [button])
    props = [pull_down_face(), SMALL, CLICK_FOCUS, FILLED] + address_x(n) + [
        number("textRightMargin", 10), pixmap("pixmaps", PULLDOWN_77)]
    if kind == "ChannelType":
        props += [text(CHANNEL_TYPE_UID, "addressName"), string_list("textList", CHANNEL_TYPES)]
    elif kind in LISTS:
        props.append(string_list("textList", LISTS[kind]))
    return W(cls, name, rect, props)


def rows(first, last, left, top):
    """Rows first..last column by column; (left, top) is the parent's page origin."""
    widgets = []
    for kind, cls, x, width, _ in COLUMNS:
        for n in range(first, last + 1):
            y = FIRST_ROW + PITCH * (n - 1)
            widgets.append(row_widget(kind, cls, n, (x - left, y - top, width, 16)))
    return widgets


# ---- the frame and the allocation panel -------------------------------------

def bar(name, rect):
    return W("QWidget", name, rect, [palette({"Window": BLUE}), FILLED])


def column_titles():
    titles = []
    for _, _, x, width, title in COLUMNS:
        if title is None:
            continue
        suffix, caption = title[0], title[1]
        left = title[2] if len(title) > 2 else x
        titles.append(W("QLabel", "m_pSpeakerMatrix%sLabel" % suffix, (left, 93, width, 16),
                        [palette({"WindowText": TITLE}), CENTRED, text(caption)]))
    return titles


def speaker_allocation():
    sets = "ABCD"
    widgets = [
        bar("m_pSpeakerAllocationVerticalBar", (0, 0, 4, 118)),
        # Starts above the panel and is clipped there.
        W("QLabel", "m_pSpeakerAllocationLabel", (13, -3, 141, 16),
          [palette({"WindowText": TITLE}), bold_font(), text("Speaker Allocation")]),
    ]
    for suffix, x, width in (("Speaker", 5, 51), ("Matrix", 57, 47), ("Format", 105, 71)):
        widgets.append(W("QLabel", "m_pSpeakerAllocation%sLabel" % suffix, (x, 34, width, 16),
                         [palette({"WindowText": TITLE}), CENTRED, text(suffix)]))
    for k, letter in enumerate(sets):
        widgets.append(W("QLabel", "m_pSpeakerAllocationSpeaker%s" % letter, (5, 51 + PITCH * k, 51, 16),
                         [palette({"WindowText": ink(TITLE, BLACK), "Light": CELL, "Window": CELL}), SMALL, FILLED,
                          CENTRED, text(letter)]))
    for k, letter in enumerate(sets):
        # Unlike the rows' boxes these keep their grey when disabled.
        button = W("ColorPushButtonController", "m_pSpeakerAllocationSpeaker%sMatrixButton" % letter, (17, 2, 13, 12),
                   [palette({"Button": FACE, "Highlight": FACE}), FILLED, boolean("checkable"),
                    pixmap("pixmaps", CHECK_BOX)])
        widgets.append(W("QWidget", "m_pSpeakerAllocationSpeaker%sMatrixBase" % letter, (57, 51 + PITCH * k, 47, 16),
                         [palette({"Window": FACE}), FILLED], [button]))
    for k, letter in enumerate(sets):
        widgets.append(W("PullDownButtonController", "m_pSpeakerAllocationSpeaker%sFormat" % letter,
                         (105, 51 + PITCH * k, 71, 16),
                         [pull_down_face(), SMALL, FILLED, number("textRightMargin", 10),
                          pixmap("pixmaps", PULLDOWN_71)]))
    return W("QWidget", "m_pSpeakerAllocation", (638, 59, 176, 118), [], widgets)


def speaker_matrix_settings_tab():
    widgets = [bar("m_pSpeakerMatrixVerticalBar", (12, 59, 4, 322)),
               W("QLabel", "m_pSpeakerMatrixLabel", (25, 56, 111, 16),
                 [palette({"WindowText": TITLE}), bold_font(), text("Speaker Matrix")])]
    widgets += column_titles()
    widgets += rows(1, UPPER_ROWS, 0, 0)
    # The container's bar continues the frame's bar without a gap.
    lower = [bar("m_pSpeakerMatrix17To32VerticalBar", (0, 0, 4, 272))]
    lower += rows(UPPER_ROWS + 1, ROWS, LOWER_LEFT, LOWER_TOP)
    widgets.append(W("QWidget", "m_pSpeakerMatrix17To32", (LOWER_LEFT, LOWER_TOP, 606, 272), [], lower))
    widgets.append(speaker_allocation())
    return W("QWidget", "SpeakerMatrixSettingsTab", (0, 0, 1360, 663),
             [palette({"WindowText": TITLE, "Light": PAGE, "Window": PAGE}), font(10, sf.REGULAR), FILLED], widgets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    sf.write_form(directory, speaker_matrix_settings_tab(), 321)


if __name__ == "__main__":
    main()
