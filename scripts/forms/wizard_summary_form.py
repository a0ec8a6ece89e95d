#!/usr/bin/env python3
"""Writes the Designer form of the setup wizard's summary page (a title, a line
of explanation and five read-only grids: parameters, monitor sources, speaker
sets, cue mixes and the talkback microphone) into Editor/Forms/, with the
helpers of wizard_forms.py and settings_forms.py; the .ui file is committed
beside this script.

    python3 scripts/forms/wizard_summary_form.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
import wizard_forms as wf  # noqa: E402
from settings_forms import W, palette, text, number, boolean, alignment  # noqa: E402

sf.CUSTOM.setdefault("MultiLineTextEditController", ("QWidget", "Controls/MultiLineTextEditController.h", False))

WHITE = sf.WHITE
BLACK = sf.BLACK
CELL_BLUE = (197, 217, 241)  # #C5D9F1
CELL_GREY = (240, 240, 240)  # #F0F0F0

FILLED = sf.FILLED


def groups(normal, disabled):
    return {"active": normal, "inactive": normal, "disabled": disabled}


def enum(name, value):
    return (name, "<enum>%s</enum>" % value)


# Bold in whatever family and size the page gives.
BOLD_ONLY = ("font", "<font><weight>75</weight><bold>true</bold></font>")
HEADING = ("font", "<font><family>%s</family><weight>75</weight><bold>true</bold></font>" % wf.REGULAR)
REGULAR_ONLY = ("font", "<font><family>%s</family></font>" % wf.REGULAR)

GRID = palette({"Base": BLACK, "Window": BLACK})
BLUE_CELL = palette({"Base": groups(WHITE, CELL_BLUE), "Window": CELL_BLUE})
VALUE_CELL = palette({"Button": CELL_GREY, "Base": groups(BLACK, CELL_GREY), "Window": CELL_GREY})
# The disabled group repeats the text colours, so a disabled label stays black.
LABEL_CELL = palette({"WindowText": BLACK, "Button": WHITE, "Text": BLACK, "ButtonText": BLACK,
                      "Base": groups(BLACK, CELL_GREY), "Window": CELL_GREY})


def row_y(n):
    """Top of grid row n (1-based): cells 16 pixels high, 17 apart, inset by one."""
    return 1 + 17 * (n - 1)


def grid_height(rows):
    return 1 + 17 * rows


def label(name, rect, caption, props=None):
    return W("QLabel", name, rect, (props or []) + [text(caption)])


def index_cell(name, x, y, width, caption):
    return label(name, (x, y, width, 16), caption,
                 [BLUE_CELL, FILLED, enum("frameShape", "QFrame::NoFrame"),
                  alignment("Qt::AlignHCenter|Qt::AlignVCenter")])


def caption_cell(name, x, y, width, caption):
    return label(name, (x, y, width, 16), caption,
                 [BLUE_CELL, FILLED, enum("frameShape", "QFrame::NoFrame"),
                  alignment("Qt::AlignLeft|Qt::AlignVCenter"), BOLD_ONLY])


def value_cell(name, x, y, width):
    # No text of its own: the page fills it on entry.
    return W("QLabel", name, (x, y, width, 16), [VALUE_CELL, FILLED])


def label_cell(name, x, y, width):
    return W("MultiLineTextEditController", name, (x, y, width, 16),
             [LABEL_CELL, FILLED, boolean("enabled", False), boolean("singleLine"), number("editHeight", 32)])


def container(name, rect, cells):
    return W("QWidget", name, rect, [GRID, FILLED], cells)


def param_grid():
    rows = [("m_SampleRateLabel", "Sample Rate", "m_SampleRate"),
            ("m_MonitorFmtLabel", "Speaker Format", "m_Format"),
            ("m_LFEFilterLabel", "LFE Filter", "m_LfeFilter"),
            ("m_LFETrimLabel", "LFE Trim", "m_LfeTrim"),
            ("m_BaseMngLabel", "Bass Management", "m_BaseManage")]
    cells = []
    for n, (caption_name, caption, value_name) in enumerate(rows, 1):
        cells.append(caption_cell(caption_name, 1, row_y(n), 130, caption))
        cells.append(value_cell(value_name, 132, row_y(n), 373))
    return container("m_ParamListBackGround", (28, 58, 506, grid_height(5)), cells)


def monitor_grid():
    cells = []
    for n in range(1, 9):
        y = row_y(n)
        cells.append(index_cell("m_MonitorNo%d" % n, 1, y, 16, str(n)))
        cells.append(value_cell("m_Monitor%d" % n, 18, y, 243))
        cells.append(label_cell("m_MonitorLabel_%d" % n, 262, y, 243))
    return container("m_MonListBackGround", (28, 175, 506, grid_height(8)), cells)


def speaker_set_grid():
    cells = []
    for n, letter in enumerate("ABCD", 1):
        cells.append(index_cell("m_SpeakerSet%sLabel" % letter, 1, row_y(n), 16, letter))
        cells.append(value_cell("m_SpeakerSet%s" % letter, 18, row_y(n), 243))
    return container("m_SpkListBackGround", (28, 345, 262, grid_height(4)), cells)


def cue_grid():
    cells = []
    for n in range(1, 5):
        y = row_y(n)
        cells.append(index_cell("m_CueIn_%d" % n, 1, y, 16, str(n)))
        cells.append(value_cell("m_CueMixIn%d" % n, 18, y, 243))
        cells.append(value_cell("m_CueMixOut%d" % n, 262, y, 243))
    return container("m_CueInListBackGround", (28, 449, 506, grid_height(4)), cells)


def talkback_grid():
    return container("m_TBListBackGround", (28, 542, 506, grid_height(1)), [
        caption_cell("m_TalkbackMicLabel", 1, 1, 200, "Talkback Mic Input Channel"),
        value_cell("m_TalkbackMic", 202, 1, 303),
    ])


def last_page():
    return W("QWizardPage", "LastPage", (0, 0, 560, 634), [wf.PAGE_FONT, text("WizardPage", "windowTitle")], [
        label("m_Title", (27, 1, 290, 21), "Completed RDQ4 Setting Wizard", [wf.TITLE_FONT]),
        label("label_3", (27, 32, 391, 16), "RDQ4 will be initialized with the following settings", [REGULAR_ONLY]),
        param_grid(),
        label("m_MonitorSourceLabel", (28, 157, 201, 16), "Monitor Source", [HEADING]),
        monitor_grid(),
        label("m_SpeakerSet", (28, 325, 160, 16), "Speaker Set", [HEADING]),
        speaker_set_grid(),
        label("m_CueMixIn", (28, 430, 201, 16), "Cue Mix Input Channel", [HEADING]),
        # Above the cue grid's output column (28 + 262).
        label("m_CueMixOut", (290, 430, 221, 16), "Cue Mix Output Channel", [HEADING]),
        cue_grid(),
        talkback_grid(),
    ])


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "Editor", "Forms")
    sf.write_form(directory, last_page(), 67)


if __name__ == "__main__":
    main()
