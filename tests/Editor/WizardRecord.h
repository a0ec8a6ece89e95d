// The setup wizard's answer record as a plain value for test tables: read from
// and written into a wizard, built by small edits of the fresh record, and
// described as text so that a failed comparison shows what differs. The
// answers' routing and port codes are written by the numbers the menus show.
#pragma once

#include <QMetaType>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

#include "Wizard/SetupWizard.h"

struct WizardRecord {
    int sampleRate = 1;
    int speakerFormat = 0;
    int channelOrder = 0;
    int lfeFilter = 0;
    int lfeTrim = 0;
    int bassManagement = 0;
    std::array<SetupWizard::MonitorSourceChoice, 8> monitorSources{};
    std::array<int, 4> speakerSetPorts{};
    std::array<SetupWizard::CueMixChoice, 4> cueMixes{};
    std::array<int, 4> cueMixDestinations{};
    int talkbackMicSource = 0;

    static WizardRecord of(const SetupWizard& w)
    {
        WizardRecord r;
        r.sampleRate = w.sampleRate;
        r.speakerFormat = w.speakerFormat;
        r.channelOrder = w.channelOrder;
        r.lfeFilter = w.lfeFilter;
        r.lfeTrim = w.lfeTrim;
        r.bassManagement = w.bassManagement;
        r.monitorSources = w.monitorSources;
        r.speakerSetPorts = w.speakerSetPorts;
        r.cueMixes = w.cueMixes;
        r.cueMixDestinations = w.cueMixDestinations;
        r.talkbackMicSource = w.talkbackMicSource;
        return r;
    }

    void writeTo(SetupWizard& w) const
    {
        w.sampleRate = sampleRate;
        w.speakerFormat = speakerFormat;
        w.channelOrder = channelOrder;
        w.lfeFilter = lfeFilter;
        w.lfeTrim = lfeTrim;
        w.bassManagement = bassManagement;
        w.monitorSources = monitorSources;
        w.speakerSetPorts = speakerSetPorts;
        w.cueMixes = cueMixes;
        w.cueMixDestinations = cueMixDestinations;
        w.talkbackMicSource = talkbackMicSource;
    }

    // A copy with `edit` applied.
    WizardRecord with(const std::function<void(WizardRecord&)>& edit) const
    {
        WizardRecord r = *this;
        edit(r);
        return r;
    }

    // Every field, one line each for the arrays' entries that are set.
    QString describe() const
    {
        QStringList lines;
        lines << QStringLiteral("rate %1, speakers %2 order %3, lfe filter %4 trim %5 bass %6, talkback %7")
                     .arg(sampleRate)
                     .arg(speakerFormat)
                     .arg(channelOrder)
                     .arg(lfeFilter)
                     .arg(lfeTrim)
                     .arg(bassManagement)
                     .arg(talkbackMicSource);
        for (int i = 0; i < 8; ++i) {
            const auto& s = monitorSources[i];
            if (s.format != 0 || s.firstSource != 0 || !s.label.isEmpty())
                lines << QStringLiteral("source %1: format %2 from %3 '%4'").arg(i + 1).arg(s.format).arg(s.firstSource).arg(s.label);
        }
        lines << QStringLiteral("speaker sets %1 %2 %3 %4")
                     .arg(speakerSetPorts[0])
                     .arg(speakerSetPorts[1])
                     .arg(speakerSetPorts[2])
                     .arg(speakerSetPorts[3]);
        for (int c = 0; c < 4; ++c) {
            if (cueMixes[c].format != 0 || cueMixes[c].firstSource != 0 || cueMixDestinations[c] != 0)
                lines << QStringLiteral("cue %1: format %2 from %3 to %4")
                             .arg(c + 1)
                             .arg(cueMixes[c].format)
                             .arg(cueMixes[c].firstSource)
                             .arg(cueMixDestinations[c]);
        }
        return lines.join(QLatin1Char('\n'));
    }
};
Q_DECLARE_METATYPE(WizardRecord)

// An edit of the record, for tables of answers.
using Edit = std::function<void(WizardRecord&)>;
Q_DECLARE_METATYPE(Edit)

using Source = SetupWizard::MonitorSourceChoice;
using Cue = SetupWizard::CueMixChoice;

// Routing and port codes by their port numbers.
constexpr int analog(int n) { return n; }
constexpr int aes(int n) { return 8 + n; }
constexpr int dante(int n) { return 24 + n; }

// A monitor source answer.
inline Source src(int format, int firstSource, const QString& label = QString())
{
    Source s;
    s.format = format;
    s.firstSource = firstSource;
    s.label = label;
    return s;
}
