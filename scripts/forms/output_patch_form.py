#!/usr/bin/env python3
"""Writes the forms of the patch view: the output patch page and the view's
own tab strip.

The output page is a fixed grid of three sections (Dante Out in two columns,
Analog Out, AES / EBU Out), each with an orange bar, a bold title, headings
and one 16-pixel row per port (rows 17 pixels apart): number, source button,
lock cell with its padlock, and the port's label. The Dante rows that exist
only at the lower sample rates sit in two containers placed so that their rows
continue the page's grid.

Run from the repository root after changing the layout:
    python3 scripts/forms/output_patch_form.py OutputPatchTab > Editor/Forms/OutputPatchTab.ui
    python3 scripts/forms/output_patch_form.py PatchView > Editor/Forms/PatchView.ui
"""

import sys
from xml.sax.saxutils import escape

ROW_STEP = 17
PAGE_FIRST_ROW_Y = 110
HEADING_Y = 93
TITLE_Y = 56
BAR_TOP = 59

ORANGE_BAR = "#ff9900"


def rgb(hex_colour):
    v = hex_colour.lstrip("#")
    return int(v[0:2], 16), int(v[2:4], 16), int(v[4:6], 16)


def palette(active, disabled):
    """active: roles of the Active and Inactive groups; disabled: of Disabled."""

    def group(tag, roles):
        out = [f"<{tag}>"]
        for role, colour in roles:
            r, g, b = rgb(colour)
            out.append(
                f'<colorrole role="{role}"><brush brushstyle="SolidPattern">'
                f'<color alpha="255"><red>{r}</red><green>{g}</green><blue>{b}</blue></color>'
                f"</brush></colorrole>"
            )
        out.append(f"</{tag}>")
        return "".join(out)

    return (
        '<property name="palette"><palette>'
        + group("active", active)
        + group("inactive", active)
        + group("disabled", disabled)
        + "</palette></property>"
    )


def same(roles):
    return palette(roles, roles)


FILL = '<property name="autoFillBackground"><bool>true</bool></property>'
CENTRED = '<property name="alignment"><set>Qt::AlignHCenter|Qt::AlignVCenter</set></property>'


def text(value):
    return f'<property name="text"><string>{escape(value)}</string></property>'


def pixmap(name):
    return (f'<property name="pixmap"><pixmap resource="../Images/EditorImages.qrc">:/Editor/Images/{name}'
            "</pixmap></property>")


def font(family, points, strategy=False, bold=False):
    parts = []
    if family:
        parts.append(f"<family>{family}</family>")
    parts.append(f"<pointsize>{points}</pointsize>")
    if bold:
        parts.append("<weight>75</weight><bold>true</bold>")
    if strategy:
        parts.append("<stylestrategy>PreferAntialias</stylestrategy>")
    return '<property name="font"><font>' + "".join(parts) + "</font></property>"


class Form:
    def __init__(self):
        self.lines = []
        self.count = 0
        self.names = set()

    def open(self, cls, name, geometry, *props):
        if name in self.names:
            raise SystemExit(f"duplicate object name {name}")
        self.names.add(name)
        self.count += 1
        x, y, w, h = geometry
        self.lines.append(f'<widget class="{cls}" name="{name}">')
        self.lines.append(
            f'<property name="geometry"><rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>'
            "</property>"
        )
        self.lines.extend(p for p in props if p)

    def close(self):
        self.lines.append("</widget>")

    def leaf(self, cls, name, geometry, *props):
        self.open(cls, name, geometry, *props)
        self.close()


def write(out, context, root_props, lines, customwidgets):
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n')
    out.write('<!-- Written by scripts/forms/output_patch_form.py; change the script, not this file. -->\n')
    out.write('<ui version="4.0">\n')
    out.write(f"<class>{context}</class>\n")
    out.write(f'<widget class="QWidget" name="{context}">\n')
    for p in root_props:
        out.write(p + "\n")
    for line in lines:
        out.write(line + "\n")
    out.write("</widget>\n")
    out.write("<customwidgets>\n")
    for line in customwidgets:
        out.write(" " + line + "\n")
    out.write("</customwidgets>\n")
    out.write('<resources><include location="../Images/EditorImages.qrc"/></resources>\n')
    out.write("<connections/>\n")
    out.write("</ui>\n")


