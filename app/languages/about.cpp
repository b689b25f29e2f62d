#include "about.h"

#include "LanguageSet.h"
#include "ProgramLanguage.h"
#include "ui_about.h"

namespace {
// RV520_VERSION is the project's version, handed in by the build.
QString versionLine()
{
    return QStringLiteral("RV_520 版本：V") + QStringLiteral(RV520_VERSION);
}
}

about::about(QWidget* parent)
    : QDialog(parent), ui(new Ui::about)
{
    ui->setupUi(this);
    if (Language_set == LANGUAGE_CHINESE || Language_set == LANGUAGE_ENGLISH)
        ui->textBrowser->setPlainText(versionLine());
}

about::~about()
{
    delete ui;
}

