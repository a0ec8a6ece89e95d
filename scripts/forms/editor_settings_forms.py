#!/usr/bin/env python3
"""Writes the Designer forms of the Editor settings page and of the change
password dialog into Editor/Forms/. The page is a table of framed rows and
eight cough-status rows on a fixed pitch, so it is generated here with the
helpers of settings_forms.py; the .ui files are committed beside this script.

    python3 scripts/forms/editor_settings_forms.py [Editor/Forms]
"""
import os
import sys
from xml.sax.saxutils import escape

from settings_forms import (BLACK, DARK_PAGE, DISABLED_TEXT, FACE, FILLED, HIGHLIGHT, PAGE, REGULAR, TITLE,
                            WHITE, W, alignment, boolean, font, number, palette, pixmap, text, window,
                            write_form, write_widget)

CHOICE_TEXT = (148, 148, 148)
DISABLED_HIGHLIGHT = (190, 202, 218)
DISABLED_TITLE = (106, 104, 100)
CHANNEL_CELL = (204, 204, 204)

CONTROL_X = 177
STRIP_X = 12


def button_face():
    """The dark face of the choice, toggle and password buttons: green when lit."""
    return palette({
        "Button": FACE,
        "ButtonText": {"active": CHOICE_TEXT, "inactive": CHOICE_TEXT, "disabled": DISABLED_TEXT},
        "Highlight": {"active": HIGHLIGHT, "inactive": HIGHLIGHT, "disabled": DISABLED_HIGHLIGHT},
        "HighlightedText": WHITE,
    })


def face_button(name, rect, caption, checkable=False, exclusive=False, checked=False):
    props = [button_face(), FILLED]
    if checkable:
        props.append(boolean("checkable"))
    if exclusive:
        props.append(boolean("autoExclusive"))
    props.append(text(caption))
    if checked:
        props.append(boolean("checked"))
    return W("ColorPushButtonController", name, rect, props)


def strip(prefix, y, caption, control, control_width):
    """A framed row: the strip's black shows one pixel around caption and control."""
    width = CONTROL_X + control_width + 1
    return W("QWidget", prefix, (STRIP_X, y, width, 23), [window(BLACK), FILLED, font(9)], [
        W("QLabel", prefix + "Label", (1, 1, 175, 21), [window(PAGE), FILLED, text(caption), number("margin", 3)]),
        control,
    ])


def choice_row(prefix, y, caption, choices, checked):
    buttons = [face_button("%s%sButton" % (prefix, key), (79 * i, 0, 78, 21), label, checkable=True,
                           exclusive=True, checked=(i == checked))
               for i, (label, key) in enumerate(choices)]
    group = W("ButtonGroupController", prefix + "Group", (CONTROL_X, 1, 157, 21), [], buttons)
    return strip(prefix, y, caption, group, 157)


def toggle_row(prefix, button_name, y, caption):
    button = face_button(button_name, (CONTROL_X, 1, 78, 21), "ON", checkable=True)
    return strip(prefix, y, caption, button, 78)


def password_row(prefix, y, caption):
    button = face_button(prefix + "Button", (CONTROL_X, 1, 157, 21), "Change Password")
    return strip(prefix, y, caption, button, 157)


def section_caption(name, rect, caption):
    return W("QLabel", name, rect, [text(caption)])


def channel_cells(n, label_x, base_x, y):
    """The number cell and the check box on its base for channel n."""
    # Dark digits: the window's light caption colour would vanish on the light cell.
    label = W("QLabel", "m_pShowVoiceOverChannel%dLabel" % n, (label_x, y, 51, 16),
              [palette({"Window": CHANNEL_CELL, "WindowText": TITLE}), FILLED, text(str(n)),
               alignment("Qt::AlignCenter")])
    check = W("ColorPushButtonController", "m_pShowVoiceOverChannel%dButton" % n, (17, 2, 13, 12),
              [palette({"Button": DARK_PAGE, "Highlight": DARK_PAGE}), FILLED, boolean("checkable"),
               pixmap("pixmaps", "check_box_s.png")])
    base = W("QWidget", "m_pShowVoiceOverChannel%dBase" % n, (base_x, y, 47, 16), [window(DARK_PAGE), FILLED],
             [check])
    return label, base


