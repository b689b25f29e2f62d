// The two translation files: the Linguist sources hold the same entries, every designer
// form text has its entry, and the compiled files answer each lookup as the program needs.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>
#include <QtTest>

namespace {
// The answers expected from both compiled files for one context and source text. The strings are
// UTF-8. A nullptr is not the same as an empty text: it stands for a null answer, which sends Qt
// on to the next translator.
struct Lookup
{
    const char* context;
    const char* source;
    const char* english;   // nullptr: no translation, the lookup falls through
    const char* chinese;
};

// Every entry but the firmware dialog's rich-text instructions, which formTexts covers.
const Lookup kLookups[] = {
    {"MainWindow", "0", "0", "0"},
    {"MainWindow", "2000", "2000", "2000"},
    {"MainWindow", "RV系列伺服电缸", "RV linear servo actuator", "RV系列伺服电缸"},
    {"MainWindow", "RV驱动器手册 ", "Product manual", "RV驱动器手册"},
    {"MainWindow", "QSerialPort::BreakConditionError", "Error6:Break condition detected by the hardware on the input line.", "串口错误6：输入线上的硬件检测到中断状态"},
    {"MainWindow", "QSerialPort::DeviceNotFoundError", "Error1: attempting to open an non-existing COM", "串口错误1：串口不存在"},
    {"MainWindow", "QSerialPort::FramingError", "Error5:Framing error detected by the hardware while reading data", "串口错误5：写入数据时硬件检测到帧错误"},
    {"MainWindow", "QSerialPort::NotOpenError", "Error13: This error occurs when an operation is executed that can only be successfully performed if the device is open", "串口错误13：所进行的串口操作只能在串口被打开的时才能进行"},
    {"MainWindow", "QSerialPort::OpenError", "Error3: this COM has been already opened", "串口错误3：串口已经被打开"},
    {"MainWindow", "QSerialPort::ParityError", "Error4: Parity error detected by the hardware while reading data", "串口错误4：读取数据时硬件检测到校验错误"},
    {"MainWindow", "QSerialPort::PermissionError", "Error2: this COM has been already opened by another process", "串口错误2：串口已经被其他程序占用"},
    {"MainWindow", "QSerialPort::ReadError", "Error7: An I/O error occurred while writing the data", "串口错误7：读取数据时发生IO错误"},
    {"MainWindow", "QSerialPort::ResourceError", "Error9:An I/O error occurred when a resource becomes unavailable", "串口错误9：资源失去连接"},
    {"MainWindow", "QSerialPort::TimeoutError", "Error12:A timeout error occurred", "串口错误12：延时错误"},
    {"MainWindow", "QSerialPort::UnknownError", "Error11:An unidentified error occurred", "串口错误11：未知错误"},
    {"MainWindow", "QSerialPort::UnsupportedOperationError", "Error10:The requested device operation is not supported or prohibited by the running operating system.", "串口错误10：系统不允许正在进行的串口操作"},
    {"MainWindow", "QSerialPort::WriteError", "Error8:An I/O error occurred while writing the data", "串口错误8：写入数据时发生IO错误"},
    {"MainWindow", "三角波跟随", "Triangular wave", "三角波"},
    {"MainWindow", "中文(Chinese) ", "Chinese(中文)", "中文(Chinese)"},
    {"MainWindow", "串口未打开！", "Not opened", "串口处于关闭状态"},
    {"MainWindow", "串口错误！", "Comm error", "串口错误"},
    {"MainWindow", "停止", "Stop", "停止"},
    {"MainWindow", "关于", "About", "关于"},
    {"MainWindow", "功能测试", "Function test", "功能测试"},
    {"MainWindow", "参数需要保存", nullptr, "参数需要保存"},
    {"MainWindow", "反向输出", "Reverse output", "反向输出"},
    {"MainWindow", "Kestro机器人_RV伺服电缸", "Kestro robots RV actuator", "Kestro机器人-RV伺服电缸"},
    {"MainWindow", "堵转 ", "Stall!", "堵转"},
    {"MainWindow", "堵转!", "Stall!", "堵转！"},
    {"MainWindow", "实际运行次数", "Operation times", "运行次数"},
    {"MainWindow", "导入标定数据文件", "Import calib data file", nullptr},
    {"MainWindow", "导出标定数据文件", "Export calib data file", "导出标定数据文件"},
    {"MainWindow", "开始", "Start", "开始"},
    {"MainWindow", "异常 ", "Run fault!", "异常"},
    {"MainWindow", "往复运行", "Reciprocating at both ends", "往复运动"},
    {"MainWindow", "快速连接手册 ", "Quick Start", "快速手册"},
    {"MainWindow", "急停", "EStop", "急停"},
    {"MainWindow", "抛物线跟随", "Parabolic", "抛物线"},
    {"MainWindow", "搜索连接", "Search and connect", "搜索连接"},
    {"MainWindow", "故障：", "Fault:", "故障："},
    {"MainWindow", "时间间隔/ms", "Interval/ms", "时间间隔/ms"},
    {"MainWindow", "显示", "Display", "显示"},
    {"MainWindow", "显示 ", "Display", "显示"},
    {"MainWindow", "最大位置", "Max position", "最大位置"},
    {"MainWindow", "最小位置", "Min position", "最小位置"},
    {"MainWindow", "正向输出", "Forward output", "正向输出"},
    {"MainWindow", "正弦波跟随", "sine wave", "正弦波"},
    {"MainWindow", "波形周期/ms", "Period/ms", "波形周期/ms"},
    {"MainWindow", "清除故障", "Clear fault", "清除故障"},
    {"MainWindow", "温度", "Temperature", "温度"},
    {"MainWindow", "监控", "Monitor", "监控"},
    {"MainWindow", "确认", "Confirm", "确认"},
    {"MainWindow", "自动搜索 ", "Automatic search", "自动搜索"},
    {"MainWindow", "英语(English) ", "English(英语)", "英语(English)"},
    {"MainWindow", "设为 0 N", "Set Force 0  N", "设置为0  N"},
    {"MainWindow", "设备列表", "Device list", "设备列表"},
    {"MainWindow", "设置运行次数", "Set the number of runs", "设置运行次数"},
    {"MainWindow", "软件说明 ", "\n软件使用说明\n\n\nSoftware instructions", "软件使用说明"},
    {"MainWindow", "过流 ", "Over current!", "过流"},
    {"MainWindow", "过流!", "Over current!", "过流！"},
    {"MainWindow", "过温 ", "Over temperature!", "过温"},
    {"MainWindow", "过温!", "Over temperature!", "过温！"},
    {"MainWindow", "运动形式", "Motion curve", "运动形式"},
    {"MainWindow", "运行故障!", "Run fault!", "运行故障！"},
    {"MainWindow", "还原参数", "Restore factory settings", "还原参数"},
    {"MainWindow", "连接OK", "successfully connected", "连接成功"},
    {"MainWindow", "驱动器没有回复！", "RV Actuator not responding", "驱动器没有回应"},
    {"QObject", "关于", "About", "关于"},
    {"QObject", "语言(Language)", "Language(语言)", "语言(Language)"},
    {"QObject", "连接设备", "Connect device", "连接设备"},
    {"QObject", "Abount", nullptr, nullptr},
    {"QObject", "Chinese(中文)", nullptr, nullptr},
    {"QObject", "Connect", nullptr, nullptr},
    {"QObject", "Connect device", nullptr, nullptr},
    {"QObject", "English(英文)", nullptr, nullptr},
    {"QObject", "Firmware update", nullptr, nullptr},
    {"QObject", "Help", nullptr, nullptr},
    {"QObject", "Language(语言)", nullptr, nullptr},
    {"QObject", "中文(Chinese)", nullptr, nullptr},
    {"QObject", "固件升级", nullptr, nullptr},
    {"QObject", "帮助", nullptr, nullptr},
    {"QObject", "英文(English)", nullptr, nullptr},
    {"QObject", "连接", nullptr, nullptr},
    {"CChart_Kst", "Num of segments:", "Num of segments:", "分段数："},
    {"CChart_Kst", "XAxis set", "XAxis set", "X轴设置"},
    {"CChart_Kst", "X_axis length:", "XAxis length:", "X轴长度："},
    {"CChart_Kst", "分段数:", "Num of segments:", "分段数："},
    {"CChart_Kst", "时间轴范围:", "Time axis range:", "时间轴范围："},
    {"CParaTable_Kst", "保存文件成功", "Save file success", "保存文件成功"},
    {"CParaTable_Kst", "打开文件失败", "Open file failed", "打开文件失败"},
    {"CParaTable_Kst", "提示", "Info", "提示"},
    {"CParaTable_Kst", "该文件不可读", "The file is unreadable", "该文件不可读"},
    {"CParaTable_Kst", "错误", "Error", "错误"},
    {"form_connect", "1", nullptr, nullptr},
    {"form_connect", "ID", "ID", "ID"},
    {"form_connect", "搜索连接驱动器", "Search and connect", "搜索连接驱动器"},
    {"form_connect_mult", "1-10", "1-10", "1-10"},
    {"form_connect_mult", "ID搜索范围", "ID range", "ID搜索范围"},
    {"form_connect_mult", "搜索设备", "Search", "搜索设备"},
    {"form_connect", "串口号", "COM", "COM"},
    {"form_connect_mult", "串口号", "COM", "COM"},
    {"form_connect", "搜索", "Search", "搜索"},
    {"form_connect_mult", "搜索", "Search", "搜索"},
    {"form_connect", "波特率", "Baud rate", "波特率"},
    {"form_connect_mult", "波特率", "Baud rate", "波特率"},
    {"Firmware_update", "串口号", "COM", "COM"},
    {"Firmware_update", "准备显示", "Ready to display", "准备显示"},
    {"Firmware_update", "准备读取数据", "Ready to read data", "准备读取数据"},
    {"Firmware_update", "固件升级", "Firmware Update", "固件升级"},
    {"Firmware_update", "打开", "Open", "打开"},
    {"Firmware_update", "显示完毕", "Display finished", "显示完毕"},
    {"Firmware_update", "读取数据完毕", "Read file finished", "读取数据完毕"},
    {"Firmware_update", "选择文件", "Choose file", "选择文件"},
    {"testFun", "MainWindow", "MainWindow", "MainWindow"},
    {"testFun", "开始测试", "Begin test", "开始测试"},
    {"Help", "帮助", nullptr, nullptr},
    {"about", "关于", "About", "关于"},
};

// One message element of a Linguist source. The flag stays false for a message whose translation
// has no type attribute.
struct TsEntry
{
    QString context;
    QString source;
    QString translation;
    bool unfinished = false;
};

// Reads the messages in file order and gives each the context name seen last, which works because
// a context's name stands before its messages. A file that can't be opened gives an empty list,
// and malformed XML gives the entries read up to the error.
QList<TsEntry> readTs(const QString& path)
{
    QList<TsEntry> out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        xml.readNext();
        // End tags, white space and comments pass by here. Context and message start tags are both
        // met in this one loop, so no nesting has to be tracked.
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            TsEntry entry;
            entry.context = context;
            // Visits the direct children of the message and stops at its end tag. Each child must
            // be read to its own end, by readElementText() or skipCurrentElement(), or the next
            // call would stop at that child's end tag and cut the message short.
            while (xml.readNextStartElement()) {
                if (xml.name() == QLatin1String("source")) {
                    entry.source = xml.readElementText();
                } else if (xml.name() == QLatin1String("translation")) {
                    // The attributes belong to the start tag, so they must be read before
                    // readElementText() moves the reader past it.
                    entry.unfinished = xml.attributes().value("type") == QLatin1String("unfinished");
                    entry.translation = xml.readElementText();
                } else {
                    // Skips other children, such as the location elements Linguist files may
                    // carry.
                    xml.skipCurrentElement();
                }
            }
            out << entry;
        }
    }
    // atEnd() is also true after a parse error, so the loop above ends the same way for a broken
    // file. Only this check tells the two cases apart.
    if (xml.hasError())
        qWarning("%s: %s", qPrintable(path), qPrintable(xml.errorString()));
    return out;
}

