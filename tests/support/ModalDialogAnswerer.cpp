#include "ModalDialogAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

ModalDialogAnswerer::ModalDialogAnswerer(QObject* parent, int pollMs) : QObject(parent)
{
    // The widget dialogs can be found and driven; native ones could not.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs, true);
    timer_.setInterval(pollMs);
    connect(&timer_, &QTimer::timeout, this, &ModalDialogAnswerer::poll);
    timer_.start();
}

ModalDialogAnswerer::~ModalDialogAnswerer() = default;

void ModalDialogAnswerer::setEnabled(bool on)
{
    if (on)
        timer_.start();
    else
        timer_.stop();
}

int ModalDialogAnswerer::messageBoxCount() const
{
    int n = 0;
    for (const Record& r : records_)
        n += r.kind == Kind::MessageBox ? 1 : 0;
    return n;
}

QStringList ModalDialogAnswerer::texts() const
{
    QStringList out;
    for (const Record& r : records_)
        if (r.kind == Kind::MessageBox)
            out << r.text;
    return out;
}

bool ModalDialogAnswerer::waitForCount(int n, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (records_.size() < n && !deadline.hasExpired())
        QTest::qWait(5);
    return records_.size() >= n;
}

void ModalDialogAnswerer::poll()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || !modal->isVisible())
        return;
    if (auto* box = qobject_cast<QMessageBox*>(modal))
        answerMessageBox(box);
    else if (auto* dialog = qobject_cast<QFileDialog*>(modal))
        answerFileDialog(dialog);
}

void ModalDialogAnswerer::answerMessageBox(QMessageBox* box)
{
    Record r;
    r.kind = Kind::MessageBox;
    r.title = box->windowTitle();
    r.text = box->text();
    r.icon = box->icon();
    r.buttons = box->standardButtons();
    r.parent = box->parentWidget();
    records_.append(r);

    QAbstractButton* target = nullptr;
    if (button_ != QMessageBox::NoButton)
        target = box->button(button_);
    if (!target)
        target = box->escapeButton();
    if (!target)
        target = box->defaultButton();
    if (!target && !box->buttons().isEmpty())
        target = box->buttons().first();
    if (target)
        target->click();
    else
        box->done(0);
}

void ModalDialogAnswerer::answerFileDialog(QFileDialog* dialog)
{
    Record r;
    r.kind = Kind::FileDialog;
    r.title = dialog->windowTitle();
    r.parent = dialog->parentWidget();
    r.saveDialog = dialog->acceptMode() == QFileDialog::AcceptSave;
    r.directory = dialog->directory().absolutePath();
    r.initialSelection = dialog->selectedFiles();
    r.nameFilters = dialog->nameFilters();
    const QString name = fileNames_.isEmpty() ? QString() : fileNames_.takeFirst();
    r.answeredFile = name;
    records_.append(r);

    if (name.isEmpty()) {
        dialog->reject();
        return;
    }
    // Bypasses the dialog's own checks (overwrite question, existence), so tests can hand
    // it any path, as a user typing a name would.
    // selectFile leaves the name box alone while it has the focus, which depends on when
    // the window got activated; the name box is therefore set as well.
    dialog->selectFile(name);
    if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(QFileInfo(name).absoluteFilePath());
    static_cast<QDialog*>(dialog)->done(QDialog::Accepted);
}