def geometry_prop(x, y, w, h):
    return (f'<property name="geometry"><rect><x>{x}</x><y>{y}</y><width>{w}</width><height>{h}</height></rect>'
            "</property>")


# ---- the output patch page -----------------------------------------------------------

PAGE_PALETTE = palette([("Base", "#ffffff"), ("Window", "#878888")], [("Base", "#878888"), ("Window", "#878888")])
BAR_PALETTE = same([("Window", ORANGE_BAR)])
HEADING_PALETTE = same([("WindowText", "#333333")])
LABEL_HEADING_PALETTE = palette([("WindowText", "#333333")], [("WindowText", "#6f6e6b")])
NUMBER_PALETTE = palette(
    [("WindowText", "#333333"), ("Window", "#cccccc")], [("WindowText", "#000000"), ("Window", "#cccccc")]
)
SOURCE_PALETTE = palette(
    [("Button", "#666666"), ("ButtonText", "#ffffff"), ("Highlight", "#019875"), ("HighlightedText", "#ffffff")],
    [("Button", "#000000"), ("ButtonText", "#999999"), ("Highlight", "#019875"), ("HighlightedText", "#ffffff")],
)
CELL_PALETTE = same([("WindowText", "#999999"), ("Window", "#000000")])

PAGE_FONT = font("M+ 1c regular", 10, strategy=True)
TITLE_FONT = font("M+ 1c bold", 10, bold=True)
SMALL_FONT = font(None, 8)

# Columns relative to the section's bar x.
NUMBER_DX, SOURCE_DX, LOCK_DX, LABEL_DX = 5, 25, 154, 174


class Output(Form):
    def bar(self, name, geometry):
        self.leaf("QWidget", name, geometry, BAR_PALETTE, FILL)

    def title(self, name, geometry, caption):
        self.leaf("QLabel", name, geometry, HEADING_PALETTE, TITLE_FONT, text(caption))

    def headings(self, stem, source_x, y):
        """The Source, lock and Label headings over the source column at source_x."""
        self.leaf("QLabel", f"{stem}SourceLabel", (source_x, y, 128, 16), HEADING_PALETTE, CENTRED, text("Source"))
        self.leaf("QLabel", f"{stem}LockLabel", (source_x + LOCK_DX - SOURCE_DX, y, 19, 16),
                  pixmap("icon_lock_bk.png"), CENTRED)
        self.leaf("QLabel", f"{stem}LabelLabel", (source_x + LABEL_DX - SOURCE_DX, y, 128, 16),
                  LABEL_HEADING_PALETTE, CENTRED, text("Label"))

    def numbers(self, stem, ports, origin_x, y_of):
        for n in ports:
            self.leaf("QLabel", f"m_p{stem}{n}Number", (origin_x + NUMBER_DX, y_of(n), 19, 16), NUMBER_PALETTE,
                      SMALL_FONT, FILL, CENTRED, text(str(n)))

    def sources(self, stem, ports, origin_x, y_of):
        for n in ports:
            self.leaf(
                "ColorPushButtonController", f"m_p{stem}{n}Source", (origin_x + SOURCE_DX, y_of(n), 128, 16),
                SOURCE_PALETTE, SMALL_FONT,
                '<property name="focusPolicy"><enum>Qt::ClickFocus</enum></property>',
                FILL,
                '<property name="textAlignment"><set>Qt::AlignLeft|Qt::AlignVCenter</set></property>',
                '<property name="textSingleLine"><bool>true</bool></property>',
                '<property name="textRightMargin"><number>15</number></property>',
                '<property name="pixmaps"><pixmap resource="../Images/EditorImages.qrc">'
                ":/Editor/Images/pulldown_128x16.png</pixmap></property>",
            )

    def locks(self, stem, ports, origin_x, y_of):
        for n in ports:
            self.open("QWidget", f"m_p{stem}{n}LockBackground", (origin_x + LOCK_DX, y_of(n), 19, 16), CELL_PALETTE,
                      FILL)
            # The padlock leaves 4 pixels at each side and 2 above and below.
            self.leaf("QLabel", f"m_p{stem}{n}Lock", (4, 2, 11, 12), pixmap("icon_lock_gray.png"), CENTRED)
            self.close()

    def labels(self, stem, ports, origin_x, y_of, uid):
        for n in ports:
            # Port 1 keeps the default element 0.
            address_x = f'<property name="addressX"><number>{n - 1}</number></property>' if n > 1 else None
            self.leaf("TextLabelController", f"m_p{stem}{n}Label", (origin_x + LABEL_DX, y_of(n), 128, 16),
                      CELL_PALETTE, SMALL_FONT, FILL, address_x,
                      f'<property name="addressName"><string>{uid}</string></property>')

    def rows(self, stem, ports, origin_x, y_of, uid):
        self.numbers(stem, ports, origin_x, y_of)
        self.sources(stem, ports, origin_x, y_of)
        self.locks(stem, ports, origin_x, y_of)
        self.labels(stem, ports, origin_x, y_of, uid)