def cough_status_block():
    bar_colour = window(TITLE)
    widgets = [
        W("QWidget", "m_pShowVoiceOverVerticalBar", (STRIP_X, 281, 4, 118), [bar_colour, FILLED]),
        W("QLabel", "m_pShowCoughStatusLabel", (25, 277, 131, 21),
          [palette({"WindowText": {"active": TITLE, "inactive": TITLE, "disabled": DISABLED_TITLE}}),
           font(10, "M+ 1c bold", bold=True), text("Show Cough Status")]),
        W("QLabel", "m_pShowVoiceOverChannelLabel", (17, 315, 51, 16), [text("CH"), alignment("Qt::AlignCenter")]),
    ]
    # Channels 1 to 4 on the page: all number cells first, then the bases.
    cells = [channel_cells(n, 17, 69, 332 + 17 * (n - 1)) for n in range(1, 5)]
    widgets += [label for label, _ in cells] + [base for _, base in cells]
    # Channels 5 to 8 in their own container, hidden at the high sample rates;
    # its bar continues the one above.
    cells = [channel_cells(n, 5, 57, 1 + 17 * (n - 5)) for n in range(5, 9)]
    widgets.append(W("QWidget", "m_pShowVoiceOverChannel5To8", (STRIP_X, 399, 104, 68), [], [
        W("QWidget", "m_pShowVoiceOverChannel5To8VerticalBar", (0, 0, 4, 68), [bar_colour, FILLED]),
    ] + [label for label, _ in cells] + [base for _, base in cells]))
    return widgets


def editor_settings_tab():
    widgets = [choice_row("m_pKnobOperation", 87, "Knob Operation", [("Rotary", "Rotary"), ("Linear", "Linear")],
                          checked=None)]
    widgets += [
        section_caption("m_pConfirmationLabel", (18, 133, 80, 21), "Confirmation"),
        toggle_row("m_pConfirmationRecall", "m_pConfirmationRecallButton", 155, "Recall"),
        toggle_row("m_pConfirmationStore", "m_pConfirmationStoreButton", 181, "Store"),
        choice_row("m_pTalkbackButtonBehavior", 231, "Talkback Button Behavior",
                   [("Latch", "Latch"), ("Momentary", "Momentary")], checked=0),
    ]
    widgets += cough_status_block()
    widgets += [
        section_caption("m_pPasswordLabel", (18, 490, 55, 21), "Password"),
        password_row("m_pPasswordAdministrator", 512, "Administrator"),
        password_row("m_pPasswordAdvancedUser", 538, "Advanced User"),
        toggle_row("m_pSPLLevelLock", "m_pSPLLevelLockButton", 588, "SPL Level Lock"),
    ]
    return W("QWidget", "EditorSettingsTab", (0, 0, 1360, 692), [window(PAGE), font(9, REGULAR), FILLED], widgets)


# ---- the change password dialog ----------------------------------------------

def size(name, width, height):
    return (name, "<size><width>%d</width><height>%d</height></size>" % (width, height))


def change_password_dialog():
    fields = []
    for i, (key, caption) in enumerate([("Current", "Current password"), ("New", "New password"),
                                        ("ConfirmNew", "Confirm new password")]):
        y = 20 + 60 * i
        fields.append(W("QLabel", "m_p%sPasswordLabel" % key, (20, y, 211, 16), [text(caption)]))
        fields.append(W("QLineEdit", "m_p%sPasswordEdit" % key, (20, y + 20, 211, 20),
                        [("echoMode", "<enum>QLineEdit::Password</enum>")]))
    fields.append(W("QDialogButtonBox", "buttonBox", (10, 200, 231, 32), [
        ("orientation", "<enum>Qt::Horizontal</enum>"),
        ("standardButtons", "<set>QDialogButtonBox::Cancel|QDialogButtonBox::Ok</set>"),
        boolean("centerButtons"),
    ]))
    return W("QDialog", "ChangePasswordDialog", (0, 0, 250, 250), [
        ("windowModality", "<enum>Qt::ApplicationModal</enum>"),
        size("minimumSize", 250, 250),
        size("maximumSize", 250, 250),
        text("Change Password", "windowTitle"),
        boolean("modal"),
    ], fields)


def connection(sender, signal, receiver, slot):
    return ("<connection><sender>%s</sender><signal>%s</signal><receiver>%s</receiver><slot>%s</slot>"
            "</connection>" % (sender, signal, receiver, slot))


def write_dialog(directory, root, expected_count):
    pointers = root.count() - 1
    if pointers != expected_count:
        sys.exit("%s: %d widgets, expected %d" % (root.name, pointers, expected_count))
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', "<class>%s</class>" % escape(root.name)]
    write_widget(out, root, 0)
    out.append("<resources/>")
    out.append("<connections>")
    out.append(connection("buttonBox", "accepted()", root.name, "accept()"))
    out.append(connection("buttonBox", "rejected()", root.name, "reject()"))
    out.append("</connections>")
    out.append("</ui>")
    with open(os.path.join(directory, root.name + ".ui"), "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    write_form(directory, editor_settings_tab(), 56)
    write_dialog(directory, change_password_dialog(), 7)


if __name__ == "__main__":
    main()
