#!/usr/bin/env python3
"""Writes the Designer form of the selected-channel tab from the tables below:

    python3 scripts/forms/selected_channel_form.py Editor/Forms

The form is committed; run this again after changing a table. Controls bound
to a parameter carry their item name untranslated-looking but translatable, as
Designer writes them, so uic sets it in retranslateUi after the caption.
"""
import sys
from pathlib import Path
from xml.sax.saxutils import escape

from channel_forms import (alignment, boolean, font, form, hexcolor, number, palette, pixmap, rect, text,
                           widget)

MEDIUM_FAMILY = "M+ 1c medium"
CENTRED = "Qt::AlignHCenter|Qt::AlignVCenter"
PANEL = "#262626"


def c(hex_text):
    return hexcolor(hex_text)


def pal(roles, disabled=None):
    return palette({k: c(v) for k, v in roles.items()}, {k: c(v) for k, v in (disabled or {}).items()})


def filled_panel(name, geometry, fill=PANEL, children=()):
    return widget("QWidget", name, [rect(*geometry), pal({"Window": fill}), boolean("autoFillBackground", True)],
                  children)


def address(name, y=None):
    props = [text(name, "addressName")]
    if y is not None:
        props.append(number("addressY", y))
    return props


def pixmaps(image):
    return (f'<property name="pixmaps"><pixmap resource="../Images/EditorImages.qrc">:/Editor/Images/{image}'
            '</pixmap></property>')


def stringlist(name, values):
    body = "".join(f"<string>{escape(v)}</string>" for v in values)
    return f'<property name="{name}"><stringlist>{body}</stringlist></property>'


def enum(name, value):
    return f'<property name="{name}"><enum>{value}</enum></property>'


# ---------------------------------------------------------------------------
# Palettes

def button_palette(highlight="#019875", strong_disabled=False):
    disabled = ({"Highlight": "#becada", "ButtonText": "#6f6e6b"} if strong_disabled
                else {"Highlight": "#3399ff", "ButtonText": "#787878"})
    return pal({"Button": "#373636", "ButtonText": "#999999", "Highlight": highlight, "HighlightedText": "#ffffff"},
               disabled)


MUTE_PALETTE = pal({"Button": "#e5b906", "ButtonText": "#ffffff", "Highlight": "#373636",
                    "HighlightedText": "#999999"}, {"Highlight": "#becada", "ButtonText": "#6f6e6b"})


def knob_palette(highlight):
    return pal({"WindowText": "#999999", "Window": PANEL, "Base": "#000000", "Highlight": highlight},
               {"WindowText": "#6f6e6b", "Highlight": "#becada", "Base": PANEL})


LABEL_PALETTE = pal({"WindowText": "#999999", "Window": PANEL}, {"WindowText": "#787878"})
SCALE_PALETTE = pal({"WindowText": "#636363"})

GREEN, BLUE, ORANGE, PINK = "#019875", "#009ee6", "#ff9900", "#e26a6b"


# ---------------------------------------------------------------------------
# Widgets

def button(name, geometry, caption, item=None, checkable=True, points=None, palette_xml=None, extra=()):
    props = [rect(*geometry), palette_xml or button_palette(), boolean("autoFillBackground", True)]
    if points:
        props.append(font(points))
    if caption is not None:
        props.append(text(caption))
    if checkable:
        props.append(boolean("checkable", True))
    props.extend(extra)
    if item:
        props.extend(address(item))
    return widget("ColorPushButtonController", name, props)


def knob(name, geometry, item, highlight, suffix=None, y=None, pan=False):
    props = [rect(*geometry), knob_palette(highlight), boolean("autoFillBackground", True), font(8)]
    if pan:
        props.append(enum("appearanceType", "KnobController::Pan"))
    props.extend(address(item, y))
    if suffix:
        props.append(text(suffix, "suffix"))
    return widget("KnobController", name, props)


