#pragma once
// The help window (opened from the help menu).

#include <QDialog>

#include "LanguageSet.h"

class Help : public QDialog
{
    Q_OBJECT
public:
    explicit Help(QWidget* parent = nullptr);

    void set_language(LANGUAGE_SET language);
};
