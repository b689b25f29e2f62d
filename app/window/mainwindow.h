#pragma once
// The main window: creates every long-lived object of the program, wires them together
// and stops them in order. Its members are reached by the search dialogs, the test
// window and the pacer through the window itself, hence public.

#include <QMainWindow>
#include <QModelIndex>
#include <QString>

#include <atomic>

#include "AutoResizeOriginalData.h"

class CChart_Kst;
class CalibrationTransfer;
class CKestro_RV;
class CParaTable_Kst;
class CSerial_KestroRobots_protocol_RV;
class Firmware_update;
class Help;
class QAction;
class QCloseEvent;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QResizeEvent;
class QStandardItemModel;
class QTableWidget;
class QThread;
class QTimer;
class UserInputBlocker;
class about;
class form_connect;
class form_connect_mult;
class mytimer;
class testFun;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    // The program's event-processing wait (every pause of the GUI thread).
    void Sleep(int ms);

    // ---- objects of the program, made by the constructor ----
    Ui::MainWindow* ui = nullptr;
    QTimer* refreshTimer = nullptr;   // status loop; null once stopped
    CSerial_KestroRobots_protocol_RV* codec = nullptr;   // device thread, never deleted
    CKestro_RV* drive = nullptr;                         // device thread, never deleted
    QThread* deviceThread = nullptr;
    mytimer* pacer = nullptr;                            // pacer thread, never deleted
    QThread* pacerThread = nullptr;
    CChart_Kst* liveChart = nullptr;
    CParaTable_Kst* paraTable = nullptr;

    // ---- motion-pattern table ----
    std::atomic<quint16> patternRunning{0};   // 1 while a pattern runs (GUI and pacer)
    QTableWidget* tableWidget_moveSet = nullptr;
    QComboBox* patternCombo = nullptr;
    QPushButton* startButton = nullptr;
    QPushButton* stopButton = nullptr;

    // ---- status bar and device list ----
    QLabel* statusInfo = nullptr;     // search and speed information
    QLabel* statusPort = nullptr;     // port, baud rate, drive ID
    QLabel* statusError = nullptr;    // the serial port's error name
    QLabel* statusLink = nullptr;     // link state
    QLabel* statusDrive = nullptr;    // temperature and faults
    QStandardItemModel* deviceModel = nullptr;
    int currentRow = 0;               // row of the drive in use
    int searchesRunning = 0;          // search dialogs at work: the loop leaves the list alone

    // ---- menus of the current build and the newest window of each kind ----
    QMenu* connectMenu = nullptr;
    QMenu* languageMenu = nullptr;
    QMenu* helpMenu = nullptr;
    QMenu* testMenu = nullptr;
    QMenu* firmwareMenu = nullptr;
    QAction* connectAction = nullptr;
    QAction* connectMultAction = nullptr;
    QAction* chineseAction = nullptr;
    QAction* englishAction = nullptr;
    QAction* helpAction = nullptr;
    QAction* aboutAction = nullptr;
    QAction* testAction = nullptr;
    QAction* firmwareAction = nullptr;
    form_connect* searchDialog = nullptr;
    form_connect_mult* rangeSearchDialog = nullptr;
    testFun* testWindow = nullptr;
    Help* helpWindow = nullptr;
    about* aboutWindow = nullptr;
    Firmware_update* firmwareDialog = nullptr;

    // ---- proportional resizing ----
    AutoResizeMap autoResizeMap;
    int formWidth = 0;
    int formHeight = 0;
    double fontScale = 1.0;

    // ---- set-up steps of the constructor ----
    void statusBar_Ini();
    void moveTable_Ini();
    void chartIni();
    void paraTableIni();

    // One refresh tick of the status loop.
    void SerialDiagnosisDisplay();

    void doAutoResize();
    void fontAutoResize(QWidget* w, int size);
    void ignoreAllChildren(QObject* obj);

    // Before another drive may take over the drive object (a new search): stops the
    // pattern and empties the one-shot slot, and lets a tick under way end, so that no
    // set-point or motion command meant for the drive in use follows.
    void stopMotionCommands();

signals:
    void operateRegister_Signal(int type, int add, int num);
    void ControlDrv_V0_Signal(int CMD_type_0Bit_1Pos_2Servo_3PWM, int val);
    void stop_timer_Signal();
    void setPeriod_Signal(int P_ms);
    void test_comm(int timeout, bool* p_result);

public slots:
    // status loop and device list
    void handleTimeout();
    void listview_addItem(int ID);
    void listview_clear();
    void listview_Highlight(int index);
    void listview_setCurrentDeviceID(int ID);
    void listview_showClick(QModelIndex index);

    // control panel
    void Slider_SetRVPos(int val);
    void Slider_Out_P(int val);
    void Slider_Out_N(int val);
    void on_pushButton_clicked();
    void on_bt_go0_clicked();
    void on_bt_go2000_clicked();
    void on_pushButton_EStop_clicked();
    void on_pushButton_ClearFault_clicked();
    void on_pushButton_rest_clicked();
    void on_pushButton_0N_clicked();
    void on_comboBox_strockSelect_currentIndexChanged(const QString& arg1);

    // motion-pattern table
    void set_String();
    void moveStyle_set(int index);
    void move_Start();
    void move_Stop();

    // parameter operation results
    void saveParaSuccessSlot();
    void saveParaFailureSlot();
    void writeParaSuccessSlot();
    void writeParaFailureSlot();
    void slot_save_result(short val);
    void para_empty_Slot();

    // calibration data files
    void on_pushButton_readClibData_clicked();
    void on_pushButton_loadClibData_clicked();

    // menus and languages
    void menuBar_ini(short language_set);
    void menu_Search_set();
    void menu_Search_set_mult();
    void menu_test();
    void menu_help();
    void menu_about();
    void action_Firmware_update_Slot();
    void menu_Chinese();
    void menu_English();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void switchLanguage(int language, const QString& fileName);
    // Before the device list readdresses the drive object.
    void holdCommandsForThisDrive();
    // First step of the close: searches, scans and firmware transfers end here, so that
    // nothing reaches a line once the pacer has stopped.
    void endRunningWork();
    // A parameter result's box; none once the close has begun (it owns the screen and
    // swallows the input a box would wait for).
    void showResult(QWidget* parent, const QString& text);
    // The shutdown's waits: events go on, user input does not.
    void shutdownSleep(int ms);
    // A command button's own path to the drive object, while the port is free of errors.
    void sendButtonCommand(int code);
    // The calibration export and import and their connections to the drive object.
    void calibrationIni();
    // The control panel's sliders and spin boxes: ranges and connections.
    void controlPanelIni();

    enum class CloseState { Open, Closing, Closed };
    CloseState closeState_ = CloseState::Open;
    UserInputBlocker* inputBlocker_ = nullptr;
    CalibrationTransfer* calibration_ = nullptr;
};
