#!/usr/bin/env python3
"""Writes Editor/Forms/InformationView.ui, the information view's Designer form.

The rows repeat, so the form is kept here as tables and transcribed; edit this
script and run it again rather than editing the .ui by hand:
    python3 scripts/forms/information_view_form.py > Editor/Forms/InformationView.ui
"""
import sys
from xml.sax.saxutils import escape

VIEW = (0x87, 0x88, 0x88)
DARK_TEXT = (0x33, 0x33, 0x33)
ROW = (0x3a, 0x3c, 0x40)
ROW_DISABLED = (0x5c, 0x5e, 0x61)
CAPTION = (0xb4, 0xb7, 0xbb)
VALUE = (0xff, 0xff, 0xff)
DIM = (0x80, 0x80, 0x80)
LINE = (0x3a, 0x3c, 0x40)
BLACK = (0, 0, 0)

out = []
depth = 1


def emit(text):
    out.append(' ' * depth + text)


def open_widget(cls, name):
    global depth
    emit('<widget class="%s" name="%s">' % (cls, name))
    depth += 1


def close_widget():
    global depth
    depth -= 1
    emit('</widget>')


def prop(name, inner):
    emit('<property name="%s">%s</property>' % (name, inner))


def geometry(x, y, w, h):
    prop('geometry', '<rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>' % (x, y, w, h))


def string(name, text, translatable=True):
    prop(name, '<string%s>%s</string>' % ('' if translatable else ' notr="true"', escape(text)))


def number(name, value):
    prop(name, '<number>%d</number>' % value)


def boolean(name, value):
    prop(name, '<bool>%s</bool>' % ('true' if value else 'false'))


def font(points=None, family=None, antialias=False):
    parts = ''
    if family:
        parts += '<family>%s</family>' % escape(family)
    if points:
        parts += '<pointsize>%d</pointsize>' % points
    if antialias:
        parts += '<stylestrategy>PreferAntialias</stylestrategy>'
    prop('font', '<font>%s</font>' % parts)


def colour(rgb):
    return ('<brush brushstyle="SolidPattern"><color alpha="255"><red>%d</red><green>%d</green>'
            '<blue>%d</blue></color></brush>' % rgb)


def palette(active, disabled=None):
    """active: role -> rgb for the Active and Inactive groups; the Disabled
    group takes the same roles with `disabled` laid over them."""
    global depth
    disabled_roles = dict(active)
    disabled_roles.update(disabled or {})
    emit('<property name="palette">')
    depth += 1
    emit('<palette>')
    depth += 1
    for group, roles in (('active', active), ('inactive', active), ('disabled', disabled_roles)):
        emit('<%s>' % group)
        depth += 1
        for role, rgb in roles.items():
            emit('<colorrole role="%s">%s</colorrole>' % (role, colour(rgb)))
        depth -= 1
        emit('</%s>' % group)
    depth -= 1
    emit('</palette>')
    depth -= 1
    emit('</property>')


# ---- widget kinds -----------------------------------------------------------

def group(name, geo):
    open_widget('QWidget', name)
    geometry(*geo)


def group_label(name, text, geo):
    open_widget('QLabel', name)
    geometry(*geo)
    palette({'WindowText': DARK_TEXT}, {'WindowText': DARK_TEXT})
    string('text', text)
    close_widget()


def row(name, geo):
    """Opens a row background; the caller adds its children and closes it."""
    open_widget('QWidget', name)
    geometry(*geo)
    palette({'Window': ROW}, {'Window': ROW_DISABLED})
    boolean('autoFillBackground', True)


def caption(name, text):
    open_widget('QLabel', name)
    geometry(1, 1, 120, 21)
    palette({'WindowText': CAPTION}, {'WindowText': DIM})
    font(9)
    string('text', text)
    prop('indent', '<number>2</number>')
    close_widget()


def value_widget(cls, name, geo, address=None):
    open_widget(cls, name)
    geometry(*geo)
    if cls == 'QLabel':
        # What the processor reports, never markup.
        prop('textFormat', '<enum>Qt::PlainText</enum>')
    palette({'WindowText': VALUE, 'Text': DIM}, {'WindowText': DIM})
    font(9)
    if cls == 'QLabel':
        prop('indent', '<number>4</number>')
    else:
        number('leftMargin', 4)
    if address:
        string('addressName', address, False)
    close_widget()


def line(name, geo):
    open_widget('QWidget', name)
    geometry(*geo)
    palette({'Window': LINE}, {'Window': DIM})
    boolean('autoFillBackground', True)
    close_widget()


BUTTON = ({'Button': (0x37, 0x36, 0x36), 'ButtonText': (0xe8, 0xe8, 0xe8), 'Highlight': (0x01, 0x98, 0x75),
           'HighlightedText': VALUE, 'Base': BLACK},
          {'Button': ROW_DISABLED, 'ButtonText': DIM, 'Base': (0x4a, 0x4a, 0x4a)})


def button(name, geo, text, frame=None):
    open_widget('ColorPushButtonController', name)
    geometry(*geo)
    palette(*BUTTON)
    boolean('autoFillBackground', True)
    font(9)
    string('text', text)
    if frame:
        number('frameThick', frame)
    close_widget()


