#!/usr/bin/env python3
"""Writes Editor/Forms/SubView.ui, the sub view's Designer form.

The form has about 160 widgets that repeat per channel, so it is kept here as
tables and transcribed; edit this script and run it again rather than editing
the .ui by hand:
    python3 scripts/forms/subview_form.py > Editor/Forms/SubView.ui
"""
import sys
from xml.sax.saxutils import escape

PANEL = (38, 38, 38)
BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
TITLE = (153, 153, 153)
CAPTION = (141, 141, 141)
TITLE_DISABLED = (120, 120, 120)

KNOB_X = [52, 120, 188, 255, 323, 390, 458, 525]
KNOB_Y = 39
NUMBER_Y = 20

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


def prop(name, inner, stdset=True):
    emit('<property name="%s"%s>%s</property>' % (name, '' if stdset else ' stdset="0"', inner))


def geometry(x, y, w, h):
    prop('geometry', '<rect><x>%d</x><y>%d</y><width>%d</width><height>%d</height></rect>' % (x, y, w, h))


def string(name, text, translatable=True):
    text = escape(text)
    if translatable:
        prop(name, '<string>%s</string>' % text)
    else:
        prop(name, '<string notr="true">%s</string>' % text)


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

def panel(name, x, y, w, h):
    open_widget('QWidget', name)
    geometry(x, y, w, h)
    palette({'Window': PANEL})
    boolean('autoFillBackground', True)


def line(name, y, w, h=1):
    open_widget('QWidget', name)
    geometry(0, y, w, h)
    palette({'Window': BLACK})
    boolean('autoFillBackground', True)
    close_widget()


def title(name, text, w, rgb=TITLE, geo=None):
    open_widget('QLabel', name)
    geometry(*(geo or (10, 0, w - 20, 20)))
    palette({'WindowText': rgb}, {'WindowText': TITLE_DISABLED})
    string('text', text)
    prop('alignment', '<set>Qt::AlignLeading|Qt::AlignLeft|Qt::AlignVCenter</set>')
    close_widget()


def centred_label(name, text, geo, rgb=TITLE):
    open_widget('QLabel', name)
    geometry(*geo)
    palette({'WindowText': rgb}, {'WindowText': TITLE_DISABLED})
    string('text', text)
    prop('alignment', '<set>Qt::AlignCenter</set>')
    close_widget()


KNOB_ACTIVE = {'WindowText': TITLE, 'Text': BLACK, 'ButtonText': BLACK, 'Base': BLACK,
               'Window': PANEL, 'Highlight': (0, 158, 230)}
KNOB_DISABLED = {'WindowText': BLACK, 'Text': (121, 121, 121), 'ButtonText': (124, 124, 124),
                 'Highlight': (0, 56, 99)}


def knob(name, x, y, uid, ax=0, ay=0, suffix='dB', appearance='Pan', points=8):
    open_widget('KnobController', name)
    geometry(x, y, 54, 52)
    palette(KNOB_ACTIVE, KNOB_DISABLED)
    font(points)
    string('addressName', 'SMD_ITEM_UID_' + uid)
    if ax:
        number('addressX', ax)
    if ay:
        number('addressY', ay)
    prop('appearanceType', '<enum>KnobController::%s</enum>' % appearance)
    string('suffix', suffix)
    close_widget()


# Button colour sets: (unlit Button, ButtonText, lit Highlight, HighlightedText) and
# the Disabled group's changes. Base is the frame colour.
MUTE = ({'Button': (236, 105, 65), 'ButtonText': WHITE, 'Highlight': (55, 54, 54),
         'HighlightedText': (153, 153, 153), 'Base': BLACK},
        {'Button': PANEL, 'Highlight': PANEL, 'HighlightedText': BLACK})
SWITCH = ({'Button': (55, 54, 54), 'ButtonText': (153, 153, 153), 'Highlight': (1, 152, 117),
           'HighlightedText': WHITE, 'Base': BLACK},
          {'Button': PANEL, 'Highlight': PANEL, 'ButtonText': BLACK, 'HighlightedText': BLACK})
CHOICE = (SWITCH[0], {'ButtonText': (111, 110, 107), 'Highlight': (190, 202, 218)})
STORE = ({'Button': (55, 54, 54), 'ButtonText': (153, 153, 153), 'Highlight': (255, 153, 0),
          'HighlightedText': WHITE, 'Base': BLACK},
         {'Button': PANEL, 'ButtonText': BLACK, 'Highlight': (190, 202, 218)})
TALKBACK = ({'Button': (65, 77, 87), 'ButtonText': (122, 126, 129), 'Highlight': (1, 152, 117),
             'HighlightedText': WHITE, 'Base': BLACK},
            {'Button': PANEL, 'ButtonText': BLACK, 'Highlight': (51, 153, 255)})


