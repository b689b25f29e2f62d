#pragma once
// The forms were laid out on Windows, with its interface font (9 pt "MS Shell Dlg 2",
// Tahoma, or "Microsoft YaHei UI" on a Chinese system) and the families "Alibaba Sans"
// and "宋体" asked for by name. Where those are missing, the system's default sans stands
// in (DejaVu Sans on Debian, far wider) and texts no longer fit their boxes. This layer
// puts fonts of about Windows' widths in their place: a sans with Arial's metrics as the
// interface font, and an installed CJK sans for the named families and the Chinese glyphs.

#include <QString>
#include <QStringList>

namespace ProgramFonts {

// The families the program asks for by name.
QStringList namedFamilies();
// The first installed CJK sans of the ones this layer knows; empty when none is.
QString installedFallback();
// Windows' interface families; where the default font is one of them, it is left alone.
QStringList windowsInterfaceFamilies();
// The first installed sans with Windows' widths of the ones this layer knows; empty when
// none is.
QString installedInterfaceStandIn();
// The point size of Windows' interface font, the one the forms were laid out with.
constexpr int kInterfacePointSize = 9;
// Call once, after the application object exists and before the main window is built:
// each named family that is not installed (and has no substitute yet) is substituted by
// the CJK fallback, and where the default font is not one of Windows' interface fonts,
// the interface stand-in becomes the application font, followed by the system's default
// sans (for the symbols the stand-in lacks, "℃" among them) and the CJK fallback (for
// the Chinese glyphs). Nothing of either without the font it needs.
void install();

} // namespace ProgramFonts
