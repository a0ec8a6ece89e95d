// Placeholder of view 7, InformationView: device information and the firmware
// update land with the information view's work. It already offers the Legal
// button, which every user may use.
#pragma once

#include "EditorView.h"

class EditorWindow;
class QPushButton;

class InformationView : public EditorView {
    Q_OBJECT

public:
    InformationView(EditorWindow* window, IMemAPI* memAPI);

public slots:
    void showLegal();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* m_pLegalButton;
};
