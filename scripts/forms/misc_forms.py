#!/usr/bin/env python3
"""Writes the Designer form of the MISC page of the scene settings into
Editor/Forms/: the page frame, the scene list, the audio column and the output
labels of the monitor and speaker matrices (365 widgets). Rows sit on fixed
pitches, so they are generated here with the helpers of settings_forms.py; the
.ui file is committed beside this script.

    python3 scripts/forms/misc_forms.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, boolean, pixmap, alignment, string_list  # noqa: E402

sf.CUSTOM["TextEditController"] = ("TextLabelController", "Controls/TextEditController.h", False)
sf.CUSTOM["KnobController"] = ("QWidget", "Controls/KnobController.h", False)

WHITE = sf.WHITE
BLACK = sf.BLACK
PAGE = sf.PAGE
TITLE = sf.TITLE
DARK = (51, 51, 51)
FACE = (55, 54, 54)
CAPTION = (153, 153, 153)
CELL = (204, 204, 204)
FIELD = (102, 102, 102)
GREY_TEXT = (120, 120, 120)
DIM_TEXT = sf.DISABLED_TEXT
GREEN = sf.HIGHLIGHT
BLUE = (0, 104, 183)
ORANGE = (255, 153, 0)
BOLD = "M+ 1c bold"
CENTRED = alignment("Qt::AlignCenter")
PITCH = 17
FIRST_ROW = 110
FORM_WIDGETS = 365


def enum(name, value):
    return (name, "<enum>%s</enum>" % value)


def split(normal, disabled):
    """A role with one colour in the Active and Inactive groups, another in the Disabled group."""
    return {"active": normal, "inactive": normal, "disabled": disabled}


def block(name, rect, rgb, children=None):
    return W("QWidget", name, rect, [sf.window(rgb), sf.FILLED], children)


def title_font():
    return font(10, BOLD, bold=True)


# ---- the page frame -----------------------------------------------------------

def column_header(name, rect, caption):
    return W("QLabel", name, rect, [palette({"WindowText": split(WHITE, GREY_TEXT)}), text(caption)])


def frame():
    return [
        column_header("m_pSceneManagementLabel", (42, 11, 121, 16), "Scene Management"),
        block("widget_6", (394, 9, 1, 21), BLACK),
        block("widget", (0, 7, 1378, 2), BLACK),
        column_header("m_pLabelLabel", (740, 12, 41, 16), "Label"),
        block("widget_3", (415, 7, 4, 663), BLACK),
        block("widget_2", (0, 30, 1378, 2), BLACK),
        block("widget_4", (694, 7, 4, 663), BLACK),
        column_header("m_pAudioLabel", (446, 12, 41, 16), "Audio"),
    ]


# ---- the scene list -------------------------------------------------------------

SCENES = 20
SCENE_PITCH = 23


def scene_row(n):
    name = W("TextEditController", "m_pSceneNameEdit_%d" % n, (46, 0, 220, 22),
             [palette({"WindowText": split(WHITE, GREY_TEXT), "Window": FIELD}), sf.FILLED,
              alignment("Qt::AlignLeft|Qt::AlignVCenter")])
    rate = W("QLabel", "m_pFsLabel_%d" % n, (267, 0, 54, 22),
             [palette({"WindowText": split(CAPTION, GREY_TEXT), "Text": split(WHITE, GREY_TEXT), "Window": BLACK}),
              sf.FILLED, text(""), CENTRED])
    index = W("QLabel", "m_pIndexLabel_%d" % n, (0, 0, 45, 22),
              [palette({"WindowText": split(TITLE, DIM_TEXT), "Window": CELL}), sf.FILLED, text(str(n)), CENTRED])
    return W("QWidget", "m_pSceneWidget_%d" % n, (45, FIRST_ROW + SCENE_PITCH * (n - 1), 321, 22),
             [boolean("mouseTracking"), enum("focusPolicy", "Qt::ClickFocus")], [name, rate, index])


def scene_header(name, rect, caption):
    return W("QLabel", name, rect, [palette({"WindowText": split(TITLE, DIM_TEXT)}), text(caption), CENTRED])


def scene_list():
    store = W("ColorPushButtonController", "m_pStore", (316, 9, 78, 21), [
        palette({"Button": FACE, "ButtonText": split(CAPTION, GREY_TEXT), "Highlight": split(ORANGE, (51, 153, 255)),
                 "HighlightedText": (233, 242, 239)}),
        sf.FILLED, text("Store")])
    widgets = [store, block("widget_5", (315, 9, 1, 21), BLACK)]
    widgets += [scene_row(n) for n in range(1, SCENES + 1)]
    widgets += [
        scene_header("m_Sm_No_Label", (45, 93, 45, 16), "No."),
        scene_header("m_Sm_Name_Label", (91, 93, 220, 16), "Name"),
        scene_header("m_Sm_Fs_Label", (312, 76, 54, 31), "Sample\nRate"),
    ]
    # Around row 1, the row selected when the page starts.
    widgets += [block("m_pWhiteTopBar", (43, 108, 325, 2), WHITE),
                block("m_pWhiteBottomBar", (43, 132, 325, 2), WHITE),
                block("m_pWhiteLeftBar", (43, 108, 2, 26), WHITE),
                block("m_pWhiteRightBar", (366, 108, 2, 26), WHITE)]
    return widgets


# ---- the audio column -------------------------------------------------------------

RATES = ["44.1 kHz", "48 kHz", "88.2 kHz", "96 kHz", "176.4 kHz", "192 kHz"]


def grey_label():
    return palette({"WindowText": split(BLACK, GREY_TEXT), "Window": PAGE})


def section_title():
    return palette({"WindowText": split(TITLE, DIM_TEXT)})


def number_cell():
    return palette({"WindowText": split(TITLE, DIM_TEXT), "Window": CELL})


def switch():
    return palette({"Button": FACE, "ButtonText": split(CAPTION, DIM_TEXT), "Base": split(BLACK, (223, 220, 214)),
                    "Highlight": split(GREEN, (190, 202, 218)), "HighlightedText": WHITE})


def uid(name):
    return text("SMD_ITEM_UID_" + name, "addressName")


def instance(k):
    """addressX where it is not the controls' default 0."""
    return [number("addressX", k)] if k > 0 else []