def label(name, geometry, caption, filled=True, points=None, colour=None, align=None):
    props = [rect(*geometry)]
    if colour:
        props.append(pal({"WindowText": colour, "Window": PANEL}, {"WindowText": "#787878"}))
    else:
        props.append(LABEL_PALETTE)
    if filled:
        props.append(boolean("autoFillBackground", True))
    if points:
        props.append(font(points))
    props.append(text(caption))
    if align:
        props.append(alignment(align))
    return widget("QLabel", name, props)


def scale_label(name, geometry, caption, align=CENTRED):
    return widget("QLabel", name, [rect(*geometry), SCALE_PALETTE, font(6), text(caption), alignment(align)])


def pulldown(name, geometry, item, values, image, y=None):
    props = [rect(*geometry), button_palette(), boolean("autoFillBackground", True), number("textRightMargin", 10),
             pixmaps(image)]
    props.extend(address(item, y))
    props.append(stringlist("textList", values))
    return widget("PullDownButtonController", name, props)


# ---------------------------------------------------------------------------
# Tables

EQ_COLUMNS = [(21, 45), (67, 63), (131, 65), (197, 20)]
EQ_ROWS = [(192, 29), (222, 29), (252, 29), (282, 29)]
EQ_FREQ_SCALE = [("20", 12), ("100", 55), ("1k", 119), ("10k", 185), ("20k", 206)]
EQ_GAIN_SCALE = [("+20", 1), ("+10", 31), ("0", 61), ("-10", 91), ("-20", 121)]
COMP_COLUMNS = [(21, 15), (37, 25), (63, 25), (89, 25), (115, 25)]
COMP_ROWS = [(398, 25), (424, 25), (450, 25), (476, 25), (502, 15)]
# The compressor graph spans -60 to +18 dB over 119 pixels from x 21 (input)
# and from y 13 of its scale (output); the scale texts centre on those levels,
# but the last input text ends at x 141, where the meter panel covers the scale.
COMP_IN_SCALE = [("-60", 11), ("-40", 41), ("-20", 72), ("0", 102), ("+18", 117)]
COMP_OUT_SCALE = [("+18", 7), ("0", 34), ("-20", 65), ("-40", 95), ("-60", 118)]
GR_SCALE = [("m_pCompGRMeterScaleLabel1", "0", 3), ("m_pCompGRMeterScaleLabel2", "6", 26),
            ("m_pCompGRMeterScaleLabel3", "12", 49), ("m_pCompGRMeterScaleLabel4", "18", 72),
            ("m_pCompGRMeterScaleLabel4_2", "30", 95)]
OUT_SCALE = [("Over", 3), ("-6", 22), ("-12", 36), ("-18", 50), ("-30", 75), ("-60", 104)]
MODULES = [("m_pFilterLable", "FILTER", "#55ff7f", 47, 21), ("m_pEqLable", "EQ", "#3399ff", 68, 21),
           ("m_pInsertLable", "INSERT", "#c463f5", 89, 21), ("m_pCompLable", "COMP", "#ff9900", 110, 21),
           ("m_pFaderLable", "FADER", "#ffffff", 131, 22)]
CURVE_STRIPS = [("m_pEQCurveTypePreciseColor", "#b3b8bb"), ("m_pEQCurveTypeAgressiveColor", "#80273f"),
                ("m_pEQCurveTypeSmoothColor", "#343d55"), ("m_pEQCurveTypeLegacyColor", "#515356")]
COUGH = [("m_pCoughOffIcon", "icon_Cough_off.png", "m_pCoughOffLabel", "OFF", "#f53202"),
         ("m_pCoughOnIcon", "icon_Cough_on.png", "m_pCoughOnLabel", "ON", "#33ff00"),
         ("m_pCoughDisableIcon", "icon_Cough_dis.png", "m_pCoughDisableLabel", "---", "#ff9900")]
