#pragma once
// Proportional resizing of a window laid out at fixed positions: the records of every
// widget as built, and their geometry and fonts scaled against the built size. The one
// implementation behind MainWindow's and form_connect's resizing members.

#include <QList>
#include <QSize>

#include <functional>

#include "AutoResizeOriginalData.h"

class QHeaderView;
class QObject;
class QWidget;

namespace ProportionalResizer {

// Pixel size that every recorded font gets at the built size.
constexpr int kFontPixels = 12;

// Records owner's present size and every descendant widget (Qt's child order,
// recursively); children of a layout whose parent widget's object name contains
// "widget" are left to that layout.
void record(QWidget* owner, AutoResizeMap& map, int& formWidth, int& formHeight);

// Drops the direct child widgets of obj from the records (not their children).
void ignoreAllChildren(AutoResizeMap& map, QObject* obj);

// Scale factors of the present size against the built size; false while nothing
// has been recorded (a built size of 0), so that nothing is divided by zero.
bool factors(const QSize& present, int formWidth, int formHeight, double& sx,
             double& sy);

// Every recorded widget still alive gets its built geometry times the factors,
// each product truncated toward zero.
void scaleGeometry(const AutoResizeMap& map, double sx, double sy);

// The recorded widgets still alive, in key order.
QList<QWidget*> liveWidgets(const AutoResizeMap& map);

// Lets a table's rows or columns take the sizes the resize gives them. Qt keeps a
// section no smaller than its header's minimum, which follows the header's font, and
// the fonts are scaled only after the sizes are set: the sizes then depended on the
// size the window had before.
void freeSectionSizes(QHeaderView* header);

// int(value x factor), truncated toward zero.
inline int scaled(int value, double factor) { return static_cast<int>(value * factor); }

// Pixel size of a font of `size` scaled by fontScale; 0 or less means "leave it".
int fontPixels(int size, double fontScale);

// The font scaling of a window (its doAutoResize): fontScale := the smaller factor of
// the present size against the built size, then fontAutoResize(w, kFontPixels) for
// every recorded widget still alive, in key order. Nothing while nothing has been
// recorded.
void scaleFonts(const QSize& present, int formWidth, int formHeight,
                const AutoResizeMap& map, double& fontScale,
                const std::function<void(QWidget*, int)>& fontAutoResize);

// w's present font with the pixel size int(size x fontScale); nothing when size is
// 0 or less or the scaled size is below one pixel.
void scaleFont(QWidget* w, int size, double fontScale);

} // namespace ProportionalResizer