using Key = QPair<QString, QString>;   // context, source

// Reduces entries to their identity, without the translation. Duplicates collapse, so comparing
// the size of the set with that of the list reveals an entry that occurs twice.
QSet<Key> keys(const QList<TsEntry>& entries)
{
    QSet<Key> out;
    for (const TsEntry& e : entries)
        out.insert({e.context, e.source});
    return out;
}

// The texts uic passes to the translator: every <string> of the form that is not marked
// notr, under the form's class name as context.
QStringList readFormTexts(const QString& path, QString* context)
{
    // The context must come in empty, because only an empty one is filled. That way the form's own
    // class, which comes first, is kept and later class elements, such as those of custom widgets,
    // don't replace it.
    QStringList out;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return out;
    QXmlStreamReader xml(&file);
    // Names of the property elements open at this point, innermost last. It tells which property a
    // string belongs to.
    QStringList properties;
    while (!xml.atEnd()) {
        xml.readNext();
        // Pops the name when its property ends. This has to come before the start-element test,
        // which skips all end tags; otherwise a string would be matched to a property that is
        // already closed.
        if (xml.isEndElement() && xml.name() == QLatin1String("property"))
            properties.removeLast();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("property")) {
            properties << xml.attributes().value("name").toString();
        } else if (xml.name() == QLatin1String("class") && context->isEmpty()) {
            *context = xml.readElementText();
        } else if (xml.name() == QLatin1String("string")) {
            // As in readTs(), the attribute must be read before the text, since reading the text
            // moves the reader to the end tag.
            const bool notr = xml.attributes().value("notr") == QLatin1String("true");
            const QString text = xml.readElementText();
            // A string can stand outside any property, and last() must not be called on an empty
            // list. Strings marked notr, empty strings and style sheets are dropped below, as they
            // need no entry in the translation files.
            const QString property = properties.isEmpty() ? QString() : properties.last();
            if (!notr && !text.isEmpty() && property != QLatin1String("styleSheet"))
                out << text;
        }
    }
    return out;
}

