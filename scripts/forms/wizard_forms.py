#!/usr/bin/env python3
"""Writes the Designer forms of the setup wizard's first pages (introduction,
sample rate and speaker format, LFE channel) into Editor/Forms/, with the
helpers of settings_forms.py; the .ui files are committed beside this script.

    python3 scripts/forms/wizard_forms.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, text, number, boolean, pixmap, string_list, alignment  # noqa: E402

REGULAR = "M+ 1c regular"
BOLD = "M+ 1c bold"
WHITE = sf.WHITE
BLACK = sf.BLACK
HIGHLIGHT = sf.HIGHLIGHT
PULLDOWN_IMAGE = "pulldown_wizard.png"


def font(family, points=None, bold=False):
    """A font that sets only what is given; the rest comes from the parent."""
    parts = ["<family>%s</family>" % family]
    if points is not None:
        parts.append("<pointsize>%d</pointsize>" % points)
    if bold:
        parts.append("<weight>75</weight><bold>true</bold>")
    return ("font", "<font>%s</font>" % "".join(parts))


PAGE_FONT = font(REGULAR, 9)
TITLE_FONT = font(BOLD, 12, bold=True)
HEADING_FONT = font(BOLD, bold=True)
TEXT_FONT = font(REGULAR)
ENABLED = boolean("enabled")
WRAP = boolean("wordWrap")
# A text the form breaks into lines by hand may still be a little too wide for
# its label where the face renders wider than here: such a label wraps it at a
# word rather than cutting it off, and has room below for the extra line. Its
# text starts at the top, where its centred first line used to be.
TOP_LEFT = alignment("Qt::AlignLeft|Qt::AlignTop")


def page(name, widgets, subtitle=False):
    props = [PAGE_FONT, text("WizardPage", "windowTitle")]
    if subtitle:
        props.append(("subTitle", "<string/>"))
    return W("QWizardPage", name, (0, 0, 500, 500), props, widgets)


def label(name, rect, caption, style=None, extra=None):
    props = ([style] if style else []) + [text(caption)] + (extra or [])
    return W("QLabel", name, rect, props)


def pull_down(name, rect, entries, value_property, value):
    props = [palette({"Button": WHITE, "ButtonText": BLACK, "Base": BLACK, "Highlight": HIGHLIGHT,
                      "HighlightedText": WHITE}),
             sf.FILLED,
             string_list("textList", entries),
             number(value_property, value),
             pixmap("pixmaps", PULLDOWN_IMAGE),
             number("frameThick", 1)]
    return W("PullDownButtonController", name, rect, props)


def radio(name, rect, caption, extra=None):
    return W("QRadioButton", name, rect, (extra or []) + [text(caption)])


def group(name, rect, buttons, extra=None):
    return W("ButtonGroupController", name, rect, extra or [], buttons)


# ---- the pages --------------------------------------------------------------

def intro_page():
    return page("IntroPage", [
        label("m_Title", (27, 17, 220, 20), "RDQ4 Setup Wizard", TITLE_FONT),
        label("label_3", (27, 59, 460, 80),
              "This Setup Wizard is designed to help you setup your \n"
              "RDQ4 for the following speaker configurations :\n"
              "Stereo / 5.1 /  7.1 / 7.1.2 / 7.1.4 / 9.1.2.", PAGE_FONT, [WRAP, TOP_LEFT]),
    ])


def sample_rate_page():
    # The order texts are placeholders: the page sets them for the format.
    orders = group("m_OrderGroupController", (12, 312, 481, 71), [
        radio("m_OrderButton_1", (17, -3, 410, 21), "L/R/C/LFE/Lss/Rss/Lrs/Rrs/Lts1/Lts2/Rts1/Rts2", [ENABLED]),
        radio("m_OrderButton_2", (17, 24, 410, 21), "L/R/C/LFE/Lss1/Lss2/Rss1/Rss2/Lrs/Rrs/Lts/Rts"),
        radio("m_OrderButton_3", (17, 51, 410, 21), "RadioButton"),
    ], [ENABLED])
    return page("SampleRatePage", [
        orders,
        label("m_Title", (27, 17, 391, 21), "Sample Rate / Speaker Format Settings", TITLE_FONT),
        label("label_3", (27, 73, 220, 16), "Select the sample rate.", TEXT_FONT),
        pull_down("m_FsPullDown", (27, 127, 128, 16),
                  ["44.1kHz", "48kHz", "88.2kHz", "96kHz", "176.4kHz", "192kHz"], "defaultValue", 1),
        pull_down("m_FormatPullDown", (27, 227, 128, 16),
                  ["Stereo", "5.1", "7.1", "7.1.2", "7.1.4", "9.1.2"], "value", 1),
        label("label_4", (27, 177, 280, 16), "Select the speaker format", TEXT_FONT),
        label("label_5", (27, 108, 80, 20), "Sample Rate", HEADING_FONT),
        label("label_6", (27, 210, 110, 16), "Speaker Format", HEADING_FONT),
        label("label_7", (27, 293, 160, 12), "Surround Channel Order", HEADING_FONT),
        label("m_OrderLabel", (50, 313, 430, 12), "TextLabel", None, [ENABLED]),
    ], subtitle=True)


def lfe_channel_page():
    def on_off(name, y, first, second):
        return group(name, (27, y, 241, 21), [
            radio(first[0], (0, 0, 86, 21), first[1]),
            radio(second[0], (120, 0, 86, 21), second[1]),
        ])
    return page("LfeChannelPage", [
        label("m_Title", (27, 17, 381, 20), "LFE Channel / Bass Management Settings", TITLE_FONT),
        on_off("m_FilterGroupController", 90, ("m_Unused", "Off"), ("m_Used", "On")),
        on_off("m_TrimGroupController", 189, ("m_0dB", "0dB"), ("m_10dB", "+10dB")),
        on_off("m_BaseManageGroupController", 289, ("m_Disapply", "Off"), ("m_Apply", "On")),
        label("label_5", (27, 73, 70, 12), "LFE Filter", HEADING_FONT),
        label("label_6", (27, 170, 70, 12), "LFE Trim", HEADING_FONT),
        label("m_BassManageTitle", (27, 267, 120, 20), "Bass Management", HEADING_FONT),
        label("label_3", (50, 111, 391, 56),
              "Select if low-pass filter is desired for the LFE channel. \n"
              " If activated, the low-pass filter is applied at 120 Hz.", PAGE_FONT, [WRAP, TOP_LEFT]),
        label("label_4", (50, 211, 391, 55),
              "Select the trim level for the LFE channel. \n"
              "Select 0dB if the level is adjusted with power amplifier.", PAGE_FONT, [WRAP, TOP_LEFT]),
    ])


def main():
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "..", "Editor", "Forms")
    sf.write_form(directory, intro_page(), 2)
    sf.write_form(directory, sample_rate_page(), 13)
    sf.write_form(directory, lfe_channel_page(), 15)


if __name__ == "__main__":
    main()
