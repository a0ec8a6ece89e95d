#!/usr/bin/env python3
"""Writes Editor/Forms/MeterSection.ui, the form of the meter strip.

The strip repeats one column 32 times and a few label families on both edges;
writing those by hand in Designer invites slips in the geometry, so the table
below is the source and the .ui is regenerated from it:

    python3 scripts/forms/meter_section_form.py

Widgets are written in creation order: a later sibling lies above an earlier one.
"""
import os
import sys
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "Editor", "Forms", "MeterSection.ui")

QRC = "../Images/EditorImages.qrc"
SCALE = [5, 10, 15, 20, 30, 40]
SCALE_LABEL_Y = [34, 45, 55, 65, 84, 98]
SCALE_LINE_Y = [43, 54, 64, 74, 93, 107]
GREY_TEXT = (176, 176, 176)


def color(rgb):
    r, g, b = rgb
    return ('<color alpha="255"><red>%d</red><green>%d</green><blue>%d</blue></color>' % (r, g, b))


def palette(roles, disabled=None):
    """roles: {role: rgb} for every colour group; disabled overrides roles there."""
    def group(tag, values):
        body = "".join('<colorrole role="%s"><brush brushstyle="SolidPattern">%s</brush></colorrole>'
                       % (role, color(rgb)) for role, rgb in values.items())
        return "<%s>%s</%s>" % (tag, body, tag)
    dis = dict(roles)
    dis.update(disabled or {})
    return ('<property name="palette"><palette>%s%s%s</palette></property>'
            % (group("active", roles), group("inactive", roles), group("disabled", dis)))


def geometry(x, y, w, h):
    return ('<property name="geometry"><rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>'
            '</property>' % (x, y, w, h))


def font(points=None, family=None, antialias=False):
    parts = []
    if family:
        parts.append("<family>%s</family>" % escape(family))
    if points:
        parts.append("<pointsize>%d</pointsize>" % points)
    if antialias:
        parts.append("<stylestrategy>PreferAntialias</stylestrategy>")
    return '<property name="font"><font>%s</font></property>' % "".join(parts)


def prop(name, kind, value, notr=False):
    if kind == "string":
        attr = ' notr="true"' if notr else ""
        return '<property name="%s"><string%s>%s</string></property>' % (name, attr, escape(value))
    if kind == "pixmap":
        return '<property name="%s"><pixmap resource="%s">%s</pixmap></property>' % (name, QRC, value)
    return '<property name="%s"><%s>%s</%s></property>' % (name, kind, value, kind)


class Widget:
    def __init__(self, cls, name, props, children=None):
        self.cls, self.name, self.props, self.children = cls, name, props, children or []

    def write(self, out, depth):
        pad = " " * depth
        out.append('%s<widget class="%s" name="%s">' % (pad, self.cls, self.name))
        for p in self.props:
            out.append(pad + " " + p)
        for child in self.children:
            child.write(out, depth + 1)
        out.append(pad + "</widget>")

    def count(self):
        return 1 + sum(c.count() for c in self.children)


def label(name, rect, text, points, align="Qt::AlignCenter"):
    return Widget("QLabel", name, [geometry(*rect), font(points), palette({"WindowText": GREY_TEXT}),
                                   prop("text", "string", text), prop("alignment", "set", align)])


def filled(name, rect, roles):
    return Widget("QWidget", name, [geometry(*rect), palette(roles), prop("autoFillBackground", "bool", "true")])


def meter_background(name, rect):
    return Widget("QLabel", name, [geometry(*rect), prop("pixmap", "pixmap", ":/Editor/Images/meter_back.png")])


def bound(uid, x):
    # The form sets addressX only where it is not 0; addressName is a
    # translatable string so that it lands in the translation step.
    props = []
    if x != 0:
        props.append(prop("addressX", "number", x))
    props.append(prop("addressName", "string", "SMD_ITEM_UID_" + uid))
    return props


def scale_labels(side, x):
    align = "Qt::AlignRight|Qt::AlignVCenter"
    out = [label("m_pMeterLevel%sLabelMinus%d" % (side, n), (x, y, 16, 16), "-%d" % n, 7, align)
           for n, y in zip(SCALE, SCALE_LABEL_Y)]
    out.append(label("m_pMeterLevel%sLabeldB" % side, (x, 125, 16, 16), "dB", 7, align))
    return out


def solo_mute_group():
    def button(name, y, text, highlight):
        return Widget("ColorPushButtonController", name, [
            geometry(0, y, 32, 13),
            prop("text", "string", text),
            prop("checkable", "bool", "true"),
            prop("autoExclusive", "bool", "true"),
            prop("autoToolTip", "bool", "false"),
            palette({"Button": (55, 54, 54), "ButtonText": (153, 153, 153), "Highlight": highlight,
                     "HighlightedText": (255, 255, 255)}),
        ])
    return Widget("ButtonGroupController", "m_pSoloMuteButtonGroup", [
        geometry(5, 5, 32, 26),
        prop("title", "string", "", notr=True),
        prop("flat", "bool", "true"),
        prop("maximumValue", "number", 2),
    ] + bound("MonProcMainMonSoloSwMode", 0), [
        button("m_pSoloButton", 0, "SOLO", (1, 152, 117)),
        button("m_pMuteButton", 13, "MUTE", (229, 185, 6)),
    ])


