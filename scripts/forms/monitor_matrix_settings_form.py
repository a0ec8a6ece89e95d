#!/usr/bin/env python3
"""Writes the Designer form of the Monitor Matrix page of the scene settings
into Editor/Forms/: two columns of channel-format rows (a name label and a
pull-down each) on a 17-pixel pitch, 70 widgets, generated with the helpers of
settings_forms.py; the .ui file is committed beside this script.

The pull-downs are left unbound: the page mirrors the format items into them
and writes the items itself once a change has passed its checks.

    python3 scripts/forms/monitor_matrix_settings_form.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, pixmap, string_list  # noqa: E402

WHITE = sf.WHITE
BLACK = sf.BLACK
TITLE = sf.TITLE
PAGE = sf.PAGE
FACE = (102, 102, 102)
CELL = (204, 204, 204)
ROW_TEXT = (153, 153, 153)
IN_BAR = (51, 204, 0)
OUT_BAR = (255, 153, 0)
DISABLED_HIGHLIGHT = (190, 202, 218)
PITCH = 17
FIRST_ROW = 110
ROW_HEIGHT = 16
IMAGE = "pulldown_53x16.png"


def heading_font():
    # Bold family and weight only; antialiasing comes from the page font.
    return ("font", "<font><family>M+ 1c bold</family><pointsize>10</pointsize>"
                    "<weight>75</weight><bold>true</bold></font>")


def page_palette():
    return palette({"WindowText": TITLE, "Light": PAGE, "Window": PAGE})


def row_label_palette():
    return palette({"WindowText": ROW_TEXT, "Light": BLACK, "Window": BLACK})


def pull_down_palette():
    return palette({
        "Button": FACE,
        "ButtonText": {"active": WHITE, "inactive": WHITE, "disabled": CELL},
        "Highlight": {"active": sf.HIGHLIGHT, "inactive": sf.HIGHLIGHT, "disabled": DISABLED_HIGHLIGHT},
        "HighlightedText": WHITE,
    })


def bar(name, rect, rgb):
    return W("QWidget", name, rect, [palette({"Window": rgb}), sf.FILLED])


def section_label(name, rect, caption):
    return W("QLabel", name, rect, [heading_font(), text(caption)])


def row_label(name, x, k, caption):
    return W("QLabel", name, (x, FIRST_ROW + PITCH * k, 103, ROW_HEIGHT),
             [row_label_palette(), font(8), sf.FILLED, number("indent", 5), text(caption)])


def counts(first, last):
    return [str(n) for n in range(first, last + 1)]


def format_pull_down(name, x, k, first, last):
    props = [pull_down_palette(), font(8), sf.FILLED]
    # Before the list, so that the list counts up from it.
    if first != 0:
        props.append(number("minimumValue", first))
    props += [number("textRightMargin", 10), pixmap("pixmaps", IMAGE), string_list("textList", counts(first, last))]
    return W("PullDownButtonController", name, (x, FIRST_ROW + PITCH * k, 53, ROW_HEIGHT), props)


def monitor_matrix_settings_tab():
    label_in, pull_in = 17, 121
    label_out, pull_out = 199, 303
    eight = range(1, 9)
    widgets = [bar("m_pMonitorMatrixInVerticalBar", (12, 59, 4, 322), IN_BAR),
               section_label("m_pMonitorMatrixInLabel", (25, 56, 141, 16), "Monitor Matrix In")]
    widgets += [row_label("m_pMonitorSource%dLabel" % n, label_in, n - 1, "Monitor Source %d" % n) for n in eight]
    widgets += [row_label("m_pCueSource%dLabel" % n, label_in, n + 7, "Cue Source %d" % n) for n in eight]
    widgets += [format_pull_down("m_pMonitorSource%dFormat" % n, pull_in, n - 1, 0, 32) for n in eight]
    widgets += [format_pull_down("m_pCueSource%dFormat" % n, pull_in, n + 7, 0, 2) for n in eight]

    widgets += [bar("m_pMonitorMatrixOutVerticalBar", (194, 59, 4, 339), OUT_BAR),
                section_label("m_pMonitorMatrixOutLabel", (207, 56, 151, 16), "Monitor Matrix Out"),
                row_label("m_pMainMonitorLabel", label_out, 0, "Main Monitor")]
    widgets += [row_label("m_pCue%dLabel" % n, label_out, n, "Cue %d" % n) for n in eight]
    widgets += [row_label("m_pSls%dLabel" % n, label_out, n + 8, "Studio Speaker %d" % n) for n in eight]
    widgets.append(format_pull_down("m_pMainMonitorFormat", pull_out, 0, 2, 32))
    widgets += [format_pull_down("m_pCue%dFormat" % n, pull_out, n, 0, 2) for n in eight]
    widgets += [format_pull_down("m_pSls%dFormat" % n, pull_out, n + 8, 0, 2) for n in eight]

    return W("QWidget", "MonitorMatrixSettingsTab", (0, 0, 1360, 663),
             [page_palette(), font(10, sf.REGULAR), sf.FILLED], widgets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    sf.write_form(directory, monitor_matrix_settings_tab(), 70)


if __name__ == "__main__":
    main()
