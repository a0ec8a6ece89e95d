#!/usr/bin/env python3
"""Writes the Designer forms of the main view's centre: the monitor-control
tab, the centre section with its two tab buttons, and the main view's own
empty form, from the tables below:

    python3 scripts/forms/center_forms.py Editor/Forms

The forms are committed; run this again after changing a table.
"""
import sys
from pathlib import Path

sys.dont_write_bytecode = True
from channel_forms import (alignment, boolean, filled, font, form, hexcolor, number, palette, pixmap, rect,
                           text, widget)


def enum(name, value):
    return f'<property name="{name}"><enum>{value}</enum></property>'


CUSTOM = [
    ("PushButtonController", "QPushButton", "Controls/PushButtonController.h"),
    ("ColorPushButtonController", "PushButtonController", "Controls/ColorPushButtonController.h"),
    ("IncDecButtonController", "ColorPushButtonController", "Controls/IncDecButtonController.h"),
    ("TextLabelController", "QWidget", "Controls/TextLabelController.h"),
    ("TextEditController", "TextLabelController", "Controls/TextEditController.h"),
    ("ButtonGroupController", "QGroupBox", "Controls/ButtonGroupController.h"),
    ("TabButtonController", "QRadioButton", "Controls/TabButtonController.h"),
]

BLACK = hexcolor("#000000")
WHITE = hexcolor("#ffffff")
TAB = hexcolor("#262d32")
DARK_FIELD = hexcolor("#262626")

# The buttons' common colours: unlit face, caption, lit face and caption,
# frame; disabled buttons sink into the tab.
P1_ROLES = {"Button": hexcolor("#414d57"), "ButtonText": hexcolor("#7a7e81"), "Highlight": hexcolor("#019875"),
            "HighlightedText": WHITE, "Base": BLACK}
P1_DISABLED = {"Button": TAB, "Highlight": TAB, "ButtonText": BLACK, "HighlightedText": BLACK}


def p1(disabled_button=None):
    disabled = dict(P1_DISABLED)
    if disabled_button is not None:
        disabled["Button"] = disabled_button
    return palette(P1_ROLES, disabled)


def switch(name, geometry, caption, props=(), checkable=True, pal=None):
    base = [rect(*geometry), text(caption), boolean("checkable", checkable), number("frameThick", 1),
            boolean("autoFillBackground", True), pal or p1()]
    return widget("ColorPushButtonController", name, base + list(props))


def step(name, geometry, item, direction, image, pal):
    props = [rect(*geometry), boolean("checkable", False), boolean("autoRepeat", True),
             enum("direction", f"IncDecButtonController::{direction}"), pixmap(image).replace('"pixmap"', '"pixmaps"'),
             boolean("autoFillBackground", True), pal]
    if item:
        props.insert(1, text(item, "addressName"))
    return widget("IncDecButtonController", name, props)


def db_label(name, geometry, points):
    props = [rect(*geometry), text("dB"), alignment("Qt::AlignLeft|Qt::AlignVCenter")]
    if points:
        props.append(font(points))
    return widget("QLabel", name, props)


def level_edit(name, geometry, item, points, right_margin, children):
    props = [rect(*geometry), font(points), alignment("Qt::AlignRight|Qt::AlignVCenter"),
             number("rightMargin", right_margin), boolean("autoFillBackground", True),
             palette({"Window": DARK_FIELD, "WindowText": hexcolor("#cccccc"), "Text": hexcolor("#cccccc")})]
    if item:
        props.insert(1, text(item, "addressName"))
    return widget("TextEditController", name, props, children)


def caption_label(name, geometry, caption, points=None):
    props = [rect(*geometry), text(caption), alignment("Qt::AlignHCenter|Qt::AlignVCenter"),
             boolean("autoFillBackground", True),
             palette({"Window": hexcolor("#505050"), "WindowText": hexcolor("#bfbfbf")})]
    if points:
        props.append(font(points))
    return widget("QLabel", name, props)


# ---------------------------------------------------------------------------
# Monitor control tab

SOURCE_X = [39, 113, 187, 261]
DIM_LEVEL = "SMD_ITEM_UID_MonProcMainMonDimLevel"
SPL_LEVEL = "SMD_ITEM_UID_MonProcMainMonSplOffsetLevel"