def column(n):
    base = "m_pMonitorOutput%d" % n
    x = n - 1
    children = [
        Widget("TextLabelController", base + "Label", [
            geometry(10, 13, 16, 85),
            prop("orientation", "enum", "Qt::Vertical"),
            # 7 points: the longest generated name ("Main Monitor 01") fits the
            # 85 pixels in the editor's substitute for the design font.
            font(7),
            palette({"Text": (102, 102, 102)}),
        ] + bound("MonMtrxOutLabel", x)),
        Widget("ColorPushButtonController", base + "SoloMuteButton", [
            geometry(2, 100, 24, 13),
            prop("text", "string", "S"),
            prop("checkable", "bool", "true"),
            prop("autoToolTip", "bool", "false"),
            prop("autoFillBackground", "bool", "true"),
            palette({"Button": (55, 54, 54), "ButtonText": (142, 142, 142), "Highlight": (1, 152, 117),
                     "HighlightedText": (255, 255, 255)}),
        ] + bound("MonProcMainMonSoloSwOn", x)),
        meter_background(base + "MeterBackground", (27, 13, 8, 100)),
        Widget("PushButtonController", base + "OscillatorButton", [
            geometry(23, 116, 15, 15),
            prop("checkable", "bool", "true"),
            prop("pixmaps", "pixmap", ":/Editor/Images/btn_OSC.png"),
        ] + bound("MonProcMtrxOutOscInt", x)),
    ]
    return Widget("QWidget", base, [geometry(38 + 37 * (n - 1), 12, 38, 132),
                                    prop("focusPolicy", "enum", "Qt::ClickFocus")], children)


def build():
    labels = []
    labels += scale_labels("Left", 5)
    labels += [filled("m_pMeterLineMinus%d" % n, (27, y, 1306, 1), {"Window": (38, 38, 38)})
               for n, y in zip(SCALE, SCALE_LINE_Y)]
    labels.append(label("m_pDownmixOutUpperLabel", (1235, 0, 51, 16), "Downmix", 8))
    labels.append(label("m_pDownmixOutLowerLabel", (1235, 10, 51, 16), "Out", 7))
    labels.append(label("m_pHeadphoneLabel", (1300, 0, 21, 16), "HP", 8))
    for name, x, text in (("m_pDownmixOutLeftLabel", 1240, "L"), ("m_pDownmixOutRightLabel", 1265, "R"),
                          ("m_pHeadphoneLeftLabel", 1290, "L"), ("m_pHeadphoneRightLabel", 1315, "R")):
        labels.append(label(name, (x, 127, 16, 16), text, 7))
    labels += scale_labels("Right", 1340)
    labels.append(filled("m_pMeterUnderLine", (0, 145, 1360, 2), {"Window": (51, 51, 51)}))
    labels.append(solo_mute_group())
    labels += [column(n) for n in range(1, 33)]
    labels.append(filled("m_pDragIndexBar", (37, 27, 2, 117), {"Base": (255, 255, 255), "Window": (255, 255, 255)}))

    top = [Widget("QWidget", "m_pLabels", [geometry(0, 0, 1360, 147)], labels)]
    top += [meter_background("m_pMonitorOutput%dMeterBackground" % (33 + i), (1244 + 25 * i, 25, 8, 100))
            for i in range(4)]

    form = Widget("QWidget", "MeterSection", [
        geometry(0, 0, 1360, 147),
        prop("acceptDrops", "bool", "true"),
        prop("autoFillBackground", "bool", "true"),
        palette({"WindowText": (255, 255, 255), "Base": (255, 255, 255), "Window": (0, 0, 0)},
                {"WindowText": (111, 110, 107)}),
        font(8, "M+ 1c regular", antialias=True),
    ], top)
    return form


def main():
    form = build()
    widgets = form.count() - 1
    if widgets != 197:
        sys.exit("the meter section form has %d widgets, expected 197" % widgets)
    out = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">', "<class>MeterSection</class>"]
    form.write(out, 0)
    out += [
        "<customwidgets>",
        " <customwidget><class>PushButtonController</class><extends>QPushButton</extends>"
        "<header>Controls/PushButtonController.h</header></customwidget>",
        " <customwidget><class>ColorPushButtonController</class><extends>PushButtonController</extends>"
        "<header>Controls/ColorPushButtonController.h</header></customwidget>",
        " <customwidget><class>ButtonGroupController</class><extends>QGroupBox</extends>"
        "<header>Controls/ButtonGroupController.h</header><container>1</container></customwidget>",
        " <customwidget><class>TextLabelController</class><extends>QWidget</extends>"
        "<header>Controls/TextLabelController.h</header></customwidget>",
        "</customwidgets>",
        '<resources><include location="%s"/></resources>' % QRC,
        "<connections/>",
        "</ui>",
    ]
    with open(OUT, "w", encoding="utf-8") as f:
        f.write("\n".join(out) + "\n")
    print("%s: %d widgets" % (os.path.normpath(OUT), widgets))


if __name__ == "__main__":
    main()