def button(name, geo, text, colours, uid=None, ax=0, checkable=True, frame=1, points=8,
           exclusive=False):
    open_widget('ColorPushButtonController', name)
    geometry(*geo)
    palette(*colours)
    # The unlit face is the palette's Button colour, filled behind the caption.
    boolean('autoFillBackground', True)
    if points:
        font(points)
    string('text', text)
    if checkable:
        boolean('checkable', True)
    if exclusive:
        boolean('autoExclusive', True)
    if uid:
        string('addressName', 'SMD_ITEM_UID_' + uid)
    if ax:
        number('addressX', ax)
    if frame:
        number('frameThick', frame)
    close_widget()


def knob_row(panel_name, geo, title_name, title_text, prefix, uid):
    panel(panel_name, *geo)
    title(title_name, title_text, geo[2], CAPTION)
    for n in range(1, 9):
        x = KNOB_X[n - 1]
        centred_label('m_p%s%dLabel' % (prefix, n), str(n), (x + 19, NUMBER_Y, 16, 22))
        knob('m_p%s%dKnob' % (prefix, n), x, KNOB_Y, uid, n - 1)


def mute_row(kind, uid, auto_cut):
    for n in range(1, 9):
        geo = (44 + 68 * (n - 1), 91, 68, 21)
        button('m_p%sCUT%dButton' % (kind, n), geo, 'MUTE', MUTE, uid, n - 1)
        if auto_cut:
            open_widget('QLabel', 'm_pSLSAutoCut%dLabel' % n)
            geometry(*geo)
            palette({'Window': (236, 105, 65), 'WindowText': BLACK}, {'WindowText': (106, 104, 100)})
            font(8)
            boolean('autoFillBackground', True)
            string('text', 'MUTE')
            prop('alignment', '<set>Qt::AlignCenter</set>')
            close_widget()


# ---- the form -------------------------------------------------------------