// KST_TS_DIR must be a macro that expands to a string literal, because the compiler joins it with
// the text after it. For "English" the result is that directory followed by /English.ts.
QString tsPath(const char* language)
{
    return QStringLiteral(KST_TS_DIR "/%1.ts").arg(QLatin1String(language));
}

// Same scheme for the compiled files, which have a directory macro of their own. The language name
// is the only link between a source and its compiled file.
QString qmPath(const char* language)
{
    return QStringLiteral(KST_QM_DIR "/%1.qm").arg(QLatin1String(language));
}
}

// The slots share no state: each reads or loads the files itself. The first ones check the
// Linguist sources and the forms, the last two the compiled files.
class TestTranslationFiles : public QObject
{
    Q_OBJECT
private slots:
    void sourcesHoldTheSameEntries();
    void untranslatedMeansUnfinishedAndEmpty();
    void formTexts_data();
    void formTexts();
    void lookups_data();
    void lookups();
    void lookupFallsThroughToOlderTranslators();
};

// Compares the two sources as sets of context and source text, so the order of entries may differ
// between them but neither may have one that the other lacks.
void TestTranslationFiles::sourcesHoldTheSameEntries()
{
    const QList<TsEntry> chinese = readTs(tsPath("Chinese"));
    const QList<TsEntry> english = readTs(tsPath("English"));
    // A file that can't be read gives an empty list and fails here, instead of passing as two
    // equal empty sets further down.
    QCOMPARE(chinese.size(), 118);
    QCOMPARE(english.size(), 118);
    QCOMPARE(keys(chinese).size(), 118);   // no entry twice
    QCOMPARE(keys(chinese), keys(english));

    // Counting the English entries is enough, since the key sets were just found equal and free of
    // duplicates. The expected numbers add up to the total: 67+16+5+5+6+6+9+2+1+1 = 118. Adding an
    // entry means changing both the total and its context's count.
    QMap<QString, int> perContext;
    for (const TsEntry& e : english)
        ++perContext[e.context];
    const QMap<QString, int> expected{
        {"MainWindow", 67}, {"QObject", 16}, {"CChart_Kst", 5}, {"CParaTable_Kst", 5},
        {"form_connect", 6}, {"form_connect_mult", 6}, {"Firmware_update", 9},
        {"testFun", 2}, {"Help", 1}, {"about", 1}};
    QCOMPARE(perContext, expected);
}

