#!/usr/bin/env python3
"""Writes the Designer forms of the settings view, its two tab containers and
the General page into Editor/Forms/. The forms are tables of widgets with
repeated palettes and geometry on a fixed pitch, so they are generated here
rather than typed; the .ui files are committed beside this script.

    python3 scripts/forms/settings_forms.py [Editor/Forms]
"""
import os
import sys
from xml.sax.saxutils import escape

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
PAGE = (135, 136, 136)
DARK_PAGE = (102, 102, 102)
STRIP = (85, 86, 86)
SEPARATOR = (62, 62, 62)
DISABLED_TEXT = (111, 110, 107)
FACE = (55, 54, 54)
CAPTION = (153, 153, 153)
HIGHLIGHT = (1, 152, 117)
TITLE = (51, 51, 51)

GROUPS = ("active", "inactive", "disabled")
IMAGES_QRC = "../Images/EditorImages.qrc"


class W:
    """One widget of a form: class, object name, geometry, properties, children."""

    def __init__(self, cls, name, rect, props=None, children=None):
        self.cls, self.name, self.rect = cls, name, rect
        self.props = props or []
        self.children = children or []

    def count(self):
        return 1 + sum(c.count() for c in self.children)


# ---- property values --------------------------------------------------------

def color(rgb):
    r, g, b = rgb
    return ('<color alpha="255"><red>%d</red><green>%d</green><blue>%d</blue></color>' % (r, g, b))


def palette(roles):
    """roles: {role: rgb for all groups, or {group: rgb}}."""
    out = ["<palette>"]
    for group in GROUPS:
        out.append("<%s>" % group)
        for role, value in roles.items():
            rgb = value.get(group) if isinstance(value, dict) else value
            if rgb is None:
                continue
            out.append('<colorrole role="%s"><brush brushstyle="SolidPattern">%s</brush></colorrole>'
                       % (role, color(rgb)))
        out.append("</%s>" % group)
    out.append("</palette>")
    return ("palette", "".join(out))


def font(points, family=None, bold=False):
    parts = []
    if family:
        parts.append("<family>%s</family>" % family)
    parts.append("<pointsize>%d</pointsize>" % points)
    if bold:
        parts.append("<weight>75</weight><bold>true</bold>")
    if family:
        parts.append("<stylestrategy>PreferAntialias</stylestrategy>")
    return ("font", "<font>%s</font>" % "".join(parts))


def text(value, name="text"):
    return (name, "<string>%s</string>" % escape(value))


def untranslated(name, value):
    return (name, '<string notr="true">%s</string>' % escape(value))


def number(name, value):
    return (name, "<number>%d</number>" % value)


def boolean(name, value=True):
    return (name, "<bool>%s</bool>" % ("true" if value else "false"))


def pixmap(name, image):
    return (name, '<pixmap resource="%s">:/Editor/Images/%s</pixmap>' % (IMAGES_QRC, image))


def alignment(value):
    return ("alignment", "<set>%s</set>" % value)


def string_list(name, values):
    return (name, "<stringlist>%s</stringlist>" % "".join("<string>%s</string>" % escape(v) for v in values))


FILLED = boolean("autoFillBackground")
REGULAR = "M+ 1c regular"


def window(rgb):
    return palette({"Window": rgb})


def tab_palette():
    return palette({
        "ButtonText": {"active": BLACK, "inactive": BLACK, "disabled": DISABLED_TEXT},
        "HighlightedText": WHITE,
    })


# ---- writing ----------------------------------------------------------------

def write_widget(out, w, depth):
    pad = " " * depth
    out.append('%s<widget class="%s" name="%s">' % (pad, w.cls, w.name))
    x, y, width, height = w.rect
    out.append('%s <property name="geometry"><rect><x>%d</x><y>%d</y><width>%d</width>'
               '<height>%d</height></rect></property>' % (pad, x, y, width, height))
    for name, value in w.props:
        out.append('%s <property name="%s">%s</property>' % (pad, name, value))
    for child in w.children:
        write_widget(out, child, depth + 1)
    out.append("%s</widget>" % pad)


CUSTOM = {
    "ButtonGroupController": ("QGroupBox", "Controls/ButtonGroupController.h", True),
    "TabButtonController": ("QRadioButton", "Controls/TabButtonController.h", False),
    "PushButtonController": ("QPushButton", "Controls/PushButtonController.h", False),
    "ColorPushButtonController": ("PushButtonController", "Controls/ColorPushButtonController.h", False),
    "PullDownButtonController": ("ColorPushButtonController", "Controls/PullDownButtonController.h", False),
    "TextLabelController": ("QWidget", "Controls/TextLabelController.h", False),
}


def classes(w, found):
    if w.cls in CUSTOM and w.cls not in found:
        found.append(w.cls)
    for c in w.children:
        classes(c, found)
    return found


