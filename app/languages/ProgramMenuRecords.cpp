#include "ProgramMenuRecords.h"

#include <QCoreApplication>

namespace {
const std::array<ProgramMenuRecords::Menu, 5> kMenus = {{
    {&MainWindow::connectMenu, "连接设备", "Connect device", true},
    {&MainWindow::languageMenu, "语言(Language)", "Language(语言)", true},
    {&MainWindow::helpMenu, "帮助", "Help", true},
    {&MainWindow::testMenu, "调试与测试", "Debug&Test", false},
    {&MainWindow::firmwareMenu, "固件升级", "Firmware update", true},
}};

const std::array<ProgramMenuRecords::Entry, 8> kEntries = {{
    {0, &MainWindow::connectAction, "连接", "Connect", ":/image/connect.png", "Ctrl+S",
     &MainWindow::menu_Search_set},
    {0, &MainWindow::connectMultAction, "连接多个", "Connect Multi", ":/image/connect.png",
     nullptr, &MainWindow::menu_Search_set_mult},
    {1, &MainWindow::chineseAction, "中文(Chinese)", "Chinese(中文)", ":/image/Cn.png", "Ctrl+C",
     &MainWindow::menu_Chinese},
    {1, &MainWindow::englishAction, "英文(English)", "English(英文)", ":/image/En.png", "Ctrl+E",
     &MainWindow::menu_English},
    {2, &MainWindow::helpAction, "帮助", "Help", ":/image/question.png", "Ctrl+H",
     &MainWindow::menu_help},
    {2, &MainWindow::aboutAction, "关于", "Abount", ":/image/about.png", "Ctrl+A",
     &MainWindow::menu_about},
    {3, &MainWindow::testAction, "通讯命令测试", "Command test", ":/image/Test.png", "Ctrl+T",
     &MainWindow::menu_test},
    {4, &MainWindow::firmwareAction, "固件升级", "Firmware update", nullptr, nullptr,
     &MainWindow::action_Firmware_update_Slot},
}};
}

const std::array<ProgramMenuRecords::Menu, 5>& ProgramMenuRecords::menus()
{
    return kMenus;
}

const std::array<ProgramMenuRecords::Entry, 8>& ProgramMenuRecords::entries()
{
    return kEntries;
}

QString ProgramMenuRecords::text(const char* chinese, const char* english, short language,
                                 bool translated)
{
    const char* text = language == 0 ? chinese : english;
    return translated ? QCoreApplication::translate("QObject", text) : QString::fromUtf8(text);
}
