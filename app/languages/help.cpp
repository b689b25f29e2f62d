#include "help.h"

#include "ProgramLanguage.h"
#include "ui_help.h"

namespace {
struct HelpLine
{
    int indent;          // leading spaces
    const char* text;    // UTF-8
};

// Lines 2 to 25 of the guide; line 1 is the centred title.
const HelpLine kHelpLines[] = {
    {0, "1.连接设备："},
    {2, "菜单“搜索设备”->选择串口，波特率，ID范围，或者默认自动->单击搜索，成功搜索到设备后，主窗口的数据曲线窗口和底部状态栏都会有数据更新。"},
    {0, "2.状态信息监控："},
    {2, "连接驱动器后，数据曲线图会实时显示驱动器的位置、电流、受理值（RVF、RVSF系统）等状态信息，底部状态栏会显示驱动器温度、故障、以及连接状态等信息。"},
    {2, "曲线图顶部5个数据的数值显示以及是否显示曲线的复选框；"},
    {2, "曲线图上方有四个按钮可对实时曲线进行暂停、继续、清除以及恢复显示范围等操作；"},
    {2, "拖拽：在曲线图中，按住鼠标右键，可以拖拽曲线；"},
    {2, "缩放：在曲线图中，按住鼠标左键，可以选择一定区域进行放大显示；单击“恢复坐标轴范围”按钮，显示范围将恢复正常；"},
    {2, "数据轴范围设置：每个数据轴的数据范围可以通过数据轴上方和下方的文本框进行设置；"},
    {2, "时间轴的拖拽：当数据曲线暂停后，可以拖拽时间轴下方的滑块来拖拽时间轴；"},
    {0, "3.控制运动："},
    {2, "3.1拖拽滑块或者设置滑块右侧的文本框可控制驱动的推杆的位置。"},
    {2, "3.2设置位置滑块下方的表格可设置驱动器的周期往复运动。"},
    {6, "3.2.1选择往复运动形式后，设置相应的参数后，驱动型将以最快速度进行往复运动。"},
    {6, "3.2.2选择三角波或者正弦波跟随后，设置相应的参数后，驱动型将按着设置的波形进行运动。"},
    {2, "3.3通过位置滑块右侧的两个按钮可向驱动器发送清除故障和急停命令。"},
    {0, "4.参数设置"},
    {2, "4.1单击“读取参数”后，软件将在表格显示驱动器内部的参数。"},
    {2, "4.2驱动器ID，范围1-254。"},
    {2, "4.2串口波特率，保存后重启生效。"},
    {2, "4.3过流保护值，范围300-1500mA。"},
    {2, "4.4过温保护值，范围20-80℃。"},
    {2, "4.5回温启动值，范围20-60℃，注意过温保护值必须要比回温启动值高5℃，否则参数无效。"},
    {2, "4.6任何参数修改，都需要保存，否侧断电重启后失效。"},
};
}

Help::Help(QWidget* parent)
    : QDialog(parent), ui(new Ui::Help)
{
    ui->setupUi(this);
    set_language(static_cast<LANGUAGE_SET>(Language_set));
}

Help::~Help()
{
    delete ui;
}

void Help::set_language(LANGUAGE_SET language)
{
    if (language != LANGUAGE_CHINESE && language != LANGUAGE_ENGLISH)
        return;
    ui->textBrowser->setPlainText(helpText());
}

QString Help::helpText()
{
    const QString lineEnd = QStringLiteral("\r\n");
    QString text = QString(42, QLatin1Char(' ')) + QStringLiteral("帮助文档说明")
                   + QString(34, QLatin1Char(' ')) + lineEnd;
    for (const HelpLine& line : kHelpLines)
        text += QString(line.indent, QLatin1Char(' ')) + QString::fromUtf8(line.text) + lineEnd;
    return text;
}