def write_form(directory, root, expected_count):
    # The form class counts its root too; the pointers are the widgets below it.
    pointers = root.count() - 1
    if pointers != expected_count:
        sys.exit("%s: %d widgets, expected %d" % (root.name, pointers, expected_count))
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', "<class>%s</class>" % root.name]
    write_widget(out, root, 0)
    used = classes(root, [])
    # A base class must be declared for uic before the classes promoted from it.
    order = list(CUSTOM)
    used.sort(key=order.index)
    needed = []
    for cls in used:
        base = CUSTOM[cls][0]
        while base in CUSTOM and base not in needed and base not in used:
            needed.append(base)
            base = CUSTOM[base][0]
    declared = sorted(set(used + needed), key=order.index)
    out.append("<customwidgets>")
    for cls in declared:
        base, header, container = CUSTOM[cls]
        out.append(" <customwidget><class>%s</class><extends>%s</extends><header>%s</header>%s</customwidget>"
                   % (cls, base, header, "<container>1</container>" if container else ""))
    out.append("</customwidgets>")
    out.append('<resources><include location="%s"/></resources>' % IMAGES_QRC)
    out.append("<connections/>")
    out.append("</ui>")
    path = os.path.join(directory, root.name + ".ui")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")


# ---- the tab rows -----------------------------------------------------------

def filled(cls, name, rect, rgb, extra=None):
    return W(cls, name, rect, [window(rgb), FILLED] + (extra or []))


def shadow():
    return W("QLabel", "m_pShadowLabel", (0, 21, 1360, 8),
             [pixmap("pixmap", "shadow1pix.png"), boolean("scaledContents")])


def settings_view():
    tabs = [("Scene", "m_pScene"), ("Global", "m_pGlobal"), ("Editor", "m_pEditor")]
    strip = [filled("QWidget", "m_pSeparator%d" % (n + 1), (7 + 133 * n, 0, 1, 27), SEPARATOR) for n in range(4)]
    strip += [filled("QWidget", prefix + "Select", (7 + 133 * n, 0, 134, 27), PAGE)
              for n, (_, prefix) in enumerate(tabs)]
    # Above the selection bars: the chosen tab keeps the strip's shadow here.
    strip.append(shadow())
    buttons = [W("TabButtonController", prefix + "Button", (133 * n, 0, 134, 27),
                 [text(caption)] + ([boolean("checked")] if n == 0 else []))
               for n, (caption, prefix) in enumerate(tabs)]
    strip.append(W("ButtonGroupController", "m_pTabButtonGroup", (7, 0, 400, 27), [tab_palette()], buttons))
    tab = filled("QWidget", "m_pTab", (0, 5, 1360, 29), STRIP)
    tab.children = strip
    return W("QWidget", "SettingsView", (0, 0, 1360, 726), [window(PAGE), font(10, REGULAR), FILLED], [tab])


def tab_container(name, tabs, separators, group_width):
    """The row of a settings container: separators, shadow, selection bars, tabs."""
    widgets = [filled("QWidget", "m_pSeparator%d" % (n + 1), (7 + 224 * n, 2, 1, 27), SEPARATOR)
               for n in range(separators)]
    # Below the selection bars: the chosen tab hides the shadow under it.
    widgets.append(shadow())
    widgets += [filled("QWidget", prefix + "Select", (7 + 224 * n, 2, 225, 27), PAGE)
                for n, (_, prefix) in enumerate(tabs)]
    buttons = [W("TabButtonController", prefix + "Button", (224 * n, 0, 225, 27),
                 [tab_palette(), text(caption)] + ([boolean("checked")] if n == 0 else []))
               for n, (caption, prefix) in enumerate(tabs)]
    widgets.append(W("ButtonGroupController", "m_pTabButtonGroup", (7, 2, group_width, 27), [], buttons))
    return W("QWidget", name, (0, 0, 1360, 692), [window(DARK_PAGE), font(10, REGULAR), FILLED], widgets)


def scene_settings_tab():
    tabs = [("MISC", "m_pMISC"), ("System", "m_pSystem"), ("Monitor Matrix", "m_pMonitorMatrix"),
            ("Speaker Matrix", "m_pSpeakerMatrix"), ("Talkback Destination", "m_pTalkbackDestination"),
            ("User Assignable", "m_pUserAssignable")]
    return tab_container("SceneSettingsTab", tabs, 7, 1345)


def global_settings_tab():
    tabs = [("General", "m_pGeneral"), ("IO Label", "m_pIOLabel"), ("GPI", "m_pGPI")]
    return tab_container("GlobalSettingsTab", tabs, 4, 673)


# ---- the General page -------------------------------------------------------