def sample_rate_strip():
    select = W("PullDownButtonController", "m_pSampleRateSelect", (141, 1, 123, 21), [
        palette({"Button": FACE, "ButtonText": split(CAPTION, DIM_TEXT), "Highlight": split(GREEN, (51, 153, 255)),
                 "HighlightedText": WHITE}),
        sf.FILLED, font(9), number("textRightMargin", 10), pixmap("pixmaps", "pulldown_large.png"),
        string_list("textList", RATES)])
    return block("widget_7", (419, 110, 275, 23), BLACK, [
        W("QLabel", "m_pSampleRateLabel", (0, 1, 140, 21), [grey_label(), sf.FILLED, font(9), text("Sample Rate"),
                                                           CENTRED]),
        block("widget_8", (265, 1, 10, 21), PAGE),
        select,
    ])


def knob_label(name, rect, caption):
    return W("QLabel", name, rect, [grey_label(), font(9), text(caption), CENTRED])


def knob(name, rect, item, pan=False):
    props = [palette({"Base": split(BLACK, (223, 220, 214)), "Highlight": split(BLUE, (190, 202, 218))}), font(8)]
    if pan:
        props.append(enum("appearanceType", "KnobController::Pan"))
    return W("KnobController", name, rect, props + [text("dB", "suffix"), uid(item)])


def knobs():
    return [
        knob_label("m_pMonoToStereoAssignAttenuationUpperLabel", (428, 152, 120, 21), "Mono to Stereo"),
        knob_label("m_pMonoToStereoAssignAttenuationLowerLabel", (428, 166, 120, 21), "Assign Attenuation"),
        knob("m_pMonoToStereoAssignAttenuationKnob", (464, 184, 48, 48), "MonProcMainMonMonoAssignDim"),
        knob_label("m_pStereoToMonoAssignAttenuationUpperLabel", (557, 152, 120, 21), "Stereo to Mono"),
        knob_label("m_pStereoToMonoAssignAttenuationLowerLabel", (557, 166, 120, 21), "Assign Attenuation"),
        knob("m_pStereoToMonoAssignAttenuationKnob", (593, 184, 48, 48), "MonProcMainMonStereoAssignDim"),
        knob_label("m_pTalkbackDimLevelLabel", (428, 245, 120, 21), "Talkback Dim Level"),
        knob("m_pTalkbackMixDimLevelKnob", (464, 263, 48, 48), "ComProcTbMixDim"),
        knob_label("m_pLFETrimLevelLabel", (557, 245, 120, 21), "LFE Trim Level"),
        knob("m_pLFETrimLevelKnob", (593, 263, 48, 48), "SpProcLfeTrim", pan=True),
    ]


def number_cells(prefix, x, count):
    return [W("QLabel", "%s%dNumber" % (prefix, n), (x, 382 + PITCH * (n - 1), 19, 16),
              [number_cell(), sf.FILLED, font(8), text(str(n)), CENTRED]) for n in range(1, count + 1)]


def aes_src():
    widgets = [
        block("m_pAESEBUSRCVerticalBar", (439, 332, 4, 321), DARK),
        W("QLabel", "m_pAESEBUSRCLabel", (452, 329, 111, 16), [section_title(), title_font(), text("AES / EBU SRC")]),
        W("QLabel", "m_pAESEBUSRCSRCLabel", (464, 365, 81, 16), [section_title(), text("SRC"), CENTRED]),
    ]
    widgets += number_cells("m_pAESEBUSRC", 444, 16)
    for k in range(8):
        widgets.append(W("ColorPushButtonController", "m_pAESEBUSRC%dAnd%dOnButton" % (2 * k + 1, 2 * k + 2),
                         (464, 382 + 34 * k, 81, 33),
                         [switch(), sf.FILLED, font(8), boolean("checkable"), text("ON"), number("frameThick", 1)]
                         + instance(k) + [uid("DevInputAesSrcOn")]))
    return widgets


