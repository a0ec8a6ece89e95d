#!/usr/bin/env python3
"""Writes the Designer forms of the User Assignable page of the scene settings
and of its colour popup into Editor/Forms/.

The page (331 widgets): the key place panel, a picture of the 35 keys in five
columns with the current-key marker under key 1, the arrow, and the key list
of 35 rows in two columns under their headers, with the selection frame round
key 1's row. Places and rows stand on fixed grids, so they are computed here,
not typed. The popup (16 widgets): two rows of eight colour buttons; their
colours and captions are given by the popup itself, by colour number.

    python3 scripts/forms/user_assignable_forms.py [Editor/Forms]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import settings_forms as sf  # noqa: E402
from settings_forms import W, palette, font, text, number, boolean, pixmap, alignment  # noqa: E402

sf.CUSTOM["MultiLineTextEditController"] = ("QWidget", "Controls/MultiLineTextEditController.h", False)

WHITE = sf.WHITE
TITLE = sf.TITLE
DISABLED_TEXT = sf.DISABLED_TEXT
GREEN = sf.HIGHLIGHT
FACE = (102, 102, 102)
CELL = (204, 204, 204)
PANEL = (50, 60, 68)
CENTRED = alignment("Qt::AlignCenter")
SMALL = font(8)
KEYS = 35
LEFT_KEYS = 18


def groups(normal, disabled):
    return {"active": normal, "inactive": normal, "disabled": disabled}


def enum(name, value):
    return (name, "<enum>%s</enum>" % value)


CLICK_FOCUS = enum("focusPolicy", "Qt::ClickFocus")

# ---- the key place panel ------------------------------------------------------

PLACE = palette({"WindowText": groups(WHITE, DISABLED_TEXT), "Window": GREEN})


def place_rect(n):
    """Key n's place in the panel: five columns, 74 pixels across and 75 down."""
    column, row = (n - 1) % 5, (n - 1) // 5
    return (7 + 74 * column, 32 + 75 * row, 70, 70)


def place(n):
    name = "m_pUserAssignablePlace%d" % n
    return W("QWidget", name, place_rect(n), [PLACE, sf.FILLED, CLICK_FOCUS], [
        W("QLabel", name + "Number", (0, 0, 20, 15), [SMALL, CENTRED, text(str(n))]),
        # Over the number, transparent, so both show.
        W("QLabel", name + "Label", (0, 10, 70, 60), [CENTRED, boolean("wordWrap")]),
    ])


def place_panel():
    children = [
        W("QLabel", "m_pUserAssignablePlaceLabel", (7, 5, 366, 16),
          [palette({"WindowText": groups(WHITE, DISABLED_TEXT)}), CENTRED, text("User Assignable")]),
        # Under every place: grown by 2 pixels round key 1's, it shows as its border.
        W("QWidget", "m_pSelectPlace", (5, 30, 74, 74), [sf.window(WHITE), sf.FILLED]),
    ]
    children += [place(n) for n in range(1, KEYS + 1)]
    return W("QWidget", "m_pUserAssignablePlace", (97, 52, 380, 575), [sf.window(PANEL), sf.FILLED], children)


# ---- the key list ---------------------------------------------------------------

HEADER = palette({"WindowText": TITLE})
NUMBER = palette({"WindowText": groups(TITLE, DISABLED_TEXT), "Window": CELL})
LABEL = palette({"WindowText": groups(WHITE, DISABLED_TEXT), "Base": groups(WHITE, FACE), "Window": FACE})


def button_face(disabled_highlight):
    return palette({
        "Button": FACE,
        "ButtonText": groups(WHITE, CELL),
        "Highlight": groups(GREEN, disabled_highlight),
        "HighlightedText": WHITE,
    })


COLOR_FACE = button_face(GREEN)
PULL_DOWN_FACE = button_face((190, 202, 218))

# cell name, x, width; the cells of a row are 1 pixel apart.
CELLS = [("Number", 0, 19), ("Label", 20, 77), ("Color", 98, 40), ("Function", 139, 111), ("Parameter", 251, 77)]
COLUMNS = [("Left", 587), ("Right", 942)]


