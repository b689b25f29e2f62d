#pragma once
// ID-range search: opens one chosen serial port at one chosen baud rate and probes each
// drive ID of the typed range with an addressed link test; every ID that answers joins
// the main window's device list, from which the user then picks the drive to work with.

#include <QDialog>

class MainWindow;
class QComboBox;
class QProgressDialog;
class Ui_form_connect_mult;

class form_connect_mult : public QDialog
{
    Q_OBJECT
public:
    // parent: the main window, whose port, drive object, pacer, chart, status bar and
    // device list the scan uses.
    explicit form_connect_mult(QWidget* parent);
    ~form_connect_mult() override;

    QComboBox* portCombo = nullptr;
    QComboBox* baudCombo = nullptr;
    QProgressDialog* progress = nullptr;   // only while a scan runs
    Ui_form_connect_mult* ui = nullptr;

    void Sleep(int ms);
    // Ends a running scan before its next ID; the pacer is then left as it is.
    void abandonScan();

signals:
    void Connect_Ini_Signal(const QString& info);
    void stop_timer_Singal();
    void start_timer_Singal();
    void start_timer_Singal(int P_ms);
    void test_comm(int timeout, bool* p_result);

private slots:
    void on_Button_search_clicked();

private:
    MainWindow* owner() const;
    void scan();

    // The window's close abandons a running scan.
    bool scanning_ = false;
    bool abandoned_ = false;
};
