#!/usr/bin/env python3
"""Writes the Designer form of the speaker EQ popup from the tables below:

    python3 scripts/forms/speaker_eq_popup_form.py Editor/Forms

The form is committed; run this again after changing a table.

The graph area is a grid drawn by leaving one-pixel gaps: the popup's black
background shows between the major panels (20 Hz, 100 Hz, 1 kHz, 10 kHz and
every 10 dB), the major panels' dark grey between the minor cells (the
remaining decades' 2 and 5 steps and every other 5 dB). So the panels and
cells are computed from the grid lines here, never typed in by hand.
"""
import sys
from pathlib import Path
from xml.sax.saxutils import escape

from channel_forms import alignment, boolean, font, hexcolor, number, palette, rect, text, widget

FORM = "SpeakerManagementEqualizerPopup"
SIZE = (820, 524)
CENTRED = "Qt::AlignHCenter|Qt::AlignVCenter"
SCALE_BACK = "#878888"
MAJOR = "#1e1e1e"
MINOR = "#262626"

# Grid lines in popup pixels. Frequencies 20, 50, 100, 200, 500, 1k, 2k, 5k,
# 10k, 20k Hz; gains +20 to -20 dB in 5 dB steps.
FREQUENCY_LINES = [21, 127, 205, 285, 389, 467, 547, 651, 729, 809]
GAIN_LINES = [44, 74, 104, 134, 164, 194, 224, 254, 284]
# The lines the popup's own black shows through: the others are minor.
MAJOR_FREQUENCY_LINES = {21, 205, 467, 729}
MAJOR_GAIN_LINES = {44, 104, 164, 224, 284}
# The last column group runs on under m_pGraphRight to this width.
LAST_GROUP_WIDTH = 261

FREQUENCY_TEXTS = ["20", "50", "100", "200", "500", "1k", "2k", "5k", "10k", "20k"]
GAIN_TEXTS = ["+20", "+15", "+10", "+5", "0", "-5", "-10", "-15", "-20"]


# Scale label widths: two-character texts fit 16 pixels, the others need 21.
def frequency_label_width(k):
    return 16 if k < 2 else 21


def c(hex_text):
    return hexcolor(hex_text)


def pal(roles):
    return palette({k: c(v) for k, v in roles.items()})


def filled(name, geometry, fill, props=(), children=()):
    return widget("QWidget", name, [rect(*geometry), pal({"Window": fill}), boolean("autoFillBackground", True)]
                  + list(props), children)


def points(size):
    """A font of the inherited family at another size."""
    return f'<property name="font"><font><pointsize>{size}</pointsize></font></property>'


def pixmaps(image):
    return (f'<property name="pixmaps"><pixmap resource="../Images/EditorImages.qrc">:/Editor/Images/{image}'
            '</pixmap></property>')


def stringlist(name, values):
    body = "".join(f"<string>{escape(v)}</string>" for v in values)
    return f'<property name="{name}"><stringlist>{body}</stringlist></property>'


def enum(name, value):
    return f'<property name="{name}"><enum>{value}</enum></property>'


def label(name, geometry, caption, colour):
    return widget("QLabel", name, [rect(*geometry), pal({"WindowText": colour}), text(caption),
                                   alignment(CENTRED)])


# ---------------------------------------------------------------------------
# The grid

def spans(lines):
    """The runs of pixels between consecutive lines: (start, width)."""
    return [(a + 1, b - a - 1) for a, b in zip(lines, lines[1:])]


def major_spans(lines, majors, last_width=None):
    """Runs between consecutive major lines; the last may run on."""
    chosen = [x for x in lines if x in majors]
    out = spans(chosen)
    if last_width is not None:
        out.append((chosen[-1] + 1, last_width))
    return out


def column_groups():
    # (first column, last column) of each major group, 1-based.
    columns = spans(FREQUENCY_LINES)
    groups = []
    first = 1
    for index, (x, _) in enumerate(columns, start=1):
        if x + columns[index - 1][1] in MAJOR_FREQUENCY_LINES or index == len(columns):
            groups.append((first, index))
            first = index + 1
    return groups


