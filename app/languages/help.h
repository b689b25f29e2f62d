#pragma once
// The help window: one text browser with the user's guide, the same text in both languages.

#include <QDialog>
#include <QString>

#include "LanguageSet.h"

namespace Ui {
class Help;
}

class Help : public QDialog
{
    Q_OBJECT
public:
    explicit Help(QWidget* parent = nullptr);
    ~Help() override;

    // 0 and 1 put the help text into the browser; any other value leaves it as it is.
    void set_language(LANGUAGE_SET language);

    // The guide as shown: 25 lines, each ended by CR LF.
    static QString helpText();

private:
    Ui::Help* ui;
};
