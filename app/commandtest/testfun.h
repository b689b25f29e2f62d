#pragma once
// The command test window: steps the main window's drive object through nine commands of
// its command set, sending each step's command on every 100 ms tick until the drive object
// answers with that step's code or the step's time is up, and shows each step's outcome
// by the icon of its button.

#include <QMainWindow>
#include <QStringList>

class CKestro_RV;
class QCloseEvent;
class QPushButton;
class QTimer;

namespace Ui {
class testFun;
}

class testFun : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int kStepCount = 10;   // nine commands and "备用"
    static constexpr int kTickMs = 100;
    static constexpr int kStepTimeMs = 500; // a step fails on the tick that passes this

    explicit testFun(QWidget* parent);
    ~testFun() override;

signals:
    void Register_Operate_Singal(int type, int add, int length_byte);
    void ControlDrv_V0_Singal(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val);
    void Generate_CodeString_Singal();

public slots:
    void slot_test_result(short val);
    void handleTimeout();

private slots:
    void on_btn_start_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setIcon(int step, const QString& icon);
    void sendStepCommand();

    QStringList stepNames;
    QPushButton* stepButtons[kStepCount] = {};
    QTimer* stepTimer = nullptr;
    qint16 testStep = 0;
    qint16 stepTime_ms = 0;
    Ui::testFun* ui = nullptr;

    // The main window's drive object (null when the parent is not the main window).
    CKestro_RV* drive_ = nullptr;
};
