/*
 * Takes a snapshot of a window's widgets once and later sizes them from that snapshot, never from
 * their current sizes. A resize computes the factors, applies them to the geometry, then hands
 * each live widget to the caller's font function.
 */
#include "ProportionalResizer.h"

#include <QHeaderView>
#include <QLayout>
#include <QWidget>

void ProportionalResizer::record(QWidget* owner, AutoResizeMap& map, int& formWidth,
                                 int& formHeight)
{
    formWidth = owner->width();
    formHeight = owner->height();
    const QList<QWidget*> widgets = owner->findChildren<QWidget*>();
    for (QWidget* w : widgets)
        map.insert(w, AutoResizeOriginalData{w->geometry(), w->font(), w});
    // Widgets come out only after all have been inserted; done in one pass, a later insert could
    // put a layout's child back.
    const QList<QLayout*> layouts = owner->findChildren<QLayout*>();
    for (QLayout* layout : layouts) {
        QObject* parent = layout->parent();
        if (parent && parent->isWidgetType()
            && parent->objectName().contains(QLatin1String("widget")))
            ignoreAllChildren(map, parent);
    }
}

void ProportionalResizer::ignoreAllChildren(AutoResizeMap& map, QObject* obj)
{
    if (!obj)
        return;
    for (QObject* child : obj->children()) {
        if (child->isWidgetType())
            map.remove(static_cast<QWidget*>(child));
    }
}

void ProportionalResizer::freeSectionSizes(QHeaderView* header)
{
    if (header)
        header->setMinimumSectionSize(0);
}

bool ProportionalResizer::factors(const QSize& present, int formWidth, int formHeight,
                                  double& sx, double& sy)
{
    if (formWidth <= 0 || formHeight <= 0)
        return false;
    // The conversion to double keeps the fraction: 1200 over a built 800 gives 1.5, where integer
    // division would give 1.
    sx = double(present.width()) / formWidth;
    sy = double(present.height()) / formHeight;
    return true;
}

void ProportionalResizer::scaleGeometry(const AutoResizeMap& map, double sx, double sy)
{
    for (const AutoResizeOriginalData& d : map) {
        if (!d.widget)
            continue;
        const QRect& g = d.geometry;
        d.widget->setGeometry(scaled(g.x(), sx), scaled(g.y(), sy), scaled(g.width(), sx),
                              scaled(g.height(), sy));
    }
}

QList<QWidget*> ProportionalResizer::liveWidgets(const AutoResizeMap& map)
{
    QList<QWidget*> widgets;
    for (const AutoResizeOriginalData& d : map) {
        if (d.widget)
            widgets.append(d.widget);
    }
    return widgets;
}

void ProportionalResizer::scaleFonts(const QSize& present, int formWidth, int formHeight,
                                     const AutoResizeMap& map, double& fontScale,
                                     const std::function<void(QWidget*, int)>& fontAutoResize)
{
    double sx = 1;
    double sy = 1;
    if (!factors(present, formWidth, formHeight, sx, sy))
        return;
    fontScale = qMin(sx, sy);
    // The scale is stored before the first callback, since the callback may read it. The list is
    // built beforehand, so callbacks do not run inside a walk of the map.
    for (QWidget* w : liveWidgets(map))
        fontAutoResize(w, kFontPixels);
}

int ProportionalResizer::fontPixels(int size, double fontScale)
{
    if (size <= 0)
        return 0;
    return scaled(size, fontScale);
}

// Starts from the given size, not the font's current one, so repeated resizes do not add up. Size
// 12 at 1.5 gives 18 pixels; size 1 at 0.5 truncates to 0 and leaves the font alone.
void ProportionalResizer::scaleFont(QWidget* w, int size, double fontScale)
{
    const int px = fontPixels(size, fontScale);
    if (!w || px <= 0)
        return;
    QFont f = w->font();
    f.setPixelSize(px);
    w->setFont(f);
}
