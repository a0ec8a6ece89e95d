// The Speaker Matrix page of the scene settings: for each of the 32
// speaker-matrix inputs its source, channel type, process type, change to IIR,
// filter, cutoff and slope, and beside them the allocation of the speaker sets
// A to D. Rows 17 to 32 sit in a container of their own so that they can be
// hidden as one block at the sample rates with 16 inputs.
//
// The page builds its form: every widget, text, entry list and image, and
// the channel-type binding of each row, which takes effect when the window
// hands its parameter API to every control. The other columns and the
// allocation controls leave the form unbound.
#pragma once

#include <QWidget>

#include <memory>

class EditorWindow;
class IMemAPI;
class Ui_SpeakerMatrixSettingsTab;

class SpeakerMatrixSettingsTab : public QWidget {
    Q_OBJECT

public:
    SpeakerMatrixSettingsTab(QWidget* parent, EditorWindow* window, IMemAPI* memAPI);
    ~SpeakerMatrixSettingsTab() override;

private:
    std::unique_ptr<Ui_SpeakerMatrixSettingsTab> m_pUi;
};
