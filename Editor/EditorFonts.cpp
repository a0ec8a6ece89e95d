#include "EditorFonts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

#include <cmath>

namespace {

// The design's three faces. The files beside the executable may carry them
// under their own names; Debian's fonts-mplus ships the same design as the
// family "M PLUS 1" with one style per weight.
struct DesignFace {
    const char* designFamily;
    const char* designStyle; // the style asked of the design family itself
    const char* styles[3];   // style names of the same weight in other families
};

const DesignFace kFaces[3] = {
    {"M+ 1c regular", "Normal", {"Regular", "Normal", "Book"}},
    {"M+ 1c medium", "Medium", {"Medium", nullptr, nullptr}},
    {"M+ 1c bold", "Bold", {"Bold", nullptr, nullptr}},
};

const char* const kFontFiles[3] = {"mplus-1c-regular.ttf", "mplus-1c-medium.ttf", "mplus-1c-bold.ttf"};

struct Mapped {
    QString family;
    QString style;
};
Mapped g_mapped[3];
bool g_loaded = false;

int faceIndex(const QString& family)
{
    for (int i = 0; i < 3; ++i)
        if (family == QLatin1String(kFaces[i].designFamily))
            return i;
    return -1;
}

QString matchStyle(const QStringList& available, const char* const* wanted, int count)
{
    for (int i = 0; i < count; ++i) {
        if (wanted[i] == nullptr)
            continue;
        for (const QString& style : available)
            if (style.compare(QLatin1String(wanted[i]), Qt::CaseInsensitive) == 0)
                return style;
    }
    return QString();
}

void resolveFaces(const QStringList& loadedFamilies)
{
    QFontDatabase db;
    const QStringList installed = db.families();
    for (int i = 0; i < 3; ++i) {
        const DesignFace& face = kFaces[i];
        g_mapped[i] = Mapped();
        // 1. The design family itself (fonts beside the executable that carry it).
        const QString design = QLatin1String(face.designFamily);
        if (installed.contains(design)) {
            const QStringList styles = db.styles(design);
            const char* wanted[] = {face.designStyle, face.styles[0], face.styles[1], face.styles[2]};
            QString style = matchStyle(styles, wanted, 4);
            if (style.isEmpty() && !styles.isEmpty())
                style = styles.first();
            g_mapped[i] = {design, style};
            continue;
        }
        // 2. Families loaded from the folder beside the executable, then the
        //    installed M PLUS families, each asked for a style of the right weight.
        QStringList candidates = loadedFamilies;
        candidates << QStringLiteral("M+ 1c") << QStringLiteral("M PLUS 1");
        for (const QString& family : candidates) {
            if (!installed.contains(family))
                continue;
            const QString style = matchStyle(db.styles(family), face.styles, 3);
            if (!style.isEmpty()) {
                g_mapped[i] = {family, style};
                break;
            }
        }
        // Widgets that are never walked (dialogs) still get the right family.
        if (!g_mapped[i].family.isEmpty() && g_mapped[i].family != design)
            QFont::insertSubstitution(design, g_mapped[i].family);
    }
}

} // namespace

void EditorFonts::load()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/Font/");
    QStringList loadedFamilies;
    for (const char* file : kFontFiles) {
        const int id = QFontDatabase::addApplicationFont(folder + QLatin1String(file));
        if (id >= 0)
            loadedFamilies << QFontDatabase::applicationFontFamilies(id);
    }
    loadedFamilies.removeDuplicates();
    resolveFaces(loadedFamilies);
    g_loaded = true;
}

bool EditorFonts::mappedFace(const QString& designFamily, QString* family, QString* style)
{
    if (!g_loaded)
        load();
    const int i = faceIndex(designFamily);
    if (i < 0 || g_mapped[i].family.isEmpty())
        return false;
    if (family != nullptr)
        *family = g_mapped[i].family;
    if (style != nullptr)
        *style = g_mapped[i].style;
    return true;
}

int EditorFonts::pixelSizeForPointSize(qreal pointSize)
{
    return int(std::floor(pointSize * 1.34 + 0.5));
}

namespace {

void replaceFamilies(QWidget* w, QFontDatabase& db)
{
    if (w->isWindow())
        return;
    for (QObject* child : w->children())
        if (child->isWidgetType())
            replaceFamilies(static_cast<QWidget*>(child), db);
    const QFont current = w->font();
    QString family;
    QString style;
    if (!EditorFonts::mappedFace(current.family(), &family, &style))
        return;
    const int pointSize = current.pointSize();
    QFont font = db.font(family, style, pointSize > 0 ? pointSize : 10);
    // The pixel size applyPixelSizes would give it next, given here: a second
    // setFont on each of the window's thousands of widgets costs as much as
    // the first (each one sends events to the widget and its children).
    if (pointSize > 0)
        font.setPixelSize(EditorFonts::pixelSizeForPointSize(pointSize));
    else if (current.pixelSize() > 0)
        font.setPixelSize(current.pixelSize());
    // The style name keeps the face: the mapped family holds every weight, so
    // the weight alone would pick another one.
    font.setStyleName(style);
    font.setWeight(current.weight() < 58 ? QFont::Normal : QFont::Bold);
    font.setStyleStrategy(current.styleStrategy());
    w->setFont(font);
}

void applyPixelSizes(QWidget* w)
{
    if (w->isWindow())
        return;
    QFont font = w->font();
    if (font.pointSizeF() > 0) {
        font.setPixelSize(EditorFonts::pixelSizeForPointSize(font.pointSizeF()));
        w->setFont(font);
    }
    for (QObject* child : w->children())
        if (child->isWidgetType())
            applyPixelSizes(static_cast<QWidget*>(child));
}

} // namespace

void EditorFonts::install(QWidget* root)
{
    if (root == nullptr)
        return;
    QFontDatabase db;
    for (QObject* child : root->children()) {
        if (!child->isWidgetType())
            continue;
        QWidget* w = static_cast<QWidget*>(child);
        replaceFamilies(w, db);
        applyPixelSizes(w);
    }
}
