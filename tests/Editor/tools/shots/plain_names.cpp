// Names from a processor and from a project file, shown as the names:
//   plain-1-*  the cover while synchronising with a processor named
//              "R&B <b>x</b><img src=r.png>", a picture r.png lying in the
//              working folder: the caption reads the name, no picture, and
//              "Syncing With" stays readable;
//   plain-2-*  the input patch page with Analog In 1 labelled "R&B" as monitor
//              matrix input 1's source: the caption reads "R&B" (enlarged in
//              -caption-3x), and the whole screen after Alt+B shows no source
//              menu.
// Everything it changes is put back; a picture it wrote is removed.
#include "../ScreenshotSteps.h"

#include "AttachedProcessor.h"
#include "Controls/AbstractMenuModule.h"
#include "EditorWindow.h"
#include "ParameterMemory/SmdItems.h"
#include "RDQ4/RDQ4MemAPI.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QTimer>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <string>

namespace {

void grabWindow(ShotContext& c, const QString& name)
{
    c.window.grab(QRect(0, 0, EditorWindow::kWidth, EditorWindow::kHeight)).save(c.dir + QLatin1Char('/') + name);
}

// A picture no one can miss, where a rich-text label would load it from.
bool writePicture(const QString& path)
{
    QPixmap picture(160, 160);
    picture.fill(Qt::yellow);
    QPainter painter(&picture);
    painter.setPen(QPen(Qt::red, 12));
    painter.drawLine(0, 0, 160, 160);
    painter.drawLine(0, 160, 160, 0);
    painter.end();
    return picture.save(path, "PNG");
}

const ShotRegistration registration("plain-names", [](ShotContext& c, std::function<void()> next) {
    const QString picture = QDir::current().filePath(QStringLiteral("r.png"));
    const bool ownPicture = !QFileInfo::exists(picture) && writePicture(picture);

    auto processor = std::make_shared<AttachedProcessor>(c.memAPI);
    processor->link.deviceName = "R&B <b>x</b><img src=r.png>";
    c.window.synchronizeEnter();
    c.window.synchronizeProgress(40);
    QTimer::singleShot(400, [&c, next, processor, picture, ownPicture] {
        grabWindow(c, QStringLiteral("plain-1-sync-cover.png"));
        c.window.grab(QRect(0, 420, EditorWindow::kWidth, 140)).save(c.dir + QStringLiteral("/plain-1-sync-cover-caption.png"));
        c.window.synchronizeError(); // no error code: the cover goes without a message
        if (ownPicture)
            QFile::remove(picture);

        RDQ4MemAPI& api = c.memAPI;
        const std::string label = api.getString(SMD_InPatchAnalogDescript, 0, 0);
        const int source = api.getValue(SMD_MonMtrxMtrxInInPatch, 0, 0);
        api.setString(SMD_InPatchAnalogDescript, 0, 0, "R&B");
        api.setValue(SMD_MonMtrxMtrxInInPatch, 0, 0, AbstractMenuModule::kFirstAnalog);
        c.window.selectPatchView();
        QTimer::singleShot(400, [&c, next, label, source] {
            grabWindow(c, QStringLiteral("plain-2-input-patch.png"));
            auto* button = c.window.findChild<QAbstractButton*>(QStringLiteral("m_pMonitorMatrixIn1Source"));
            if (button != nullptr) {
                const QRect at(button->mapTo(&c.window, QPoint(-20, -10)), button->size() + QSize(40, 20));
                c.window.grab(at).scaled(at.size() * 3).save(c.dir + QStringLiteral("/plain-2-caption-3x.png"));
                std::printf("caption \"%s\", shortcut \"%s\"\n", qPrintable(button->text()),
                            qPrintable(button->shortcut().toString()));
            }
            c.window.activateWindow();
            QTest::keyClick(&c.window, Qt::Key_B, Qt::AltModifier);
            QTimer::singleShot(400, [&c, next, label, source] {
                c.grab(QStringLiteral("plain-2-after-alt-b.png"));
                std::printf("after Alt+B: %s\n", QApplication::activePopupWidget() != nullptr ? "a menu is open"
                                                                                              : "no menu");
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                c.memAPI.setString(SMD_InPatchAnalogDescript, 0, 0, label);
                c.memAPI.setValue(SMD_MonMtrxMtrxInInPatch, 0, 0, source);
                next();
            });
        });
    });
});

} // namespace
