// Placeholder of the meter section: the 1360 x 147 strip over the top of the
// main and sub views. The meters land with the meter section's own work.
#pragma once

#include <QWidget>

class EditorWindow;
class IMemAPI;

class MeterSection : public QWidget {
    Q_OBJECT

public:
    MeterSection(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EditorWindow* m_pWindow;
    IMemAPI* m_pMemAPI;
};