def page_row_y(first):
    return lambda n: PAGE_FIRST_ROW_Y + ROW_STEP * (n - first)


def bar_height(rows):
    """From the bar's top to the bottom of the last row on the page."""
    return PAGE_FIRST_ROW_Y + ROW_STEP * (rows - 1) + 16 - BAR_TOP


def dante(f):
    uid = "SMD_ITEM_UID_OutPatchDanteDescript"
    bar_x = 7
    f.bar("m_pDanteOutVerticalBar", (bar_x, BAR_TOP, 4, bar_height(16)))
    f.title("m_pDanteOutLabel", (bar_x + 13, TITLE_Y, 81, 16), "Dante Out")
    f.headings("m_pDanteOutLeft", bar_x + SOURCE_DX, HEADING_Y)
    f.numbers("DanteOut", range(1, 17), bar_x, page_row_y(1))

    # Ports 17 to 32 continue the left column; the container's first row sits
    # one pixel below its top, level with where port 17 falls on the page.
    lower_top = page_row_y(1)(17) - 1
    lower_height = 1 + ROW_STEP * 15 + 16
    f.open("QWidget", "m_pDanteOut17To32", (bar_x, lower_top, 302, lower_height))
    f.bar("m_pDanteOut17To32VerticalBar", (0, 0, 4, lower_height))
    f.rows("DanteOut", range(17, 33), 0, lambda n: 1 + ROW_STEP * (n - 17), uid)
    f.close()

    f.sources("DanteOut", range(1, 17), bar_x, page_row_y(1))
    f.locks("DanteOut", range(1, 17), bar_x, page_row_y(1))
    f.labels("DanteOut", range(1, 17), bar_x, page_row_y(1), uid)

    # Ports 33 to 64: a second column (bar x 314, where no bar stands) whose
    # headings fill the container's top row.
    right_x = 314
    container_x = right_x + NUMBER_DX
    f.open("QWidget", "m_pDanteOut33To64", (container_x, HEADING_Y, 297, 560))
    f.headings("m_pDanteOutRight", SOURCE_DX - NUMBER_DX, 0)
    f.rows("DanteOut", range(33, 65), -NUMBER_DX, lambda n: PAGE_FIRST_ROW_Y - HEADING_Y + ROW_STEP * (n - 33), uid)
    f.close()


