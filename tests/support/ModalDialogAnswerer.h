#pragma once
// Answers the modal message boxes and file dialogs that code under test opens: a timer
// finds the active modal QMessageBox or QFileDialog, records what it showed and closes it
// with the button or file name the test asked for.

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

class QFileDialog;

class ModalDialogAnswerer : public QObject
{
    Q_OBJECT
public:
    enum class Kind { MessageBox, FileDialog };

    // What one answered dialog showed.
    struct Record
    {
        Kind kind = Kind::MessageBox;
        QString title;
        QString text;                                   // message boxes
        QMessageBox::Icon icon = QMessageBox::NoIcon;   // message boxes
        QMessageBox::StandardButtons buttons;           // message boxes
        QWidget* parent = nullptr;                      // parent widget of the dialog
        bool saveDialog = false;                        // file dialogs: accept mode save
        QString directory;                              // file dialogs: directory shown
        QStringList initialSelection;                   // file dialogs: files preselected
        QStringList nameFilters;                        // file dialogs
        QString answeredFile;                           // file dialogs: empty when cancelled
    };

    explicit ModalDialogAnswerer(QObject* parent = nullptr, int pollMs = 10);
    ~ModalDialogAnswerer() override;

    // Button clicked on message boxes; NoButton (the default) clicks the box's escape or
    // default button, else the first one.
    void setButton(QMessageBox::StandardButton button) { button_ = button; }

    // File names given to the next file dialogs, in order; an empty name cancels. With no
    // queued name a file dialog is cancelled.
    void queueFileName(const QString& fileName) { fileNames_.append(fileName); }

    // Stop answering (dialogs stay open) or resume.
    void setEnabled(bool on);

    const QList<Record>& records() const { return records_; }
    int count() const { return records_.size(); }
    int messageBoxCount() const;
    Record last() const { return records_.isEmpty() ? Record() : records_.last(); }
    QStringList texts() const;   // texts of the message boxes answered, in order
    void clear() { records_.clear(); }

    // Runs events until at least n dialogs were answered or timeoutMs passed.
    bool waitForCount(int n, int timeoutMs = 5000);

private slots:
    void poll();

private:
    void answerMessageBox(QMessageBox* box);
    void answerFileDialog(QFileDialog* dialog);

    QTimer timer_;
    QMessageBox::StandardButton button_ = QMessageBox::NoButton;
    QStringList fileNames_;
    QList<Record> records_;
};
