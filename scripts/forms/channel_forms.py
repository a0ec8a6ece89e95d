#!/usr/bin/env python3
"""Writes the Designer forms of the channel strip, the channel section and the
user-assignable key panel from the tables below:

    python3 scripts/forms/channel_forms.py Editor/Forms

The forms are committed; run this again after changing a table.
"""
import sys
from pathlib import Path
from xml.sax.saxutils import escape

FONT_FAMILY = "M+ 1c regular"


def rect(x, y, w, h):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y>'
            f'<width>{w}</width><height>{h}</height></rect></property>')


def color(c):
    r, g, b = c
    return f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'


def hexcolor(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def palette(roles, disabled=None):
    """roles: {role: rgb} for every colour group; disabled: overrides of the
    disabled group."""
    disabled = dict(roles, **(disabled or {}))

    def group(tag, entries):
        body = "".join(f'<colorrole role="{role}"><brush brushstyle="SolidPattern">{color(c)}</brush></colorrole>'
                       for role, c in entries.items())
        return f"<{tag}>{body}</{tag}>"

    return ('<property name="palette"><palette>' + group("active", roles) + group("inactive", roles)
            + group("disabled", disabled) + "</palette></property>")


def font(points, family=FONT_FAMILY):
    return (f'<property name="font"><font><family>{escape(family)}</family><pointsize>{points}</pointsize>'
            '<stylestrategy>PreferAntialias</stylestrategy></font></property>')


def text(value, name="text"):
    return f'<property name="{name}"><string>{escape(value)}</string></property>'


def boolean(name, value):
    return f'<property name="{name}"><bool>{"true" if value else "false"}</bool></property>'


def number(name, value):
    return f'<property name="{name}"><number>{value}</number></property>'


def alignment(value, name="alignment"):
    return f'<property name="{name}"><set>{value}</set></property>'


def pixmap(path):
    return (f'<property name="pixmap"><pixmap resource="../Images/EditorImages.qrc">{path}</pixmap></property>')


def widget(cls, name, props, children=()):
    return (f'<widget class="{cls}" name="{name}">\n' + "\n".join(props) + "\n"
            + "".join(children) + "</widget>\n")


def form(cls, w, h, props, children, custom):
    custom_xml = "".join(
        f"<customwidget><class>{c}</class><extends>{base}</extends><header>{header}</header></customwidget>\n"
        for c, base, header in custom)
    return ('<?xml version="1.0" encoding="UTF-8"?>\n<ui version="4.0">\n'
            f"<class>{cls}</class>\n"
            + widget("QWidget", cls, [rect(0, 0, w, h)] + props, children)
            + f"<customwidgets>\n{custom_xml}</customwidgets>\n"
            '<resources><include location="../Images/EditorImages.qrc"/></resources>\n'
            "<connections/>\n</ui>\n")


BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PANEL = (38, 38, 38)
CENTRED = "Qt::AlignHCenter|Qt::AlignVCenter"


def filled(name, geometry, fill, children=()):
    return widget("QWidget", name, [rect(*geometry), palette({"Window": fill}), boolean("autoFillBackground", True)],
                  children)


# ---------------------------------------------------------------------------
# Channel strip

STRIP_CUSTOM = [
    ("PushButtonController", "QPushButton", "Controls/PushButtonController.h"),
    ("ColorPushButtonController", "PushButtonController", "Controls/ColorPushButtonController.h"),
    ("KnobController", "QWidget", "Controls/KnobController.h"),
    ("FaderController", "QWidget", "Controls/FaderController.h"),
    ("TextLabelController", "QWidget", "Controls/TextLabelController.h"),
    ("TextEditController", "TextLabelController", "Controls/TextEditController.h"),
    ("MultiLineTextEditController", "QWidget", "Controls/MultiLineTextEditController.h"),
]

MODULE_LABELS = [  # name, caption; rows at 12-pixel steps from y 5
    ("m_pFilterLable", "FILTER"),
    ("m_pEqLable", "EQ"),
    ("m_pInsertLable", "INSERT"),
    ("m_pCompLable", "COMP"),
    ("m_pFaderLable", "FADER"),
]

# Strip switches: unlit they show the panel, lit the colour of their function.
# MUTE is bound to the fader's on-switch: it is "lit" while the channel plays,
# so its colours are swapped and the muted channel shows red.
GREY_TEXT = (153, 153, 153)
STRIP_SWITCHES = [  # name, y, item, caption, unlit fill, unlit text, lit fill, lit text
    ("m_pPFLButton", 161, "SMD_ITEM_UID_ChProcInOutputPfl", "PFL", PANEL, GREY_TEXT, (255, 204, 0), BLACK),
    ("m_pAFLButton", 183, "SMD_ITEM_UID_ChProcInOutputAfl", "AFL", PANEL, GREY_TEXT, (0, 153, 226), WHITE),
    ("m_pMuteButton", 205, "SMD_ITEM_UID_ChProcInFaderOn", "MUTE", (245, 50, 2), WHITE, PANEL, GREY_TEXT),
]

COUGH = [  # icon name, label name, image, caption, text colour
    ("m_pCoughOffIcon", "m_pCoughOffLabel", ":/Editor/Images/icon_Cough_off.png", "OFF", (245, 50, 2)),
    ("m_pCoughOnIcon", "m_pCoughOnLabel", ":/Editor/Images/icon_Cough_on.png", "ON", (51, 255, 0)),
    ("m_pCoughDisableIcon", "m_pCoughDisableLabel", ":/Editor/Images/icon_Cough_dis.png", "---", (153, 153, 153)),
]


def channel_strip():
    labels = []
    for i, (name, caption) in enumerate(MODULE_LABELS):
        # Rows are 12 pixels apart. The editor's font needs all 12 for capitals
        # and a Q's tail, bottom-aligned; a 10-pixel label would clip the tail.
        props = [rect(9, 5 + 12 * i, 50, 12), font(8), text(caption), alignment("Qt::AlignLeft|Qt::AlignBottom")]
        if caption == "FADER":
            props.append(palette({"WindowText": WHITE}))
        labels.append(widget("QLabel", name, props))
    children = [filled("m_pEffectBackground", (0, 0, 54, 67), PANEL, labels),
                filled("m_pEqualizerBackground", (0, 68, 54, 45), PANEL),
                filled("m_pCompressorBackground", (0, 114, 54, 45), PANEL)]
    for name, y, item, caption, unlit, unlit_text, lit, lit_text in STRIP_SWITCHES:
        children.append(widget("ColorPushButtonController", name, [
            rect(0, y, 54, 21), text(caption), boolean("checkable", True), text(item, "addressName"),
            number("frameThick", 1), boolean("autoFillBackground", True),
            palette({"Button": unlit, "ButtonText": unlit_text, "Base": (20, 20, 20),
                     "Highlight": lit, "HighlightedText": lit_text},
                    {"ButtonText": (90, 90, 90), "HighlightedText": (90, 90, 90)})]))
    children.append(widget("KnobController", "m_pPanKnob", [
        rect(0, 228, 54, 52), text("SMD_ITEM_UID_ChProcInOutputPan", "addressName"),
        '<property name="appearanceType"><enum>KnobController::Pan</enum></property>',
        palette({"Highlight": (0, 153, 226), "Base": (70, 70, 70), "WindowText": (230, 230, 230)},
                {"Highlight": (90, 90, 90), "WindowText": (111, 110, 107)})]))
    cough = []
    for icon, label, image, caption, colour in COUGH:
        cough.append(widget("QLabel", icon, [rect(6, 0, 14, 21), pixmap(image), alignment(CENTRED)]))
        # To the strip's edge: "OFF" in the editor's font is wider than 24 pixels.
        cough.append(widget("QLabel", label, [rect(25, 0, 29, 21), text(caption), palette({"WindowText": colour}),
                                              alignment("Qt::AlignLeft|Qt::AlignVCenter")]))
    children.append(filled("m_pCoughBackground", (0, 282, 54, 21), PANEL, cough))
    children.append(filled("m_pFaderBackground", (0, 305, 54, 211), PANEL, [
        widget("FaderController", "m_pChFader", [rect(20, 0, 33, 211),
                                                 text("SMD_ITEM_UID_ChProcInFaderLevel", "addressName")])]))
    texts = palette({"WindowText": (230, 230, 230), "Text": (153, 153, 153)},
                    {"WindowText": (111, 110, 107), "Text": (111, 110, 107)})
    children.append(widget("TextEditController", "m_pLevelEdit", [
        rect(0, 517, 54, 17), text("SMD_ITEM_UID_ChProcInFaderLevel", "addressName"), text("dB", "suffix"),
        alignment(CENTRED), texts]))
    children.append(widget("MultiLineTextEditController", "m_pNameEdit", [
        rect(0, 535, 54, 40), text("SMD_ITEM_UID_ChProcInName", "addressName"), alignment(CENTRED), texts]))
    return form("ChannelStrip", 54, 575, [
        palette({"Window": BLACK, "WindowText": (153, 153, 153)}), font(10), boolean("autoFillBackground", True),
        '<property name="focusPolicy"><enum>Qt::ClickFocus</enum></property>'], children, STRIP_CUSTOM)


# ---------------------------------------------------------------------------
# Channel section

def channel_section():
    children = [filled("m_pSelectFrameTop", (0, 0, 56, 1), WHITE),
                filled("m_pSelectFrameLeft", (0, 0, 1, 577), WHITE),
                filled("m_pSelectFrameRight", (55, 0, 1, 577), WHITE),
                filled("m_pSelectFrameBottom", (0, 576, 56, 1), WHITE),
                filled("m_pDisableStrip5To8", (221, 1, 219, 575), PANEL)]
    return form("ChannelSection", 441, 577, [palette({"Window": BLACK}), font(10),
                                             boolean("autoFillBackground", True)], children, [])


# ---------------------------------------------------------------------------
# User-assignable key panel

KEY_COLUMNS = [7, 81, 155, 229, 303]
KEY_ROWS = [33, 107, 182, 257, 332, 407, 482]


def custom_section():
    panel = hexcolor("#323c44")
    children = [widget("QLabel", "m_pTitle", [
        rect(0, 5, 380, 16), text("User Assignable"), alignment(CENTRED),
        palette({"WindowText": hexcolor("#ffffff")}, {"WindowText": hexcolor("#6f6e6b")})])]
    key_palette = palette({"Button": hexcolor("#414d57"), "ButtonText": hexcolor("#7a7e81"),
                           "Highlight": hexcolor("#0099e2"), "HighlightedText": hexcolor("#ffffff"),
                           "Base": hexcolor("#000000")},
                          {"ButtonText": hexcolor("#787878"), "Highlight": hexcolor("#3399ff")})
    for k in range(35):
        children.append(widget("ColorPushButtonController", f"m_pUserAssign{k + 1}Button", [
            rect(KEY_COLUMNS[k % 5], KEY_ROWS[k // 5], 70, 70), text("User\nAssign"),
            text("ITEM_UID_UserAssignable", "addressName"), number("addressX", k), boolean("checkable", True),
            number("frameThick", 1), boolean("autoFillBackground", True), key_palette]))
    return form("CustomSection", 380, 575, [palette({"Window": panel}), font(10),
                                            boolean("autoFillBackground", True)], children,
                STRIP_CUSTOM[:2])


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "Editor/Forms")
    for name, build in (("ChannelStrip", channel_strip), ("ChannelSection", channel_section),
                        ("CustomSection", custom_section)):
        (out / f"{name}.ui").write_text(build(), encoding="utf-8")
        print(f"wrote {out / name}.ui")


if __name__ == "__main__":
    main()
