#pragma once
// The about window: a text browser with the program's version line.

#include <QDialog>
#include <QString>

namespace Ui {
class about;
}

class about : public QDialog
{
    Q_OBJECT
public:
    explicit about(QWidget* parent = nullptr);
    ~about() override;

private:
    Ui::about* ui;
};