def source_face():
    return palette({"Button": FACE, "ButtonText": CAPTION, "Highlight": HIGHLIGHT, "HighlightedText": WHITE})


def status_cell_palette():
    return palette({"Window": BLACK, "WindowText": CAPTION})


def check_row(prefix, y, caption, uid):
    button = W("ColorPushButtonController", prefix + "Button", (5, 5, 13, 12),
               [palette({"Button": DARK_PAGE, "Highlight": DARK_PAGE}), FILLED, boolean("checkable"),
                pixmap("pixmaps", "check_box_s.png"), untranslated("addressName", uid)])
    return W("QWidget", prefix, (12, y, 256, 23), [window(BLACK), FILLED], [
        W("QLabel", prefix + "Label", (1, 1, 231, 21), [window(PAGE), FILLED, text(caption), number("margin", 3)]),
        W("QWidget", prefix + "Base", (232, 1, 23, 21), [window(DARK_PAGE), FILLED], [button]),
    ])


def pull_down_row(prefix, y, caption, uid, entries):
    select = W("PullDownButtonController", prefix + "Select", (256, 1, 123, 21),
               [source_face(), FILLED, number("textRightMargin", 10), pixmap("pixmaps", "pulldown_large.png"),
                string_list("textList", entries), untranslated("addressName", uid)])
    return W("QWidget", prefix, (12, y, 380, 23), [window(BLACK), FILLED], [
        W("QLabel", prefix + "Label", (1, 1, 254, 21), [window(PAGE), FILLED, text(caption), number("margin", 3)]),
        select,
    ])


def general_settings_tab():
    sources = [("Internal", "Internal"), ("AES 1", "AES1"), ("AES 2", "AES2"), ("Word Clock", "WordClock"),
               ("Dante", "Dante")]
    small = font(8)
    buttons = [W("ColorPushButtonController", "m_pWordClockSource%sButton" % key, (1, 1 + 22 * i, 78, 21),
                 [source_face(), small, FILLED, boolean("checkable"), boolean("autoExclusive"), text(caption)]
                 + ([boolean("checked")] if i == 0 else []))
               for i, (caption, key) in enumerate(sources)]
    widgets = [
        W("QLabel", "m_pWordClockSourceLabel", (12, 22, 131, 16),
          [palette({"WindowText": TITLE}), font(10, "M+ 1c bold", bold=True), text("Word Clock Source")]),
        W("ButtonGroupController", "m_pWordClockSourceGroup", (12, 59, 80, 111),
          [window(BLACK), small, FILLED, untranslated("addressName", "SMD_ITEM_UID_DevWclkSource")], buttons),
    ]
    centred = alignment("Qt::AlignCenter")
    for i, (_, key) in enumerate(sources):
        rect = (93, 60 + 22 * i, 78, 21)
        # The placeholder first, so a shown status covers it and a hidden one lets it show.
        widgets.append(W("QLabel", "m_pWordClockSource%sDisable" % key, rect,
                         [status_cell_palette(), small, FILLED, untranslated("text", "---"), centred]))
        widgets.append(W("TextLabelController", "m_pWordClockSource%sLockStatus" % key, rect,
                         [status_cell_palette(), small, FILLED, centred,
                          untranslated("addressName", "SMD_ITEM_UID_DevClkSourceLockSts"), number("addressX", i)]))
    rows = [
        check_row("m_pUseScene1ForEmergency", 196, "Use scene 1 button for all mute mode",
                  "SMD_ITEM_UID_DevEmergencyMode"),
        pull_down_row("m_pMonitorLevelMuteDimAtLaunch", 246, "Monitor Level / Mute / Dim at Launch",
                      "SMD_ITEM_UID_MonProcMainMonLaunchBehave", ["Mute", "-oo", "Current"]),
        pull_down_row("m_pMonitorLevelMuteDimAtSceneRecall", 296, "Monitor Level / Mute / Dim at Scene Recall",
                      "SMD_ITEM_UID_MonProcMainMonRecallBehave", ["Mute", "-oo", "Current", "Resume"]),
        check_row("m_pMainMonitorDimDuringTalkback", 346, "Dim main monitor while talkback is on",
                  "SMD_ITEM_UID_ComProcTbDimLink"),
    ]
    nine = font(9)
    for row in rows:
        row.props.append(nine)
    widgets += rows
    return W("QWidget", "GeneralSettingsTab", (0, 0, 1360, 663), [window(PAGE), font(10, REGULAR), FILLED], widgets)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    directory = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "Editor", "Forms")
    write_form(directory, settings_view(), 13)
    write_form(directory, scene_settings_tab(), 21)
    write_form(directory, global_settings_tab(), 12)
    write_form(directory, general_settings_tab(), 31)


if __name__ == "__main__":
    main()