def level_strip():
    small = p1(disabled_button=hexcolor("#414d57"))
    children = [
        caption_label("m_pDimLabel", (0, 19, 158, 15), "DIM Level"),
        caption_label("m_pMainMonitorLabel", (159, 1, 207, 17), "Main Monitor Source", 11),
        caption_label("m_pSplLabel", (367, 19, 158, 15), "SPL"),
        filled("m_freeWidget1", (0, 1, 158, 17), DARK_FIELD),
        filled("m_freeWidget1_2", (367, 1, 158, 17), DARK_FIELD),
        # The value ends left of its "dB".
        level_edit("m_pDimLevelEdit", (0, 35, 123, 43), DIM_LEVEL, 16, 35,
                   [db_label("m_pDimDBLabel", (90, 14, 21, 21), 12)]),
        step("m_pDimUpButton", (124, 35, 34, 21), DIM_LEVEL, "Increment", ":/Editor/Images/btn_small_up.png", small),
        step("m_pDimDownButton", (124, 57, 34, 21), DIM_LEVEL, "Decrement", ":/Editor/Images/btn_small_dw.png",
             small),
        level_edit("m_pSPLLevelEdit", (367, 35, 123, 43), SPL_LEVEL, 16, 35,
                   [db_label("m_pSPLDBLabel", (90, 14, 21, 21), 12)]),
        step("m_pSPLUpButton", (491, 35, 34, 21), SPL_LEVEL, "Increment", ":/Editor/Images/btn_small_up.png", small),
        step("m_pSPLDownButton", (491, 57, 34, 21), SPL_LEVEL, "Decrement", ":/Editor/Images/btn_small_dw.png",
             small),
        level_edit("m_pMainLevelEdit", (159, 19, 168, 59), None, 26, 42,
                   [db_label("m_pMainDBLabel", (128, 24, 33, 23), 14)]),
        step("m_pMainUpButton", (328, 19, 38, 29), None, "Increment", ":/Editor/Images/btn_large_up.png", p1()),
        step("m_pMainDownButton", (328, 49, 38, 29), None, "Decrement", ":/Editor/Images/btn_large_down.png",
             p1()),
        # Last, so it lies over the SPL field and its step buttons.
        widget("QWidget", "m_pSPLMask", [rect(367, 35, 158, 43), enum("focusPolicy", "Qt::ClickFocus")], [
            widget("QLabel", "m_pSPLLock", [rect(124, 0, 34, 43), pixmap(":/Editor/Images/icon_lock_spl.png"),
                                            alignment("Qt::AlignHCenter|Qt::AlignVCenter"),
                                            boolean("autoFillBackground", True),
                                            palette({"Window": DARK_FIELD})])]),
    ]
    return filled("m_pDbBackGraund", (0, 279, 525, 79), BLACK, children)