COMP_KNOBS = [  # knob, item, suffix, knob x, y, caption name, caption, caption geometry
    ("m_pThesholdKnob", "SMD_ITEM_UID_ChProcInCompThreshold", "dB", 24, 20, "m_pThresholdLabel", "Threshold",
     (20, 71, 61, 21)),
    ("m_pRatioKnob", "SMD_ITEM_UID_ChProcInCompRatio", None, 79, 20, "m_pRatioLabel", "Ratio", (87, 71, 41, 21)),
    ("m_pAttackKnob", "SMD_ITEM_UID_ChProcInCompAttack", "ms", 134, 20, "m_pAttackLabel", "Attack",
     (140, 71, 41, 21)),
    ("m_pReleaseKnob", "SMD_ITEM_UID_ChProcInCompRelease", "ms", 189, 20, "m_pReleaseLabel", "Release",
     (192, 71, 51, 21)),
    ("m_pKneeKnob", "SMD_ITEM_UID_ChProcInCompKnee", None, 24, 98, "m_pKneeLabel", "Knee", (31, 149, 41, 21)),
    ("m_pInputKnob", "SMD_ITEM_UID_ChProcInCompInGain", "dB", 79, 98, "m_pInputLabel", "Input", (86, 149, 41, 21)),
    # Wider than the others, on the same centre: "Output" needs 43 pixels.
    ("m_pOutputKnob", "SMD_ITEM_UID_ChProcInCompOutGain", "dB", 134, 98, "m_pOutputLabel", "Output",
     (137, 149, 49, 21)),
]
FILLERS = [(239, 25, 99, 21), (160, 138, 123, 15), (0, 48, 78, 21), (80, 48, 78, 21), (203, 155, 46, 22),
           (0, 177, 249, 4), (249, 356, 221, 3), (471, 527, 54, 20), (79, 361, 147, 22), (0, 383, 226, 4),
           (0, 539, 226, 8)]
BAND_X = [250, 305, 360, 415]


