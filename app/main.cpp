#include <QApplication>

#include "ProgramFonts.h"
#include "mainwindow.h"

// The program's main: the window lives on the stack, so its destructor (which ends the
// worker threads) runs after the event loop while the application object still exists.
int qMain(int argc, char** argv)
{
    QApplication app(argc, argv);
    ProgramFonts::install();
    MainWindow w;
    w.show();
    return app.exec();
}

int main(int argc, char** argv)
{
    return qMain(argc, argv);
}
