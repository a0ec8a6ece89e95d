// The palette of 16 fixed colours from which the User Assignable page gives one
// key, or a range of keys, its colour. A click on a colour writes its red,
// green and blue (item 173) to every key of the range in one send batch, so
// that the whole choice reaches the processor together, and closes the popup.
//
// The page creates a popup for every opening and deletes it after it has
// hidden; the popup holds no state between openings and never reads the keys'
// colours. Escape and a click outside close it without writing anything.
#pragma once

#include <QDialog>
#include <QList>

#include <memory>

class ColorPushButtonController;
class IMemAPI;
class Ui_UserAssignableColorPopup;

class UserAssignableColorPopup : public QDialog {
    Q_OBJECT

public:
    static constexpr int kColors = 16;

    // first and last: the inclusive range of key indexes a choice writes.
    UserAssignableColorPopup(QWidget* parent, IMemAPI* memAPI, int first, int last);
    ~UserAssignableColorPopup() override;

    // Writes colour `index` (0 to 15) to the range and closes the popup; any
    // other index changes nothing and leaves the popup open.
    void selectColor(int index);

public slots:
    void selectColor1();
    void selectColor2();
    void selectColor3();
    void selectColor4();
    void selectColor5();
    void selectColor6();
    void selectColor7();
    void selectColor8();
    void selectColor9();
    void selectColor10();
    void selectColor11();
    void selectColor12();
    void selectColor13();
    void selectColor14();
    void selectColor15();
    void selectColor16();

private:
    std::unique_ptr<Ui_UserAssignableColorPopup> m_pUi;
    IMemAPI* m_pMemAPI;
    int m_firstKey;
    int m_lastKey;
    // By colour number: entry i is the button of colour i + 1, whatever order
    // the form created them in.
    QList<ColorPushButtonController*> m_buttonList;
};
