// The one-line field in which the crosspoint matrix editor takes a typed send
// level. The owner binds it to a level with beginEdit, places, selects, shows
// and focuses it, and connects editingFinished() to commit on Enter. Focus
// leaving the field commits it (unless the focus goes to a pop-up); Escape
// hides it without writing.
#pragma once

#include <QLineEdit>

#include "RDQ4/IMemAPI.h"

class MonMatrixTextEdit : public QLineEdit {
    Q_OBJECT

public:
    // owner: the matrix editor, which becomes the parent and is repainted
    // after each commit. memAPI is not owned and may be null.
    MonMatrixTextEdit(QWidget* owner, IMemAPI* memAPI);

    IMemAPI* memAPI() const { return m_memAPI; }
    void setMemAPI(IMemAPI* memAPI) { m_memAPI = memAPI; }
    int address() const { return m_address; }
    int addressX() const { return m_addressX; }
    int addressY() const { return m_addressY; }

    // Binds the field to a level and shows the level's text.
    void beginEdit(int item, int addressX, int addressY);

public slots:
    // Writes the text to the bound level (the API parses it with the level's
    // value-text rules; a text it cannot parse changes nothing) and repaints
    // the owner.
    void commitEdit();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* m_owner;
    IMemAPI* m_memAPI;
    int m_address = 0;
    int m_addressX = 0;
    int m_addressY = 0;
};