def row_groups():
    rows = spans(GAIN_LINES)
    groups = []
    first = 1
    for index, (y, h) in enumerate(rows, start=1):
        if y + h in MAJOR_GAIN_LINES:
            groups.append((first, index))
            first = index + 1
    return groups


def grid():
    columns = spans(FREQUENCY_LINES)
    rows = spans(GAIN_LINES)
    col_groups = column_groups()
    row_groups_ = row_groups()
    assert len(columns) == 9 and len(rows) == 8
    assert col_groups == [(1, 2), (3, 5), (6, 8), (9, 9)], col_groups
    assert row_groups_ == [(1, 2), (3, 4), (5, 6), (7, 8)], row_groups_
    group_x = major_spans(FREQUENCY_LINES, MAJOR_FREQUENCY_LINES, LAST_GROUP_WIDTH)
    group_y = major_spans(GAIN_LINES, MAJOR_GAIN_LINES)
    majors = []
    # Column groups outer, row pairs inner: the order the popup's form holds them.
    for (c0, c1), (gx, gw) in zip(col_groups, group_x):
        for (r0, r1), (gy, gh) in zip(row_groups_, group_y):
            majors.append(filled(f"m_pGraphPanel{r0}{c0}{r1}{c1}", (gx, gy, gw, gh), MAJOR))
    minors = []
    for r, (y, h) in enumerate(rows, start=1):
        for col, (x, w) in enumerate(columns, start=1):
            minors.append(filled(f"m_pGraphPanel{r}{col}", (x, y, w, h), MINOR))
    return majors, minors


# ---------------------------------------------------------------------------
# Scales

