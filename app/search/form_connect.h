#pragma once
// Single-drive search: tries the chosen serial ports at the chosen baud rates, probes each
// opened line with a broadcast link test and enters the first drive that answers in the
// main window's device list as the drive in use.

#include <QDialog>
#include <QStringList>

#include "AutoResizeOriginalData.h"

class MainWindow;
class QComboBox;
class QHideEvent;
class QResizeEvent;
struct SearchRate;

namespace Ui {
class form_connect;
}

class form_connect : public QDialog
{
    Q_OBJECT
public:
    // parent: the main window, whose port, drive object, pacer, chart, status bar and
    // device list the search uses.
    explicit form_connect(QWidget* parent);
    ~form_connect() override;

    QComboBox* portCombo = nullptr;
    QComboBox* baudCombo = nullptr;
    int formWidth = 0;
    int formHeight = 0;
    double fontScale = 1.0;
    AutoResizeMap autoResizeMap;
    Ui::form_connect* ui = nullptr;

    void Sleep(int ms);
    // Ends a running search after its current step: no further try, nothing more sent.
    void abandonSearch();
    void doAutoResize();
    void ignoreAllChiledren(QObject* obj);
    void fontAutoResize(QWidget* w, int size);

signals:
    void Connect_Ini_Signal(const QString& info);
    void start_timer_Singal(int P_ms);
    void test_comm_broadcast(int timeout, bool* p_result);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // The ports an automatic search tries, asked at each search (a port plugged in
    // after the dialog opened is included).
    virtual QStringList availablePortNames() const;

private slots:
    void on_Button_search_clicked();

private:
    enum class TryResult { Found, NoAnswer, NotOpened, Abandoned };

    MainWindow* owner() const;
    QVector<SearchRate> chosenRates() const;
    // Every try of the chosen ports and rates, all rates of a port before the next port,
    // until one ends the search.
    void search();
    TryResult tryLine(const QString& port, const SearchRate& rate);

    // Closing or hiding the dialog while a search runs (Esc during a wait) abandons it.
    bool searching_ = false;
    bool abandoned_ = false;
};