def selected_channel_tab():
    k = []  # children of m_pSelectChBackGround, in creation order
    k.append(widget("MultiLineTextEditController", "m_pChName", [
        rect(0, 2, 366, 21), pal({"WindowText": "#ffffff", "Text": "#ffffff", "Window": PANEL}),
        boolean("autoFillBackground", True), font(12, MEDIUM_FAMILY),
        boolean("singleLine", True), number("editHeight", 56), number("leftMargin", 10), number("rightMargin", 10),
        text("SMD_ITEM_UID_ChProcInName", "addressName")]))
    k.append(widget("ButtonGroupController", "m_pSourceButtonGroup", [
        rect(368, 2, 157, 21), text("", "title"), boolean("flat", True),
        text("SMD_ITEM_UID_ChProcInSourceSel", "addressName")], [
        button("m_pSourceAButton", (0, 0, 78, 21), "SOURCE A", extra=[boolean("checked", True),
                                                                        boolean("autoExclusive", True)]),
        button("m_pSourceBButton", (79, 0, 78, 21), "SOURCE B", extra=[boolean("autoExclusive", True)])]))
    cough = []
    for icon, image, name, caption, colour in COUGH:
        cough.append(widget("QLabel", icon, [rect(24, 0, 14, 21), text(""), pixmap(f":/Editor/Images/{image}"),
                                             alignment(CENTRED)]))
    # The texts run to the panel's edge: "OFF" in the editor's font is wider
    # than 24 pixels.
    for icon, image, name, caption, colour in COUGH:
        cough.append(widget("QLabel", name, [rect(43, 0, 35, 21), pal({"WindowText": colour}), text(caption),
                                             alignment("Qt::AlignLeft|Qt::AlignVCenter")]))
    k.append(filled_panel("m_pCoughBackground", (0, 25, 78, 21), PANEL, cough))
    k.append(button("m_pPhaseButton", (80, 25, 78, 21), None, "SMD_ITEM_UID_ChProcInPhase",
                    extra=[pixmaps("btn_phase.png")]))
    k.append(button("m_pInsertButton", (160, 25, 78, 21), "INSERT", "SMD_ITEM_UID_ChProcInInsertOn"))
    k.append(label("m_pEffectLabel", (340, 25, 129, 21), "SIGNAL CHAIN", align=CENTRED))
    for name, caption, colour, y, h in MODULES:
        k.append(label(name, (340, y, 129, h), caption, points=10, colour=colour, align=CENTRED))
    k.append(filled_panel("m_pChTrimBackgroundwidget", (471, 25, 54, 106), PANEL, [
        label("m_pChTrimLabel", (0, 34, 54, 16), "Trim", align=CENTRED),
        knob("m_pChTrimKnob", (0, 53, 54, 42), "SMD_ITEM_UID_ChProcInTrim", GREEN, "dB", pan=True)]))
    k.append(label("m_pSndDestinationLabel", (160, 47, 123, 22), "  Send Destination"))
    k.append(button("m_pSndDestinationButton", (160, 70, 123, 21), "", checkable=False,
                    extra=[boolean("textSingleLine", True), number("textRightMargin", 15),
                           pixmaps("pulldown_large.png")]))
    k.append(label("m_pRtnSourceLabel", (160, 92, 123, 23), "  Return Source"))
    k.append(button("m_pRtnSourceButton", (160, 116, 123, 21), "", checkable=False,
                    extra=[boolean("textSingleLine", True), number("textRightMargin", 15),
                           pixmaps("pulldown_large.png")]))
    # The knob fills its whole panel, so its caption is created after it to
    # lie on top.
    k.append(knob("m_pInsertTrimKnob", (284, 47, 54, 106), "SMD_ITEM_UID_ChProcInInsertTrim", GREEN, "dB", pan=True))
    k.append(label("m_pInsertTrimLabel", (298, 60, 31, 16), "Trim", filled=False))
    k.append(button("m_pHPFButton", (0, 70, 78, 21), "HPF", "SMD_ITEM_UID_ChProcInFilterHpfOn"))
    k.append(button("m_pLPFButton", (80, 70, 78, 21), "LPF", "SMD_ITEM_UID_ChProcInFilterLpfOn"))
    k.append(knob("m_pHPFKnob", (0, 92, 78, 61), "SMD_ITEM_UID_ChProcInFilterHpfFreq", GREEN, "Hz"))
    k.append(knob("m_pLPFKnob", (80, 92, 78, 61), "SMD_ITEM_UID_ChProcInFilterLpfFreq", GREEN, "Hz"))
    k.append(button("m_pEQButton", (0, 155, 78, 21), "EQ", "SMD_ITEM_UID_ChProcInEqOn"))
    k.append(pulldown("m_pEQTypeCombbox", (79, 155, 123, 21), "SMD_ITEM_UID_ChProcInEqCurveType",
                      ["PRECISE", "AGGRESSIVE", "SMOOTH", "LEGACY"], "pulldown_large.png"))

    # EQ graph area: grid, edges and scales under the tab's graph.
    for r, (y, h) in enumerate(EQ_ROWS):
        for col, (x, w) in enumerate(EQ_COLUMNS):
            k.append(filled_panel(f"m_pEQGraphPanel{r + 1}{col + 1}", (x, y, w, h)))
    k.append(filled_panel("m_pEQGraphTop", (21, 182, 197, 9)))
    k.append(filled_panel("m_pEQGraphRight", (218, 182, 7, 129)))
    k.append(filled_panel("m_pEQHorizontalScaleBackGround", (0, 312, 225, 20), PANEL, [
        scale_label(f"m_pEQHorizontalScaleLabel{i + 1}", (x, 0, min(20, 225 - x), 20), t)
        for i, (t, x) in enumerate(EQ_FREQ_SCALE)]))
    k.append(filled_panel("m_pEQVerticalScaleBackGround", (0, 182, 20, 135), PANEL, [
        scale_label(f"m_pEQVerticalScaleLabel{i + 1}", (0, y, 20, 14), t) for i, (t, y) in enumerate(EQ_GAIN_SCALE)]))
    k.append(filled_panel("m_pEQCurveTypeColorBackground", (0, 333, 226, 26), PANEL, [
        filled_panel(name, (0, 0, 226, 8), colour) for name, colour in CURVE_STRIPS]))
    k.append(filled_panel("m_pEQParamBackGround", (226, 180, 23, 179), PANEL, [
        label("m_pFlabel", (11, 21, 12, 16), "F", filled=False),
        label("m_pGlabel", (11, 72, 12, 16), "G", filled=False),
        label("m_pQuality", (11, 120, 12, 16), "Q", filled=False)]))
    for b in range(4):
        n = b + 1
        k.append(filled_panel(f"m_pBand{n}BackGround", (BAND_X[b], 155, 54, 178), PANEL, [
            label(f"m_pBand{n}Label", (23, 7, 16, 22), str(n), filled=False),
            knob(f"m_pF{n}Knob", (0, 29, 54, 52), "SMD_ITEM_UID_ChProcInEqFreq", BLUE, "Hz", y=b),
            knob(f"m_pG{n}Knob", (0, 79, 54, 52), "SMD_ITEM_UID_ChProcInEqGain", BLUE, "dB", y=b, pan=True),
            knob(f"m_pQ{n}Knob", (0, 129, 54, 52), "SMD_ITEM_UID_ChProcInEqQ", BLUE, y=b)]))
    for b in range(4):
        second = "Shelf" if b in (0, 3) else "Notch"
        k.append(pulldown(f"m_pEQBand{b + 1}Type", (BAND_X[b], 334, 54, 21), "SMD_ITEM_UID_ChProcInEqType",
                          ["Peak", second], "pulldown_small.png", y=b))

    # Compressor.
    k.append(button("m_pCOMPButton", (0, 361, 78, 21), "COMP", "SMD_ITEM_UID_ChProcInCompOn"))
    comp = []
    for kn, item, suffix, x, y, cap, caption, geometry in COMP_KNOBS:
        comp.append(label(cap, geometry, caption, align=CENTRED))
        comp.append(knob(kn, (x, y, 54, 52), item, ORANGE, suffix))
    k.append(filled_panel("m_pCOMPKnobBackGround", (226, 361, 243, 186), PANEL, comp))
    for r, (y, h) in enumerate(COMP_ROWS):
        for col, (x, w) in enumerate(COMP_COLUMNS):
            k.append(filled_panel(f"m_pCompGraphPanel{r + 1}{col + 1}", (x, y, w, h)))
    k.append(filled_panel("m_pCompGraphTop", (21, 388, 120, 9)))
    k.append(filled_panel("m_pCompHorizontalScaleBackGround", (0, 518, 149, 20), PANEL, [
        scale_label(f"m_pCompHorizontalScaleLabel{i + 1}", (x, 0, 24 if t == "+18" else 20, 20), t,
                    "Qt::AlignRight|Qt::AlignVCenter" if t == "+18" else CENTRED)
        for i, (t, x) in enumerate(COMP_IN_SCALE)]))
    k.append(filled_panel("m_pCompVerticalScaleBackGround", (0, 388, 20, 130), PANEL, [
        scale_label(f"m_pCompVerticalScaleLabel{i + 1}", (0, y, 20, 12), t)
        for i, (t, y) in enumerate(COMP_OUT_SCALE)]))
    meter = [filled_panel("m_pCompGRMeterBackground", (17, 9, 6, 109), "#000000"),
             filled_panel("m_pCompOutMeterBackground", (52, 9, 6, 109), "#000000"),
             label("m_pCompGRMeterLabel", (5, 124, 30, 18), "GR", filled=False, points=8, align=CENTRED),
             label("m_pCompOutMeterLabel", (40, 124, 30, 18), "OUT", filled=False, points=8, align=CENTRED)]
    left = "Qt::AlignLeft|Qt::AlignVCenter"
    meter += [scale_label(name, (25, y, 24, 12), t, left) for name, t, y in GR_SCALE]
    meter += [scale_label(f"m_pCompOutMeterScaleLabel{i + 1}", (60, y, 24, 12), t, left)
              for i, (t, y) in enumerate(OUT_SCALE)]
    k.append(filled_panel("m_pCompMeterBackground", (141, 388, 84, 150), PANEL, meter))

    # Output section.
    k.append(button("m_pPFLButton", (471, 133, 54, 21), "PFL", "SMD_ITEM_UID_ChProcInOutputPfl", points=8,
                    palette_xml=button_palette(strong_disabled=True)))
    k.append(button("m_pAFLButton", (471, 155, 54, 21), "AFL", "SMD_ITEM_UID_ChProcInOutputAfl", points=8,
                    palette_xml=button_palette(strong_disabled=True)))
    k.append(button("m_pMuteButton", (471, 177, 54, 21), "MUTE", "SMD_ITEM_UID_ChProcInFaderOn", points=8,
                    palette_xml=MUTE_PALETTE))
    k.append(knob("m_pPanKnob", (471, 200, 54, 52), "SMD_ITEM_UID_ChProcInOutputPan", PINK, pan=True))
    pre_post = button_palette("#ec6941", strong_disabled=True)
    k.append(widget("ButtonGroupController", "m_pPrePostController", [
        rect(471, 254, 54, 43), text("", "title"), boolean("flat", True), number("maximumValue", 2),
        text("SMD_ITEM_UID_ChProcInMeterPosition", "addressName")], [
        button("m_pPREButton", (0, 0, 54, 21), "PRE", points=8, palette_xml=pre_post,
               extra=[boolean("autoExclusive", True)]),
        button("m_pPOSTButton", (0, 22, 54, 21), "POST", points=8, palette_xml=pre_post,
               extra=[boolean("autoExclusive", True)])]))
    k.append(filled_panel("m_pFaderBackground", (471, 299, 54, 211), PANEL, [
        widget("FaderController", "m_pChFader", [rect(20, 0, 33, 211),
                                                 text("SMD_ITEM_UID_ChProcInFaderLevel", "addressName")])]))
    k.append(widget("TextEditController", "m_pLevelEdit", [
        rect(471, 510, 54, 17), LABEL_PALETTE, boolean("autoFillBackground", True), font(8),
        text("SMD_ITEM_UID_ChProcInFaderLevel", "addressName"), text("dB", "suffix"), alignment(CENTRED)]))
    for i, geometry in enumerate(FILLERS):
        k.append(filled_panel("m_freeWidget" if i == 0 else f"m_freeWidget{i}", geometry))

    background = widget("QWidget", "m_pSelectChBackGround", [
        rect(0, 3, 525, 548), pal({"Window": "#000000"}), boolean("autoFillBackground", True)], k)
    top = [pal({"Window": PANEL, "Base": "#ffffff"}, {"Base": PANEL}), font(9), boolean("autoFillBackground", True)]
    custom = [
        ("PushButtonController", "QPushButton", "Controls/PushButtonController.h"),
        ("ColorPushButtonController", "PushButtonController", "Controls/ColorPushButtonController.h"),
        ("PullDownButtonController", "ColorPushButtonController", "Controls/PullDownButtonController.h"),
        ("ButtonGroupController", "QGroupBox", "Controls/ButtonGroupController.h"),
        ("KnobController", "QWidget", "Controls/KnobController.h"),
        ("FaderController", "QWidget", "Controls/FaderController.h"),
        ("TextLabelController", "QWidget", "Controls/TextLabelController.h"),
        ("TextEditController", "TextLabelController", "Controls/TextEditController.h"),
        ("MultiLineTextEditController", "QWidget", "Controls/MultiLineTextEditController.h"),
    ]
    return form("SelectedChannelTab", 525, 550, top, [background], custom)


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "Editor/Forms")
    path = out / "SelectedChannelTab.ui"
    path.write_text(selected_channel_tab(), encoding="utf-8")
    print(f"wrote {path}")


if __name__ == "__main__":
    main()
