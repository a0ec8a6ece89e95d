// The matrix header base: the observer slot reaching a derived widget's
// override, and the styling helpers the matrix views use on any widget.
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <thread>
#include <vector>

#include "Controls/AbstractMatrixModule.h"
#include "EditorWindow.h"
#include "FakeMemAPI.h"
#include "TestWaits.h"

namespace {

// A header widget that hops from other threads as the derived widgets do.
class RecordingModule : public AbstractMatrixModule {
    Q_OBJECT
public:
    using AbstractMatrixModule::AbstractMatrixModule;
    // Records calls only on the widget's own thread, in arrival order.
    std::vector<std::tuple<int, int, int>> seen;

    void updateValue(int address, int addressX, int addressY) override
    {
        // Called from another thread, the widget emits its signal and returns. The test connects
        // that signal queued to the base slot, so the call comes back on the widget's thread and
        // is recorded then.
        if (QThread::currentThread() != thread()) {
            emit _updateValue(address, addressX, addressY);
            return;
        }
        seen.emplace_back(address, addressX, addressY);
    }

signals:
    void _updateValue(int address, int addressX, int addressY);
};

// Every colour group is checked, so the helpers must set active, inactive and disabled colours
// alike.
const QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

} // namespace

class TestAbstractMatrixModule : public QObject {
    Q_OBJECT

private slots:
    void observerBase()
    {
        FakeMemAPI api;
        QWidget parent;
        AbstractMatrixModule plain(&parent, &api);
        QCOMPARE(plain.memAPI(), &api);
        QCOMPARE(plain.parentWidget(), &parent);
        QCOMPARE(plain.parentModuleWidget(), &parent);
        // The module is a plain child widget, not a window of its own.
        QCOMPARE(plain.windowFlags() & Qt::WindowType_Mask, Qt::Widget);
        QCOMPARE(plain.metaObject()->className(), "AbstractMatrixModule");
        // The class adds exactly one method of its own to the meta-object beyond its base.
        QCOMPARE(plain.metaObject()->methodCount() - plain.metaObject()->methodOffset(), 1);
        // Casting by the interface name yields the IMemAPIValueObserver subobject, so the
        // meta-object knows the interface.
        QCOMPARE(plain.qt_metacast("IMemAPIValueObserver"),
                 static_cast<void*>(static_cast<IMemAPIValueObserver*>(&plain)));
        // Registered without an override of its own: changes are ignored.
        QVERIFY(api.addObserver(&plain, FakeMemAPI::kSwitch, 0, 0));
        // This change reaches the base's own updateValue, which ignores it.
        api.setValue(FakeMemAPI::kSwitch, 0, 0, 1);
        QVERIFY(api.removeObserver(&plain, FakeMemAPI::kSwitch, 0, 0));

        // The slot is virtual: a queued call from a worker's hop reaches the override.
        RecordingModule module(&parent, &api);
        connect(&module, &RecordingModule::_updateValue, &module, &AbstractMatrixModule::updateValue,
                Qt::QueuedConnection);
        // The call goes through the interface reference from a real second thread.
        std::thread worker([&] { static_cast<IMemAPIValueObserver&>(module).updateValue(3, 4, 5); });
        worker.join();
        // Right after join the record is still empty, because the queued call waits for the event
        // loop. QTRY spins that loop until the call is delivered, or until kTestWait runs out.
        QVERIFY(module.seen.empty());
        QTRY_COMPARE_WITH_TIMEOUT(module.seen.size(), size_t(1), kTestWait);
        QCOMPARE(module.seen.front(), std::make_tuple(3, 4, 5));
    }

    void styling()
    {
        QLabel label;
        QPalette start = label.palette();
        // A text colour is set first, so the check can show that setBackgroundColor leaves other
        // roles alone.
        start.setColor(QPalette::WindowText, QColor("#abcdef"));
        label.setPalette(start);

        AbstractMatrixModule::setBackgroundColor(&label, "#123456");
        for (QPalette::ColorGroup group : kGroups) {
            QCOMPARE(label.palette().color(group, QPalette::Window), QColor("#123456"));
            QCOMPARE(label.palette().color(group, QPalette::WindowText), QColor("#abcdef"));
        }
        // The text colour comes first and the background second.
        AbstractMatrixModule::setTextColors(&label, "#010203", "#040506");
        for (QPalette::ColorGroup group : kGroups) {
            QCOMPARE(label.palette().color(group, QPalette::WindowText), QColor("#010203"));
            QCOMPARE(label.palette().color(group, QPalette::Window), QColor("#040506"));
        }

        QPushButton button;
        // The default is white text on grey with a fixed highlight. setButtonPalette below changes
        // text and button colours but keeps that highlight.
        AbstractMatrixModule::setDefaultButtonPalette(&button);
        for (QPalette::ColorGroup group : kGroups) {
            QCOMPARE(button.palette().color(group, QPalette::ButtonText), QColor("#ffffff"));
            QCOMPARE(button.palette().color(group, QPalette::Button), QColor("#666666"));
            QCOMPARE(button.palette().color(group, QPalette::Highlight), QColor("#019875"));
            QCOMPARE(button.palette().color(group, QPalette::HighlightedText), QColor(Qt::white));
        }
        AbstractMatrixModule::setButtonPalette(&button, "#111111", "#222222");
        for (QPalette::ColorGroup group : kGroups) {
            QCOMPARE(button.palette().color(group, QPalette::ButtonText), QColor("#111111"));
            QCOMPARE(button.palette().color(group, QPalette::Button), QColor("#222222"));
            QCOMPARE(button.palette().color(group, QPalette::Highlight), QColor("#019875"));
            QCOMPARE(button.palette().color(group, QPalette::HighlightedText), QColor(Qt::white));
        }

        // Null widgets are ignored.
        AbstractMatrixModule::setBackgroundColor(nullptr, "#123456");
        AbstractMatrixModule::setSmallFont(nullptr);
    }

    // Only the size changes, and in pixels by the window's rule, so the
    // screen's DPI does not change it.
    void smallFontKeepsFace()
    {
        QLabel label;
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(20);
        font.setWeight(QFont::Bold);
        font.setItalic(true);
        label.setFont(font);
        AbstractMatrixModule::setSmallFont(&label);
        QCOMPARE(label.font().family(), QStringLiteral("DejaVu Serif"));
        QCOMPARE(label.font().weight(), int(QFont::Bold));
        QVERIFY(label.font().italic());
        // The face, weight and italic are kept. The size becomes the window's pixel size for 8
        // points.
        QCOMPARE(label.font().pixelSize(), EditorWindow::pixelSizeForPointSize(8));
    }
};

QTEST_MAIN(TestAbstractMatrixModule)
#include "tst_AbstractMatrixModule.moc"