def monitor_control_tab():
    children = []
    for i in range(8):
        children.append(switch(f"m_pMSrc{i + 1:02d}Button", (SOURCE_X[i % 4], 24 if i < 4 else 99, 70, 70),
                               f"{i + 1:02d}", [number("addressX", i)]))
    children.append(switch("m_pSumButton", (379, 80, 107, 33), "SUM"))
    for i in range(4):
        children.append(switch(f"m_pCue{i + 1:02d}Button", (SOURCE_X[i], 188, 70, 70), f"{i + 1:02d}",
                               [number("addressX", i)]))
    children.append(switch("m_pCUE5_8Button", (379, 205, 107, 33), "CUE 5 - 8"))
    bar = hexcolor("#3b4247")
    for name, geometry in (("m_pHoriBar1", (334, 132, 39, 1)), ("m_pHoriBar2", (334, 56, 39, 1)),
                           ("m_pHoriBar3", (334, 220, 39, 1)), ("m_pVertiBar", (373, 56, 1, 77))):
        children.append(filled(name, geometry, bar))

    dim_palette = palette({"Button": hexcolor("#414d57"), "ButtonText": hexcolor("#999999"),
                           "Highlight": hexcolor("#019875"), "HighlightedText": WHITE, "Base": BLACK},
                          {"ButtonText": BLACK, "HighlightedText": BLACK})
    children.append(switch("m_pDimButton", (39, 383, 220, 48), "DIM",
                           [font(14), text("SMD_ITEM_UID_MonProcMainMonDimOnForGui", "addressName")],
                           pal=dim_palette))
    # Lies over DIM while talkback dims the monitor: DIM cannot be clicked then.
    children.append(widget("QLabel", "m_pDimOnForTalkbackLabel", [
        rect(39, 383, 220, 48), text("DIM"), font(14), alignment("Qt::AlignHCenter|Qt::AlignVCenter"),
        boolean("autoFillBackground", True), palette({"Window": hexcolor("#019875"), "WindowText": BLACK})]))
    # Lit means the output is on: the button shows orange while muted.
    mute_palette = palette({"Button": hexcolor("#c85104"), "ButtonText": WHITE, "Highlight": hexcolor("#414d57"),
                            "HighlightedText": hexcolor("#999999"), "Base": BLACK},
                           {"ButtonText": BLACK, "HighlightedText": BLACK})
    children.append(switch("m_pMuteButton", (267, 383, 220, 48), "MUTE", [font(14), number("value", 1)],
                           pal=mute_palette))
    children.append(switch("m_pRefButton", (39, 458, 70, 70), "REF", [font(10)], checkable=False))
    children.append(switch("m_pDownMixButton", (130, 458, 70, 70), "DOWN\nMIX",
                           [text("SMD_ITEM_UID_MonProcMainMonDMixInt", "addressName")]))
    children.append(level_strip())

    def mode_button(name, x, checked, image):
        props = [rect(x, 0, 70, 70), boolean("checkable", True), boolean("autoExclusive", True),
                 pixmap(image).replace('"pixmap"', '"pixmaps"'), number("value", 1 if checked else 0)]
        if checked:
            props.insert(2, boolean("checked", True))
        return widget("PushButtonController", name, props)

    children.append(widget("ButtonGroupController", "m_pModeButtonGroup", [
        rect(345, 458, 155, 70), number("maximumValue", 2)], [
        mode_button("m_pMonitorSelectButton", 0, True, ":/Editor/Images/btn_Speaker.png"),
        mode_button("m_pPhoneSelectButton", 85, False, ":/Editor/Images/btn_Headphone.png"),
        filled("m_pHoriBar4", (71, 34, 13, 1), WHITE),
    ]))
    tab = palette({"Window": TAB})
    return form("MonitorControlTab", 525, 550, [tab, font(9), boolean("autoFillBackground", True)], children,
                CUSTOM)


# ---------------------------------------------------------------------------
# Centre section

def center_section():
    shadow = [pixmap(":/Editor/Images/shadow1pix.png"), boolean("scaledContents", True)]
    tabs = widget("ButtonGroupController", "m_pTabButtonGroup", [rect(0, 0, 525, 25), number("value", 1)], [
        widget("TabButtonController", "m_pSelectedChannelButton", [rect(0, 0, 263, 25), text("Selected Channel")], [
            widget("QLabel", "m_pSelectedChannelShadow", [rect(0, 17, 263, 8)] + shadow)]),
        widget("TabButtonController", "m_pMonitorControlButton", [rect(262, 0, 263, 25), text("Monitor Control"),
                                                                  boolean("checked", True)], [
            widget("QLabel", "m_pMonitorControlShadow", [rect(0, 17, 263, 8)] + shadow)]),
    ])
    return form("CenterSection", 525, 575, [palette({"Window": BLACK}), font(10), boolean("autoFillBackground", True)],
                [tabs], CUSTOM)


# ---------------------------------------------------------------------------
# Main view: an empty black form; the sections are placed by the view.

def main_view():
    return form("MainView", 1360, 726, [palette({"Window": BLACK}), font(10), boolean("autoFillBackground", True)],
                [], [])


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else "Editor/Forms")
    for name, build in (("MonitorControlTab", monitor_control_tab), ("CenterSection", center_section),
                        ("MainView", main_view)):
        (out / f"{name}.ui").write_text(build(), encoding="utf-8")
        print(f"wrote {out / name}.ui")


if __name__ == "__main__":
    main()