def horizontal_scale():
    labels = []
    for k, (line, caption) in enumerate(zip(FREQUENCY_LINES, FREQUENCY_TEXTS)):
        w = frequency_label_width(k)
        # Centred on the line; "20k" keeps a pixel clear of the popup's edge.
        x = min(line - w // 2, SIZE[0] - w - 1)
        labels.append(label(f"m_pGraphHorizontalScaleLabel{k + 1}", (x, 3, w, 16), caption, "#333333"))
    return filled("m_pGraphHorizontalScaleBackGround", (0, 285, 820, 20), SCALE_BACK, [points(6)], labels)


def vertical_scale():
    labels = [label(f"m_pGraphVerticalScaleLabel{k + 1}", (0, 1 + 30 * k, 20, 16), caption, "#333333")
              for k, caption in enumerate(GAIN_TEXTS)]
    return filled("m_pGraphVerticalScaleBackGround", (0, 35, 21, 255), SCALE_BACK, [points(6)], labels)


# ---------------------------------------------------------------------------
# Title bar and parameter area

def title_bar():
    close = widget("PushButtonController", "m_pCloseButton", [rect(9, 4, 26, 26), pixmaps("close_btn.png")])
    select = widget("PullDownButtonController", "m_pSpeakerMatrixOutputSelect", [
        rect(64, 6, 172, 28),
        pal({"Button": "#2e2e2e", "ButtonText": "#ebebeb", "Highlight": "#019875", "HighlightedText": "#ffffff"}),
        points(9), boolean("autoFillBackground", True),
        alignment("Qt::AlignLeft|Qt::AlignVCenter", "textAlignment"),
        number("textLeftMargin", 8), number("textRightMargin", 17), pixmaps("pulldown_172x28.png")])
    return filled("m_pTitleBar", (0, 0, 820, 34), "#999999", children=[close, select])


KNOB_PALETTE = {"WindowText": "#999999", "Base": "#000000", "Highlight": "#009ee6"}


def knob(name, y, item, band, suffix=None, pan=False):
    props = [rect(0, y, 54, 52), pal(KNOB_PALETTE), points(8)]
    if pan:
        props.append(enum("appearanceType", "KnobController::Pan"))
    props.append(text(item, "addressName"))
    if band > 1:
        props.append(number("addressY", band - 1))
    if suffix:
        props.append(text(suffix, "suffix"))
    return widget("KnobController", name, props)


def band(n):
    children = [
        label(f"m_pBand{n}Label", (19, 7, 16, 22), str(n), "#999999"),
        knob(f"m_pBand{n}FrequencyKnob", 29, "SMD_ITEM_UID_SpProcMtrxOutEqFreq", n, "Hz"),
        knob(f"m_pBand{n}GainKnob", 79, "SMD_ITEM_UID_SpProcMtrxOutEqGain", n, "dB", pan=True),
        # Names no item: the popup binds the Q by the band's type.
        knob(f"m_pBand{n}QualityKnob", 129, "SMD_ITEM_UID_SpProcMtrxOutEqQ", n),
    ]
    return filled(f"m_pBand{n}BackGround", (261 + 55 * (n - 1), 306, 54, 178), MINOR, children=children)


def band_type(n):
    second = "Shelf" if n in (1, 6) else "Notch"
    props = [rect(261 + 55 * (n - 1), 485, 54, 21),
             pal({"Button": "#373636", "ButtonText": "#999999", "Highlight": "#019875",
                  "HighlightedText": "#ffffff"}),
             boolean("autoFillBackground", True), number("textRightMargin", 10), pixmaps("pulldown_small.png"),
             text("SMD_ITEM_UID_SpProcMtrxOutEqType", "addressName")]
    if n > 1:
        props.append(number("addressY", n - 1))
    props.append(stringlist("textList", ["Peak", second]))
    return widget("PullDownButtonController", f"m_pBand{n}Type", props)


def parameter_labels():
    labels = [label("m_pFrequencyLabel", (0, 48, 31, 16), "F", "#999999"),
              label("m_pGainLabel", (1, 99, 31, 16), "G", "#999999"),
              label("m_pQualityLabel", (1, 147, 31, 16), "Q", "#999999"),
              label("m_pTypeLabel", (0, 181, 31, 16), "Type", "#999999")]
    return filled("m_pParameterLabelBackGround", (229, 306, 31, 200), MINOR, children=labels)


CUSTOM = [
    ("PushButtonController", "QPushButton", "Controls/PushButtonController.h"),
    ("ColorPushButtonController", "PushButtonController", "Controls/ColorPushButtonController.h"),
    ("PullDownButtonController", "ColorPushButtonController", "Controls/PullDownButtonController.h"),
    ("KnobController", "QWidget", "Controls/KnobController.h"),
]


def popup_form():
    majors, minors = grid()
    children = [title_bar(), horizontal_scale(), vertical_scale(),
                filled("m_pGraphTop", (22, 35, 788, 9), SCALE_BACK)]
    children += majors + minors
    children.append(filled("m_pGraphRight", (810, 35, 10, 249), SCALE_BACK))
    children.append(filled("m_pParameterLeft", (0, 306, 228, 218), SCALE_BACK))
    children.append(parameter_labels())
    children += [band(n) for n in range(1, 7)]
    children += [band_type(n) for n in range(1, 7)]
    children.append(filled("m_pParameterBottom", (228, 507, 363, 17), SCALE_BACK))
    children.append(filled("m_pParameterRight", (591, 306, 229, 218), SCALE_BACK))
    props = [rect(0, 0, *SIZE), pal({"Window": "#000000"}), boolean("autoFillBackground", True), font(8),
             enum("focusPolicy", "Qt::WheelFocus")]
    custom_xml = "".join(
        f"<customwidget><class>{cls}</class><extends>{base}</extends><header>{header}</header></customwidget>\n"
        for cls, base, header in CUSTOM)
    connection = ("<connection><sender>m_pCloseButton</sender><signal>clicked()</signal>"
                  f"<receiver>{FORM}</receiver><slot>close()</slot></connection>\n")
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">\n'
            f"<class>{FORM}</class>\n"
            + widget("QDialog", FORM, props, children)
            + f"<customwidgets>\n{custom_xml}</customwidgets>\n"
            '<resources><include location="../Images/EditorImages.qrc"/></resources>\n'
            f"<connections>\n{connection}</connections>\n</ui>\n")


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "Editor/Forms")
    xml = popup_form()
    assert xml.count("<widget ") == 159, xml.count("<widget ")  # the popup and its 158 widgets
    (out / f"{FORM}.ui").write_text(xml, encoding="utf-8")


if __name__ == "__main__":
    main()