def text_area(base, area, geo):
    open_widget('QWidget', base)
    geometry(*geo)
    palette({'Window': ROW}, {'Window': ROW_DISABLED})
    boolean('autoFillBackground', True)
    open_widget('QPlainTextEdit', area)
    geometry(0, 0, geo[2], geo[3])
    palette({'Base': ROW, 'Text': VALUE}, {'Base': ROW_DISABLED, 'Text': DIM})
    font(9)
    prop('frameShape', '<enum>QFrame::NoFrame</enum>')
    prop('verticalScrollBarPolicy', '<enum>Qt::ScrollBarAsNeeded</enum>')
    prop('horizontalScrollBarPolicy', '<enum>Qt::ScrollBarAlwaysOff</enum>')
    boolean('readOnly', True)
    prop('textInteractionFlags', '<set>Qt::NoTextInteraction</set>')
    close_widget()
    close_widget()


# ---- the form -------------------------------------------------------------

def form():
    emit('<class>InformationView</class>')
    open_widget('QWidget', 'InformationView')
    geometry(0, 0, 1360, 726)
    palette({'Window': VIEW}, {'Window': VIEW})
    font(10, 'M+ 1c regular', antialias=True)
    boolean('autoFillBackground', True)

    # Its picture (info_back.png) is set when the view is first shown: the
    # window builds every view at start, most of them never shown.
    open_widget('QLabel', 'm_pBackground')
    geometry(0, 0, 1360, 726)
    string('text', '', False)
    close_widget()

    open_widget('QLabel', 'm_pEditorVersionLabel')
    geometry(125, 219, 500, 30)
    palette({'WindowText': DARK_TEXT}, {'WindowText': DARK_TEXT})
    font(18)
    string('text', '', False)
    close_widget()

    button('m_pLegalButton', (33, 224, 78, 21), 'Legal')

    open_widget('QLabel', 'm_pCopyrightLabel')
    geometry(528, 666, 800, 25)
    palette({'WindowText': DARK_TEXT}, {'WindowText': DARK_TEXT})
    font(14)
    string('text', '', False)
    prop('alignment', '<set>Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter</set>')
    close_widget()

    # ---- network rows
    group('m_pStaticIP', (680, 102, 255, 193))
    group_label('m_pStaticIPLabel', 'Static IP (Manual)', (15, 0, 121, 21))
    rows = [
        ('m_pStaticIPAddress', 'IP Address', 22, 'TextEditController', None),
        ('m_pStaticIPSubnetMask', 'Subnet Mask', 48, 'TextEditController', None),
        ('m_pStaticIPGateway', 'Gateway', 74, 'TextEditController', None),
        ('m_pNetworkMode', 'Mode', 106, 'TextLabelController', 'SMD_ITEM_UID_DevIpSelectMode'),
        ('m_pNetworkMACAddress', 'MAC Address', 138, 'QLabel', None),
    ]
    for name, text, y, cls, address in rows:
        row(name + 'Base', (9, y, 246, 23))
        caption(name + 'Label', text)
        value_widget(cls, name, (122, 1, 123, 21), address)
        close_widget()
    line('m_pStaticIPLine1', (0, 33, 9, 1))
    line('m_pStaticIPLine2', (0, 85, 9, 1))
    line('m_pStaticIPLine3', (0, 33, 1, 53))
    button('m_pChangePasscodeButton', (130, 170, 125, 23), 'Change Passcode', 1)
    close_widget()

    # ---- information rows
    group('m_pInformation', (967, 102, 361, 199))
    group_label('m_pInformationLabel', 'Information', (6, 0, 81, 21))
    row('m_pInformationNicknameBase', (0, 22, 361, 23))
    caption('m_pInformationNicknameLabel', 'Nickname')
    value_widget('TextEditController', 'm_pInformationNickname', (122, 1, 238, 21))
    close_widget()
    row('m_pInformationVersionBase', (0, 48, 246, 23))
    caption('m_pInformationVersionLabel', 'Version')
    value_widget('QLabel', 'm_pInformationVersion', (122, 1, 123, 21))
    close_widget()
    line('m_pUpdateLine', (249, 59, 29, 1))
    button('m_pUpdateButton', (281, 48, 80, 23), 'Update', 1)
    for kind, text, y in (('Connect', 'Connect Information', 80), ('Error', 'Error Information', 144)):
        row('m_pInformation%sInformationBaseLeft' % kind, (0, y, 121, 23))
        caption('m_pInformation%sInformationLabel' % kind, text)
        close_widget()
        text_area('m_pInformation%sInformationBaseRight' % kind, 'm_pInformation%sInformation' % kind,
                  (121, y, 240, 55))
    close_widget()

    close_widget()


def main():
    emit('<?xml version="1.0" encoding="UTF-8"?>')
    body = []
    global out, depth
    out = []
    depth = 0
    emit('<?xml version="1.0" encoding="UTF-8"?>')
    emit('<ui version="4.0">')
    depth = 1
    form()
    emit('<customwidgets>')
    for cls, base, header in (('ColorPushButtonController', 'QPushButton', 'Controls/ColorPushButtonController.h'),
                              ('TextLabelController', 'QWidget', 'Controls/TextLabelController.h'),
                              ('TextEditController', 'TextLabelController', 'Controls/TextEditController.h')):
        emit(' <customwidget>')
        emit('  <class>%s</class>' % cls)
        emit('  <extends>%s</extends>' % base)
        emit('  <header>%s</header>' % header)
        emit(' </customwidget>')
    emit('</customwidgets>')
    emit('<resources>')
    emit(' <include location="../Images/EditorImages.qrc"/>')
    emit('</resources>')
    emit('<connections/>')
    depth = 0
    emit('</ui>')
    sys.stdout.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