def form():
    global depth
    emit('<class>SubView</class>')
    open_widget('QWidget', 'SubView')
    geometry(0, 0, 1360, 726)
    palette({'Window': BLACK, 'Base': WHITE}, {'Base': BLACK})
    font(10, 'M+ 1c regular', antialias=True)
    boolean('autoFillBackground', True)

    panel('m_freeWidget', 4, 148, 1146, 7); close_widget()
    panel('m_MonitorSourceWidget', 4, 157, 633, 21)
    title('m_pMonitorSourceLabel', 'Monitor', 633)
    close_widget()
    knob_row('m_MonitorSourceTrimWidget', (4, 180, 633, 90), 'm_pMonitorSourceTrimLabel',
             'Monitor Source Trim', 'Trim', 'MonMtrxMainMonSourceTrim')
    close_widget()
    knob_row('m_CueSourceTrimWidget', (4, 271, 633, 90), 'm_pCueSourceTrimLabel',
             'Cue Source Trim', 'CueTrim', 'MonMtrxCueSourceTrim')
    close_widget()
    knob_row('m_CueSendWidget', (4, 362, 633, 113), 'm_pCueSendLabel', 'Cue Output Trim',
             'CueSend', 'ComProcCueChAtt')
    line('m_CueSendBKLine', 91, 633)
    line('m_CueSendBKLine_2', 111, 633)
    mute_row('Cue', 'ComProcCueOnForGui', False)
    close_widget()
    knob_row('m_SLSSendWidget', (4, 475, 633, 113), 'm_pSLSSendLabel', 'Studio Speaker Output Trim',
             'SLSSend', 'ComProcSlsChAtt')
    line('m_SLSSendBKLine', 91, 633)
    line('m_SLSSendBKLine_2', 111, 633)
    mute_row('SLS', 'ComProcSlsOnForGui', True)
    close_widget()

    panel('m_LipSyncDelayWidget', 4, 588, 633, 113)
    title('m_pLipSyncDelayLabel', 'Lip Sync Delay', 633, CAPTION, (10, 0, 160, 20))
    knob('m_pLipSyncKnob', 52, KNOB_Y, 'MonProcMainMonLipSyncDlyExt', suffix='ms',
         appearance='Normal', points=7)
    centred_label('m_pLFETrimLabel', 'LFE Trim', (180, 70, 68, 22), CAPTION)
    centred_label('m_pLFEFilterLabel', 'LFE Filter', (316, 70, 68, 22), CAPTION)
    line('m_LipSynkDelayBKLine', 93, 633)
    button('m_pLFETrimButton', (180, 93, 68, 21), 'ON', SWITCH, 'SpProcLfeTrimOn')
    button('m_pLFEFilterButton', (316, 93, 68, 21), 'ON', SWITCH, 'SpProcLfeFilter')
    close_widget()
    panel('m_freeWidget2', 4, 702, 633, 21); close_widget()

    panel('m_OSCSourceWidget', 640, 157, 140, 21)
    title('m_pOSCSourceLabel', 'Oscillator', 140)
    close_widget()
    panel('m_freeWidget3', 640, 180, 140, 14); close_widget()
    open_widget('ButtonGroupController', 'm_pOSCButtonGroup')
    geometry(640, 195, 140, 153)
    string('addressName', 'SMD_ITEM_UID_MonProcOscSourceSel')
    choices = [('m_p50HzButton', '50Hz'), ('m_p100HzButton', '100Hz'), ('m_p400HzButton', '400Hz'),
               ('m_p1kHzButton', '1kHz'), ('m_p10kHzButton', '10kHz'),
               ('m_p2kHzButton', 'Pink Noise(500Hz-2kHz)'), ('m_p20kHzButton', 'Pink Noise(20Hz-20kHz)')]
    for k, (name, text) in enumerate(choices):
        button(name, (0, 22 * k, 140, 21), text, CHOICE, frame=0, exclusive=True)
    close_widget()
    panel('m_freeWidget4', 640, 349, 140, 374)
    title('m_pOSCTrimLabel', 'Oscillator Trim', 140, CAPTION)
    knob('m_pOSCKnob', 45, KNOB_Y, 'MonProcOscTrim', appearance='Normal')
    close_widget()

    panel('m_SnapShotWidget', 783, 157, 185, 21)
    title('m_pSnapShotLabel', 'Snapshot', 185)
    close_widget()
    button('m_pStoreButton', (969, 157, 78, 21), 'Store', STORE, checkable=False, frame=0)
    button('m_pRecallButton', (1048, 157, 78, 21), 'Recall', STORE, checkable=False, frame=0)
    panel('m_freeWidget5', 1127, 157, 23, 21); close_widget()

    panel('m_SnapShotListBackGround', 783, 180, 367, 543)
    header = {'WindowText': (238, 238, 238), 'Window': (102, 102, 102)}
    for name, text, geo in (('m_pNoLabel', 'No', (23, 15, 45, 22)),
                            ('m_pNameLabel', 'Name', (69, 15, 220, 22)),
                            ('m_pLockLabel', '', (290, 15, 54, 22))):
        open_widget('QLabel', name)
        geometry(*geo)
        palette(header)
        boolean('autoFillBackground', True)
        string('text', text, translatable=bool(text))
        prop('alignment', '<set>Qt::AlignCenter</set>')
        close_widget()
    open_widget('QLabel', 'm_LockIcon')
    geometry(311, 20, 11, 12)
    string('text', '', translatable=False)
    prop('pixmap', '<pixmap>:/Editor/Images/icon_lock_bk.png</pixmap>')
    close_widget()
    open_widget('QScrollArea', 'm_pSnapShotList')
    geometry(21, 39, 342, 463)
    prop('frameShape', '<enum>QFrame::NoFrame</enum>')
    prop('verticalScrollBarPolicy', '<enum>Qt::ScrollBarAsNeeded</enum>')
    prop('horizontalScrollBarPolicy', '<enum>Qt::ScrollBarAlwaysOff</enum>')
    boolean('widgetResizable', False)
    open_widget('QWidget', 'm_pSnapShotScrollArea')
    geometry(0, 0, 325, 463)
    close_widget()
    close_widget()
    close_widget()

    panel('m_TalkbackWidget', 1153, 157, 205, 375)
    title('m_pTalkBackLabel', 'Talkback', 205)
    line('m_TalkbackBKLine', 21, 205, 2)
    for n in range(1, 9):
        geo = (26 if n % 2 else 110, 38 + 84 * ((n - 1) // 2), 70, 70)
        button('m_pTalkback%dButton' % n, geo, 'Talkback\nDest %d' % n, TALKBACK,
               'ComProcTbDestOnForGui', n - 1, points=None)
    close_widget()
    panel('m_freeWidget7', 1153, 148, 205, 7); close_widget()
    panel('m_TBTrimWidget', 1153, 533, 205, 190)
    title('m_pTBTrimLabel', 'Trim', 205)
    line('m_TrimBKLine', 21, 205)
    labels = iter(('m_pTrim1Label_2', 'm_pTrim2Label_2', 'm_pTrim3Label_2', 'm_pTrim4Label_2'))
    for i in (1, 2):
        y = 53 if i == 1 else 131
        for j in (1, 2):
            x = 40 if j == 1 else 107
            centred_label(next(labels), '%d-%d' % (i, j), (x + 12, y - 19, 31, 22))
            knob('m_pTbTrim%d%dKnob' % (i, j), x, y, 'ComProcTbDestLevel', i - 1, j - 1)
    close_widget()
    close_widget()


def main():
    form()
    header = ['<?xml version="1.0" encoding="UTF-8"?>', '<ui version="4.0">']
    custom = """ <customwidgets>
  <customwidget>
   <class>KnobController</class>
   <extends>QWidget</extends>
   <header>Controls/KnobController.h</header>
  </customwidget>
  <customwidget>
   <class>ColorPushButtonController</class>
   <extends>QPushButton</extends>
   <header>Controls/ColorPushButtonController.h</header>
  </customwidget>
  <customwidget>
   <class>ButtonGroupController</class>
   <extends>QGroupBox</extends>
   <header>Controls/ButtonGroupController.h</header>
   <container>1</container>
  </customwidget>
 </customwidgets>
 <resources/>
 <connections/>
</ui>"""
    sys.stdout.write('\n'.join(header + out) + '\n' + custom + '\n')


if __name__ == '__main__':
    main()