def row_rect(n):
    if n <= LEFT_KEYS:
        return (COLUMNS[0][1], 35 + 34 * (n - 1), 328, 33)
    return (COLUMNS[1][1], 35 + 34 * (n - LEFT_KEYS - 1), 328, 33)


def cell_rect(cell):
    for name, x, width in CELLS:
        if name == cell:
            return (x, 0, width, 33)
    raise KeyError(cell)


def headers(side, column_x):
    return [W("QLabel", "m_pUserAssignable%s%sLabel" % (side, cell), (column_x + x, 15, width, 20),
              [HEADER, CENTRED, text(cell)])
            for cell, x, width in CELLS if cell != "Number"]


def pull_down(name, cell, image):
    return W("PullDownButtonController", name + cell, cell_rect(cell),
             [PULL_DOWN_FACE, SMALL, sf.FILLED, number("maximumValue", 65535), boolean("textSingleLine", False),
              number("textRightMargin", 10), pixmap("pixmaps", image)])


def key_row(n):
    name = "m_pUserAssignable%d" % n
    label = [LABEL, SMALL, sf.FILLED]
    # Key 1 keeps the controller's own instance 0.
    if n > 1:
        label.append(number("addressX", n - 1))
    label += [CENTRED, number("editHeight", 40), text("SMD_ITEM_UID_UserAssignLabel", "addressName")]
    return W("QWidget", name, row_rect(n), [CLICK_FOCUS], [
        W("QLabel", name + "Number", cell_rect("Number"), [NUMBER, SMALL, sf.FILLED, CENTRED, text(str(n))]),
        W("MultiLineTextEditController", name + "Label", cell_rect("Label"), label),
        W("ColorPushButtonController", name + "Color", cell_rect("Color"),
          [COLOR_FACE, SMALL, sf.FILLED, ("textAlignment", "<set>Qt::AlignLeft|Qt::AlignVCenter</set>"),
           number("textRightMargin", 15), pixmap("pixmaps", "pulldown_color_white.png")]),
        pull_down(name, "Function", "pulldown_111x33.png"),
        pull_down(name, "Parameter", "pulldown_77x33.png"),
    ])


def select_frame():
    """Round key 1's row, 2 pixels outside it; created last, so it lies over the rows."""
    x, y, width, height = row_rect(1)
    white = [sf.window(WHITE), sf.FILLED]
    return [
        W("QWidget", "m_pSelectFrameTop", (x - 2, y - 2, width + 4, 2), white),
        W("QWidget", "m_pSelectFrameLeft", (x - 2, y, 2, height), white),
        W("QWidget", "m_pSelectFrameRight", (x + width, y, 2, height), white),
        W("QWidget", "m_pSelectFrameBottom", (x - 2, y + height, width + 4, 2), white),
    ]


def key_list():
    widgets = headers(*COLUMNS[0]) + [key_row(n) for n in range(1, LEFT_KEYS + 1)]
    widgets += headers(*COLUMNS[1]) + [key_row(n) for n in range(LEFT_KEYS + 1, KEYS + 1)]
    return widgets + select_frame()


def user_assignable_settings_tab():
    arrow = W("QLabel", "m_pArrowLabel", (501, 295, 61, 59), [pixmap("pixmap", "arrow_user_assignable.png")])
    return W("QWidget", "UserAssignableSettingsTab", (0, 0, 1360, 663),
             [sf.window(sf.PAGE), font(10, sf.REGULAR), sf.FILLED],
             [place_panel(), arrow] + key_list())


# ---- the colour popup -------------------------------------------------------------

# The order the buttons are created in; the popup orders them by colour number.
CREATION_ORDER = [1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 16, 13, 12, 10, 9, 11]


def color_button(n):
    row, column = (n - 1) // 8, (n - 1) % 8
    return W("ColorPushButtonController", "m_pColor%dButton" % n, (70 * column, 70 * row, 70, 70), [sf.FILLED])


def user_assignable_color_popup():
    return W("QDialog", "UserAssignableColorPopup", (0, 0, 560, 140), [font(8, sf.REGULAR)],
             [color_button(n) for n in CREATION_ORDER])


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    sf.write_form(directory, user_assignable_settings_tab(), 331)
    sf.write_form(directory, user_assignable_color_popup(), 16)


if __name__ == "__main__":
    main()