void TestTranslationFiles::untranslatedMeansUnfinishedAndEmpty()
{
    // lrelease leaves out unfinished entries without text, which is what lets a lookup
    // fall through to an older translator.
    for (const char* language : {"Chinese", "English"}) {
        for (const TsEntry& e : readTs(tsPath(language))) {
            // Checks both directions. "参数需要保存" has no English translation, so in the English
            // source it must be marked unfinished and be empty, while each entry not marked so
            // must have text.
            if (e.unfinished)
                QVERIFY2(e.translation.isEmpty(), qPrintable(language + (": " + e.source)));
            else
                QVERIFY2(!e.translation.isEmpty(), qPrintable(language + (": " + e.source)));
        }
    }
}

// Makes one row per form found in the directory, so a new form is checked without a change here.
// Sorting by name keeps the order of the rows stable.
void TestTranslationFiles::formTexts_data()
{
    QTest::addColumn<QString>("form");
    const QDir forms(QStringLiteral(KST_FORMS_DIR));
    const QStringList files = forms.entryList({"*.ui"}, QDir::Files, QDir::Name);
    // A wrong or empty directory fails here rather than leaving the test without forms to check.
    QVERIFY(!files.isEmpty());
    for (const QString& f : files)
        QTest::newRow(qPrintable(f)) << forms.filePath(f);
}