def analog_level():
    widgets = [
        block("m_pAnalogInputLevelVerticalBar", (565, 332, 4, 185), DARK),
        W("QLabel", "m_pAnalogInputLevelUpperLabel", (578, 329, 101, 16),
          [section_title(), title_font(), text("Analog Input")]),
        W("QLabel", "m_pAnalogInputLevelLowerLabel", (578, 343, 101, 16), [section_title(), title_font(), text("Level")]),
    ]
    widgets += number_cells("m_pAnalogInputLevel", 570, 8)
    for k in range(4):
        pair = "m_pAnalogInputLevel%dAnd%d" % (2 * k + 1, 2 * k + 2)
        # "+4dBu" first: the group's child 0 stands for value 0.
        buttons = [
            W("ColorPushButtonController", pair + "Plus4dBuButton", (1, 1, 41, 31),
              [switch(), sf.FILLED, font(8), boolean("checkable"), boolean("checked"), boolean("autoExclusive"),
               text("+4dBu")]),
            W("ColorPushButtonController", pair + "Minus10dBVButton", (43, 1, 41, 31),
              [switch(), sf.FILLED, font(8), boolean("checkable"), boolean("autoExclusive"), text("-10dBV")]),
        ]
        widgets.append(W("ButtonGroupController", pair + "Group", (590, 382 + 34 * k, 85, 33),
                         [palette({"Base": split(WHITE, BLACK), "Window": BLACK}), sf.FILLED]
                         + instance(k) + [uid("DevInputAnalogLevel")], buttons))
    return widgets


def audio():
    return [sample_rate_strip()] + knobs() + aes_src() + analog_level()


# ---- the output labels of the two matrices -----------------------------------------

def row_cells(prefix, n, kind, label_uid, left, top):
    """Number, derived cell and label editor of output n, the number cell at (left, top)."""
    number_label = W("QLabel", "%s%dNumber" % (prefix, n), (left, top, 19, 16),
                     [number_cell(), sf.FILLED, font(8), text(str(n)), CENTRED])
    derived = W("QLabel", "%s%d%s" % (prefix, n, kind), (left + 20, top, 97, 16),
                [palette({"WindowText": CAPTION, "Window": BLACK}), sf.FILLED, font(8), number("indent", 5)])
    editor = W("TextEditController", "%s%dLabel" % (prefix, n), (left + 118, top, 153, 16),
               [palette({"WindowText": split(WHITE, DIM_TEXT), "Base": split(WHITE, FIELD), "Window": FIELD}),
                sf.FILLED, font(8)] + instance(n - 1) + [uid(label_uid)])
    return number_label, derived, editor


def output_rows(prefix, kind, label_uid, numbers, left, top_of):
    cells = [row_cells(prefix, n, kind, label_uid, left, top_of(n)) for n in numbers]
    # Numbers, then derived cells, then editors.
    return [c[0] for c in cells] + [c[1] for c in cells] + [c[2] for c in cells]


def output_labels(prefix, bar_x, caption, title_width, kind, kind_caption, label_uid):
    ink = palette({"WindowText": split(TITLE, DIM_TEXT)})
    widgets = [
        block(prefix + "VerticalBar", (bar_x, 59, 4, 322), ORANGE),
        W("QLabel", prefix + "Label", (bar_x + 13, 56, title_width, 16), [ink, title_font(), text(caption)]),
        W("QLabel", prefix + kind + "Label", (bar_x + 25, 93, 97, 16), [ink, CENTRED, text(kind_caption)]),
        W("QLabel", prefix + "LabelLabel", (bar_x + 123, 93, 153, 16), [ink, CENTRED, text("Label")]),
    ]
    widgets += output_rows(prefix, kind, label_uid, range(1, 17), bar_x + 5, lambda n: FIRST_ROW + PITCH * (n - 1))
    # Outputs 17 to 32 in a container of their own, hidden while the matrices have 16 channels.
    lower = [block(prefix + "17To32VerticalBar", (0, 0, 4, 272), ORANGE)]
    lower += output_rows(prefix, kind, label_uid, range(17, 33), 5, lambda n: 1 + PITCH * (n - 17))
    widgets.append(W("QWidget", prefix + "17To32", (bar_x, 381, 276, 272), [], lower))
    return widgets


def misc_settings_tab():
    widgets = frame() + scene_list() + audio()
    widgets += output_labels("m_pMonitorMatrixOut", 745, "Monitor Matrix Out", 151, "Type", "Type", "MonMtrxOutLabel")
    widgets += output_labels("m_pSpeakerMatrixOut", 1040, "Speaker Matrix Out", 151, "SpeakerSet", "Speaker Set",
                             "SpProcMtrxOutLabel")
    return W("QWidget", "MISCSettingsTab", (0, 0, 1360, 663),
             [sf.window(PAGE), font(10, sf.REGULAR), sf.FILLED, boolean("mouseTracking"),
              enum("focusPolicy", "Qt::ClickFocus")], widgets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    sf.write_form(directory, misc_settings_tab(), FORM_WIDGETS)


if __name__ == "__main__":
    main()
