// Draws the program's icons and logo into the folder given on the command line. The
// PNGs are committed; run this only to change them (see app/CMakeLists.txt).

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <functional>

namespace {

// Shared by the logo and several icons, so a change here recolours all of those at the next run.
// The other disc colours are given where they are used.
const QColor kBlue(0, 80, 145);
const QColor kOrange(255, 162, 51);

// Paints one picture in memory and writes it into dir; the image format follows the suffix of
// name. The result is false when the file cannot be written, for instance because dir does not
// exist, as no folder is created here.
bool save(const QString& dir, const QString& name, int w, int h,
          const std::function<void(QPainter&, QRectF)>& draw)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels. After this fill, whatever draw leaves untouched is
    // see-through.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    draw(p, QRectF(0, 0, w, h));
    // The painter has to finish with the image before it is saved.
    p.end();
    return img.save(QDir(dir).filePath(name));
}

// The inset of 2 keeps the smoothed edge inside the picture: in a 64 pixel icon the circle runs
// from 2 to 62. The painter keeps this brush and no pen, so a caller that draws lines next must
// set a pen.
void disc(QPainter& p, const QRectF& r, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
}

// The size is in pixels, so the result does not depend on the screen's resolution. Qt substitutes
// another font if family is not installed, which changes the picture.
void centredText(QPainter& p, const QRectF& r, const QString& text, int px, bool bold = true,
                 const QString& family = QStringLiteral("DejaVu Sans"))
{
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter, text);
}

QPen whitePen(double width)
{
    return QPen(Qt::white, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application object, which picks its platform plugin while it is
    // constructed. With this one no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    bool ok = true;

    // The &= evaluates its right side even after a failure, so one unwritable picture does not
    // stop the others but still makes the exit code 1.
    ok &= save(dir, "kestroRobotLogo.png", 402, 82, [](QPainter& p, QRectF r) {
        // A rod leaving its cylinder, then the name.
        p.setPen(Qt::NoPen);
        // Cylinder, rod and eye share the centre line y = 41, half of the height 82. The eye
        // starts at x = 106 and overlaps the rod's end at 110.
        p.setBrush(kBlue);
        p.drawRoundedRect(QRectF(6, 22, 70, 38), 8, 8);
        p.setBrush(kOrange);
        p.drawRect(QRectF(76, 34, 34, 14));
        p.drawEllipse(QRectF(106, 30, 22, 22));
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPixelSize(50);
        f.setBold(true);
        p.setFont(f);
        p.setPen(kBlue);
        p.drawText(QRectF(140, 0, r.width() - 140, r.height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QStringLiteral("KESTRO"));
    });
    ok &= save(dir, "question.png", 64, 64, [](QPainter& p, QRectF r) {
        disc(p, r, QColor(90, 120, 160));
        centredText(p, r, QStringLiteral("?"), 44);
    });
    ok &= save(dir, "busy.png", 64, 64, [](QPainter& p, QRectF r) {
        disc(p, r, kOrange);
        p.setBrush(Qt::white);
        // The dots' centres lie at x = 18, 32 and 46, symmetric about the middle.
        for (int i = 0; i < 3; ++i)
            p.drawEllipse(QPointF(18 + 14 * i, 32), 5, 5);
    });
    ok &= save(dir, "comfirm.png", 64, 64, [](QPainter& p, QRectF r) {
        disc(p, r, QColor(40, 160, 70));
        p.setPen(whitePen(7));
        QPainterPath tick;
        tick.moveTo(17, 33);
        tick.lineTo(28, 44);
        tick.lineTo(47, 21);
        // drawPath also fills with the current brush, even for an open path; this leaves just the
        // stroke.
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    });
    ok &= save(dir, "fail.png", 64, 64, [](QPainter& p, QRectF r) {
        disc(p, r, QColor(210, 40, 40));
        p.setPen(whitePen(7));
        p.drawLine(QPointF(21, 21), QPointF(43, 43));
        p.drawLine(QPointF(43, 21), QPointF(21, 43));
    });
    ok &= save(dir, "connect.png", 64, 64, [](QPainter& p, QRectF) {
        // Two links of a chain.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(kBlue, 7, Qt::SolidLine, Qt::RoundCap));
        // The links span x = 6 to 36 and 28 to 58; the orange one is drawn later and covers the
        // blue one where they cross.
        p.drawRoundedRect(QRectF(6, 22, 30, 20), 10, 10);
        p.setPen(QPen(kOrange, 7, Qt::SolidLine, Qt::RoundCap));
        p.drawRoundedRect(QRectF(28, 22, 30, 20), 10, 10);
    });
    ok &= save(dir, "Cn.png", 64, 64, [](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(200, 30, 30));
        p.drawRoundedRect(r.adjusted(2, 8, -2, -8), 6, 6);
        centredText(p, r, QStringLiteral("中"), 36, false, QStringLiteral("WenQuanYi Micro Hei"));
    });
    ok &= save(dir, "En.png", 64, 64, [](QPainter& p, QRectF r) {
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        p.drawRoundedRect(r.adjusted(2, 8, -2, -8), 6, 6);
        centredText(p, r, QStringLiteral("EN"), 28);
    });
    ok &= save(dir, "about.png", 64, 64, [](QPainter& p, QRectF r) {
        disc(p, r, kBlue);
        centredText(p, r, QStringLiteral("i"), 42, true, QStringLiteral("DejaVu Serif"));
    });
    ok &= save(dir, "Test.png", 64, 64, [](QPainter& p, QRectF) {
        // A check list.
        p.setPen(QPen(kBlue, 3));
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(10, 4, 44, 56), 4, 4);
        for (int i = 0; i < 3; ++i) {
            // The rows fall at y = 18, 32 and 46, inside the sheet that spans 4 to 60.
            const double y = 18 + 14 * i;
            p.setPen(QPen(QColor(40, 160, 70), 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(16, y), QPointF(20, y + 4));
            p.drawLine(QPointF(20, y + 4), QPointF(27, y - 4));
            p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(32, y), QPointF(48, y));
        }
    });
    return ok ? 0 : 1;
}
