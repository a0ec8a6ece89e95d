/*
 * Shows a frameless popup of sixteen fixed colours, each on a button painted in that colour and
 * captioned with its name, and writes the chosen colour to an inclusive range of keys. The
 * constructor binds each button's click to its own one-line slot, which passes the zero-based
 * colour number to selectColor. selectColor writes the colour's red, green and blue as three
 * values per key. It does so inside a SendBatch when the API supports batching, and then closes
 * the popup. kPalette, kNames and the slot table all share one colour index.
 */
#include "Settings/UserAssignableColorPopup.h"

#include <QColor>

#include "Controls/ColorPushButtonController.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"
#include "ui_UserAssignableColorPopup.h"

namespace {

// 0x00RRGGBB, by colour number - 1.
const QRgb kPalette[UserAssignableColorPopup::kColors] = {
    0x001F3F, 0x0074D9, 0x7FDBFF, 0x39CCCC, 0x019875, 0x2ECC40, 0x01FF70, 0xFFDC00,
    0xAA7A40, 0xFF851B, 0xFF4136, 0x85144B, 0xF012BE, 0xB10DC9, 0xAAAAAA, 0xDDDDDD,
};

// Captions in the same order as kPalette, read with fromLocal8Bit by the constructor.
const char* const kNames[UserAssignableColorPopup::kColors] = {
    "Navy", "Blue",   "Aqua",  "Teal",    "Emerald", "Green",  "Lime", "Yellow",
    "Amber", "Orange", "Red",  "Maroon", "Fuchsia", "Purple", "Gray", "Silver",
};

// Holds the send queue of the application's parameter API while it lives, so
// that every write made meanwhile leaves for the processor in one pass. The
// pair is not part of IMemAPI: any other API (a test fake, say) has no queue
// to hold, and its writes go unbatched.
class SendBatch {
public:
    explicit SendBatch(IMemAPI* api)
        : m_api(dynamic_cast<RDQ4MemAPI*>(api))
    {
        if (m_api != nullptr)
            m_api->beginBatchSend();
    }
    // Ends the batch when the object leaves scope, so the queue is released however the writing
    // block is left.
    ~SendBatch()
    {
        if (m_api != nullptr)
            m_api->endBatchSend();
    }
    // Not copyable: a copy would call endBatchSend a second time for a single beginBatchSend.
    SendBatch(const SendBatch&) = delete;
    SendBatch& operator=(const SendBatch&) = delete;

private:
    RDQ4MemAPI* m_api;
};

} // namespace