def single_column(f, stem, title, title_width, bar_x, ports, uid):
    f.bar(f"m_p{stem}VerticalBar", (bar_x, BAR_TOP, 4, bar_height(ports)))
    f.title(f"m_p{stem}Label", (bar_x + 13, TITLE_Y, title_width, 16), title)
    f.headings(f"m_p{stem}", bar_x + SOURCE_DX, HEADING_Y)
    f.rows(stem, range(1, ports + 1), bar_x, page_row_y(1), uid)


def output_patch_tab(out):
    f = Output()
    dante(f)
    single_column(f, "AnalogOut", "Analog Out", 81, 636, 8, "SMD_ITEM_UID_OutPatchAnalogDescript")
    single_column(f, "AESEBUOut", "AES / EBU Out", 111, 958, 16, "SMD_ITEM_UID_OutPatchAesDescript")
    if f.count != 461:
        raise SystemExit(f"{f.count} widgets instead of 461")
    write(out, "OutputPatchTab", [geometry_prop(0, 0, 1360, 663), PAGE_PALETTE, PAGE_FONT, FILL], f.lines, [
        "<customwidget><class>PushButtonController</class><extends>QPushButton</extends>"
        "<header>Controls/PushButtonController.h</header></customwidget>",
        "<customwidget><class>ColorPushButtonController</class><extends>PushButtonController</extends>"
        "<header>Controls/ColorPushButtonController.h</header></customwidget>",
        "<customwidget><class>TextLabelController</class><extends>QWidget</extends>"
        "<header>Controls/TextLabelController.h</header></customwidget>",
    ])


# ---- the patch view's tab strip ----------------------------------------------------------

def patch_view(out):
    grey = same([("Window", "#878888")])
    f = Form()
    f.open("QWidget", "m_pPatch", (0, 34, 1360, 692), same([("Window", "#666666")]), FILL)
    f.leaf("QWidget", "m_pSeparator1", (7, 2, 1, 27), same([("Window", "#3e3e3e")]), FILL)
    f.leaf("QWidget", "m_pSeparator2", (483, 2, 1, 27), same([("Window", "#3e3e3e")]), FILL)
    f.leaf("QLabel", "m_pShadowLabel", (0, 21, 1360, 8), pixmap("shadow1pix.png"),
           '<property name="scaledContents"><bool>true</bool></property>')
    # Created after the shadow, so they lie above it.
    f.leaf("QWidget", "m_pInputPatchSelect", (7, 2, 239, 27), grey, FILL)
    f.leaf("QWidget", "m_pOutputPatchSelect", (246, 2, 239, 27), grey, FILL)
    f.open("ButtonGroupController", "m_pTabButtonGroup", (7, 2, 477, 27),
           palette([("ButtonText", "#000000"), ("HighlightedText", "#ffffff")],
                   [("ButtonText", "#6f6e6b"), ("HighlightedText", "#ffffff")]))
    f.leaf("TabButtonController", "m_pInputPatchButton", (0, 0, 239, 27),
           '<property name="checked"><bool>true</bool></property>', text("Input Patch"))
    f.leaf("TabButtonController", "m_pOutputPatchButton", (239, 0, 239, 27), text("Output Patch"))
    f.close()
    f.close()
    if f.count != 9:
        raise SystemExit(f"{f.count} widgets instead of 9")
    write(out, "PatchView", [geometry_prop(0, 0, 1360, 726), grey, font("M+ 1c regular", 9, strategy=True), FILL],
          f.lines, [
              "<customwidget><class>ButtonGroupController</class><extends>QGroupBox</extends>"
              "<header>Controls/ButtonGroupController.h</header><container>1</container></customwidget>",
              "<customwidget><class>TabButtonController</class><extends>QRadioButton</extends>"
              "<header>Controls/TabButtonController.h</header></customwidget>",
          ])


def main():
    forms = {"OutputPatchTab": output_patch_tab, "PatchView": patch_view}
    if len(sys.argv) != 2 or sys.argv[1] not in forms:
        raise SystemExit("usage: output_patch_form.py OutputPatchTab|PatchView")
    forms[sys.argv[1]](sys.stdout)


if __name__ == "__main__":
    main()