void TestTranslationFiles::formTexts()
{
    QFETCH(QString, form);
    QString context;
    const QStringList texts = readFormTexts(form, &context);
    // An empty context means the form couldn't be read or names no class. Its texts would then be
    // looked up under no context, or there would be none to check.
    QVERIFY(!context.isEmpty());
    for (const char* language : {"Chinese", "English"}) {
        // Only the presence of an entry counts, not a translation. The title "帮助" of the Help form
        // passes although both files leave it untranslated. The keys are collected once per
        // language, before the texts are gone through.
        const QSet<Key> entries = keys(readTs(tsPath(language)));
        for (const QString& text : texts)
            QVERIFY2(entries.contains({context, text}),
                     qPrintable(QStringLiteral("%1 lacks %2 / \"%3\"").arg(language, context, text)));
    }
}

void TestTranslationFiles::lookups_data()
{
    QTest::addColumn<QString>("context");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("chinese");
    // Contexts repeat in kLookups, so the running number makes each row name unique, as in
    // "MainWindow 0", and leads back to the position in the table.
    int row = 0;
    for (const Lookup& l : kLookups) {
        // A nullptr becomes a null QString rather than an empty one. lookups() relies on that
        // difference.
        QTest::addRow("%s %d", l.context, row++)
            << QString::fromUtf8(l.context) << QString::fromUtf8(l.source)
            << (l.english ? QString::fromUtf8(l.english) : QString())
            << (l.chinese ? QString::fromUtf8(l.chinese) : QString());
    }
}

// Asks each compiled file directly. The translators are not installed, so neither can cover for a
// missing answer of the other, and no source text is returned in its place.
void TestTranslationFiles::lookups()
{
    QFETCH(QString, context);
    QFETCH(QString, source);
    QFETCH(QString, english);
    QFETCH(QString, chinese);

    QTranslator en;
    QTranslator cn;
    QVERIFY(en.load(qmPath("English")));
    QVERIFY(cn.load(qmPath("Chinese")));
    // These byte arrays own the UTF-8 text behind the constData() pointers, so they must live
    // until both translate() calls are done.
    const QByteArray c = context.toUtf8();
    const QByteArray s = source.toUtf8();
    // A null answer is what makes Qt ask the next translator.
    const QString enAnswer = en.translate(c.constData(), s.constData());
    const QString cnAnswer = cn.translate(c.constData(), s.constData());
    // Needed besides the comparisons below, because QString treats a null and an empty string as
    // equal. An empty but non-null answer would pass there, yet it would end Qt's search.
    QCOMPARE(enAnswer.isNull(), english.isNull());
    QCOMPARE(cnAnswer.isNull(), chinese.isNull());
    QCOMPARE(enAnswer, english);
    QCOMPARE(cnAnswer, chinese);
}

// Installs both files in the order that makes Chinese the newest and checks the three outcomes:
// the newest answers, the older one steps in, or the source text comes back.
void TestTranslationFiles::lookupFallsThroughToOlderTranslators()
{
    QTranslator en;
    QTranslator cn;
    QVERIFY(en.load(qmPath("English")));
    QVERIFY(cn.load(qmPath("Chinese")));
    QVERIFY(QCoreApplication::installTranslator(&en));
    QVERIFY(QCoreApplication::installTranslator(&cn));   // newest, asked first

    // The Chinese file has no translation for this source, so its null answer lets the older
    // English translator reply.
    QCOMPARE(QCoreApplication::translate("MainWindow", "导入标定数据文件"),
             QStringLiteral("Import calib data file"));
    // Both files have a translation here and the newest wins. The answer has a hyphen where the
    // source has an underscore, so it can't be the source text falling through.
    QCOMPARE(QCoreApplication::translate("MainWindow", "Kestro机器人_RV伺服电缸"),
             QStringLiteral("Kestro机器人-RV伺服电缸"));
    QCOMPARE(QCoreApplication::translate("QObject", "关于"), QStringLiteral("关于"));
    // Neither file translates this entry or the next, so translate() returns the source text
    // unchanged.
    QCOMPARE(QCoreApplication::translate("QObject", "连接"), QStringLiteral("连接"));
    QCOMPARE(QCoreApplication::translate("Help", "帮助"), QStringLiteral("帮助"));

    // With the Chinese translator gone, the lookup that just gave "关于" must reach the English
    // file. This shows that the earlier answer came from the Chinese one.
    QVERIFY(QCoreApplication::removeTranslator(&cn));
    QCOMPARE(QCoreApplication::translate("QObject", "关于"), QStringLiteral("About"));
    // The application object outlives this function and the translators are local variables, so
    // both are taken out before they go out of scope.
    QVERIFY(QCoreApplication::removeTranslator(&en));
}

// Runs with a QCoreApplication only, which is enough to install translators. No widgets are
// created, so the test needs no display.
QTEST_GUILESS_MAIN(TestTranslationFiles)
#include "tst_translation_files.moc"