// first and last are kept as given; when first is greater than last, selectColor's loop runs zero
// times and writes nothing.
UserAssignableColorPopup::UserAssignableColorPopup(QWidget* parent, IMemAPI* memAPI, int first, int last)
    : QDialog(parent, Qt::Popup | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint)
    , m_pUi(new Ui_UserAssignableColorPopup)
    , m_pMemAPI(memAPI)
    , m_firstKey(first)
    , m_lastKey(last)
{
    Ui_UserAssignableColorPopup& ui = *m_pUi;
    ui.setupUi(this);

    // Listed by hand in colour order so that index i lines up with kPalette[i], kNames[i] and
    // kSlots[i] below.
    m_buttonList = {ui.m_pColor1Button,  ui.m_pColor2Button,  ui.m_pColor3Button,  ui.m_pColor4Button,
                    ui.m_pColor5Button,  ui.m_pColor6Button,  ui.m_pColor7Button,  ui.m_pColor8Button,
                    ui.m_pColor9Button,  ui.m_pColor10Button, ui.m_pColor11Button, ui.m_pColor12Button,
                    ui.m_pColor13Button, ui.m_pColor14Button, ui.m_pColor15Button, ui.m_pColor16Button};

    using Slot = void (UserAssignableColorPopup::*)();
    // Static, because the member-pointer table is the same for every popup and need only be built
    // once.
    static const Slot kSlots[kColors] = {
        &UserAssignableColorPopup::selectColor1,  &UserAssignableColorPopup::selectColor2,
        &UserAssignableColorPopup::selectColor3,  &UserAssignableColorPopup::selectColor4,
        &UserAssignableColorPopup::selectColor5,  &UserAssignableColorPopup::selectColor6,
        &UserAssignableColorPopup::selectColor7,  &UserAssignableColorPopup::selectColor8,
        &UserAssignableColorPopup::selectColor9,  &UserAssignableColorPopup::selectColor10,
        &UserAssignableColorPopup::selectColor11, &UserAssignableColorPopup::selectColor12,
        &UserAssignableColorPopup::selectColor13, &UserAssignableColorPopup::selectColor14,
        &UserAssignableColorPopup::selectColor15, &UserAssignableColorPopup::selectColor16,
    };
    for (int i = 0; i < kColors; ++i)
        connect(m_buttonList[i], &ColorPushButtonController::clicked, this, kSlots[i]);

    for (int i = 0; i < kColors; ++i) {
        const QColor colour(kPalette[i]);
        // Captions are white on colours whose HSL lightness is below 128 and black otherwise, so
        // the name stays readable on its own button.
        const QColor caption = colour.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
        ColorPushButtonController* button = m_buttonList[i];
        QPalette palette = button->palette();
        palette.setBrush(QPalette::All, QPalette::Button, colour);
        palette.setBrush(QPalette::All, QPalette::ButtonText, caption);
        // The highlight and its text use the same colours made 40% lighter (factor 140).
        palette.setBrush(QPalette::All, QPalette::Highlight, colour.lighter(140));
        palette.setBrush(QPalette::All, QPalette::HighlightedText, caption.lighter(140));
        button->setPalette(palette);
        button->setText(QString::fromLocal8Bit(kNames[i]));
    }
}

UserAssignableColorPopup::~UserAssignableColorPopup() = default;

void UserAssignableColorPopup::selectColor(int index)
{
    // The unsigned cast turns a negative index into a large value, so one comparison rejects both
    // below 0 and above 15, returning before close().
    if (static_cast<unsigned>(index) >= static_cast<unsigned>(kColors))
        return;
    const QRgb colour = kPalette[index];
    // With no API the popup still closes, having written nothing.
    if (m_pMemAPI != nullptr) {
        // Each key gets three writes, indexes 0 to 2 for red, green and blue; keys 2 to 4 make
        // nine setValue calls, all sent when batch is destroyed at the end of this block, before
        // close().
        SendBatch batch(m_pMemAPI);
        for (int key = m_firstKey; key <= m_lastKey; ++key) {
            m_pMemAPI->setValue(SMD_UserAssignColor, key, 0, qRed(colour));
            m_pMemAPI->setValue(SMD_UserAssignColor, key, 1, qGreen(colour));
            m_pMemAPI->setValue(SMD_UserAssignColor, key, 2, qBlue(colour));
        }
    }
    // Only hides: the page deletes the popup once the hide has been handled.
    close();
}

// Each slot fixes one zero-based colour number: selectColor1 picks kPalette[0].
void UserAssignableColorPopup::selectColor1() { selectColor(0); }
void UserAssignableColorPopup::selectColor2() { selectColor(1); }
void UserAssignableColorPopup::selectColor3() { selectColor(2); }
void UserAssignableColorPopup::selectColor4() { selectColor(3); }
void UserAssignableColorPopup::selectColor5() { selectColor(4); }
void UserAssignableColorPopup::selectColor6() { selectColor(5); }
void UserAssignableColorPopup::selectColor7() { selectColor(6); }
void UserAssignableColorPopup::selectColor8() { selectColor(7); }
void UserAssignableColorPopup::selectColor9() { selectColor(8); }
void UserAssignableColorPopup::selectColor10() { selectColor(9); }
void UserAssignableColorPopup::selectColor11() { selectColor(10); }
void UserAssignableColorPopup::selectColor12() { selectColor(11); }
void UserAssignableColorPopup::selectColor13() { selectColor(12); }
void UserAssignableColorPopup::selectColor14() { selectColor(13); }
void UserAssignableColorPopup::selectColor15() { selectColor(14); }
void UserAssignableColorPopup::selectColor16() { selectColor(15); }
