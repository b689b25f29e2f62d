<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>2000</source>
        <translation>2000</translation>
    </message>
    <message>
        <source>RV系列伺服电缸</source>
        <translation>RV linear servo actuator</translation>
    </message>
    <message>
        <source>RV驱动器手册 </source>
        <translation>Product manual</translation>
    </message>
    <message>
        <source>QSerialPort::BreakConditionError</source>
        <translation>Error6:Break condition detected by the hardware on the input line.</translation>
    </message>
    <message>
        <source>QSerialPort::DeviceNotFoundError</source>
        <translation>Error1: attempting to open an non-existing COM</translation>
    </message>
    <message>
        <source>QSerialPort::FramingError</source>
        <translation>Error5:Framing error detected by the hardware while reading data</translation>
    </message>
    <message>
        <source>QSerialPort::NotOpenError</source>
        <translation>Error13: This error occurs when an operation is executed that can only be successfully performed if the device is open</translation>
    </message>
    <message>
        <source>QSerialPort::OpenError</source>
        <translation>Error3: this COM has been already opened</translation>
    </message>
    <message>
        <source>QSerialPort::ParityError</source>
        <translation>Error4: Parity error detected by the hardware while reading data</translation>
    </message>
    <message>
        <source>QSerialPort::PermissionError</source>
        <translation>Error2: this COM has been already opened by another process</translation>
    </message>
    <message>
        <source>QSerialPort::ReadError</source>
        <translation>Error7: An I/O error occurred while writing the data</translation>
    </message>
    <message>
        <source>QSerialPort::ResourceError</source>
        <translation>Error9:An I/O error occurred when a resource becomes unavailable</translation>
    </message>
    <message>
        <source>QSerialPort::TimeoutError</source>
        <translation>Error12:A timeout error occurred</translation>
    </message>
    <message>
        <source>QSerialPort::UnknownError</source>
        <translation>Error11:An unidentified error occurred</translation>
    </message>
    <message>
        <source>QSerialPort::UnsupportedOperationError</source>
        <translation>Error10:The requested device operation is not supported or prohibited by the running operating system.</translation>
    </message>
    <message>
        <source>QSerialPort::WriteError</source>
        <translation>Error8:An I/O error occurred while writing the data</translation>
    </message>
    <message>
        <source>三角波跟随</source>
        <translation>Triangular wave</translation>
    </message>
    <message>
        <source>中文(Chinese) </source>
        <translation>Chinese(中文)</translation>
    </message>
    <message>
        <source>串口未打开！</source>
        <translation>Not opened</translation>
    </message>
    <message>
        <source>串口错误！</source>
        <translation>Comm error</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>功能测试</source>
        <translation>Function test</translation>
    </message>
    <message>
        <source>参数需要保存</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>反向输出</source>
        <translation>Reverse output</translation>
    </message>
    <message>
        <source>Kestro机器人_RV伺服电缸</source>
        <translation>Kestro robots RV actuator</translation>
    </message>
    <message>
        <source>堵转 </source>
        <translation>Stall!</translation>
    </message>
    <message>
        <source>堵转!</source>
        <translation>Stall!</translation>
    </message>
    <message>
        <source>实际运行次数</source>
        <translation>Operation times</translation>
    </message>
    <message>
        <source>导入标定数据文件</source>
        <translation>Import calib data file</translation>
    </message>
    <message>
        <source>导出标定数据文件</source>
        <translation>Export calib data file</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>异常 </source>
        <translation>Run fault!</translation>
    </message>
    <message>
        <source>往复运行</source>
        <translation>Reciprocating at both ends</translation>
    </message>
    <message>
        <source>快速连接手册 </source>
        <translation>Quick Start</translation>
    </message>
    <message>
        <source>急停</source>
        <translation>EStop</translation>
    </message>
    <message>
        <source>抛物线跟随</source>
        <translation>Parabolic</translation>
    </message>
    <message>
        <source>搜索连接</source>
        <translation>Search and connect</translation>
    </message>
    <message>
        <source>故障：</source>
        <translation>Fault:</translation>
    </message>
    <message>
        <source>时间间隔/ms</source>
        <translation>Interval/ms</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>显示 </source>
        <translation>Display</translation>
    </message>
    <message>
        <source>最大位置</source>
        <translation>Max position</translation>
    </message>
    <message>
        <source>最小位置</source>
        <translation>Min position</translation>
    </message>
    <message>
        <source>正向输出</source>
        <translation>Forward output</translation>
    </message>
    <message>
        <source>正弦波跟随</source>
        <translation>sine wave</translation>
    </message>
    <message>
        <source>波形周期/ms</source>
        <translation>Period/ms</translation>
    </message>
    <message>
        <source>清除故障</source>
        <translation>Clear fault</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>Temperature</translation>
    </message>
    <message>
        <source>监控</source>
        <translation>Monitor</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>Confirm</translation>
    </message>
    <message>
        <source>自动搜索 </source>
        <translation>Automatic search</translation>
    </message>
    <message>
        <source>英语(English) </source>
        <translation>English(英语)</translation>
    </message>
    <message>
        <source>设为 0 N</source>
        <translation>Set Force 0  N</translation>
    </message>
    <message>
        <source>设备列表</source>
        <translation>Device list</translation>
    </message>
    <message>
        <source>设置运行次数</source>
        <translation>Set the number of runs</translation>
    </message>
    <message>
        <source>软件说明 </source>
        <translation>
软件使用说明


Software instructions</translation>
    </message>
    <message>
        <source>过流 </source>
        <translation>Over current!</translation>
    </message>
    <message>
        <source>过流!</source>
        <translation>Over current!</translation>
    </message>
    <message>
        <source>过温 </source>
        <translation>Over temperature!</translation>
    </message>
    <message>
        <source>过温!</source>
        <translation>Over temperature!</translation>
    </message>
    <message>
        <source>运动形式</source>
        <translation>Motion curve</translation>
    </message>
    <message>
        <source>运行故障!</source>
        <translation>Run fault!</translation>
    </message>
    <message>
        <source>还原参数</source>
        <translation>Restore factory settings</translation>
    </message>
    <message>
        <source>连接OK</source>
        <translation>successfully connected</translation>
    </message>
    <message>
        <source>驱动器没有回复！</source>
        <translation>RV Actuator not responding</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>语言(Language)</source>
        <translation>Language(语言)</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>Connect device</translation>
    </message>
    <message>
        <source>Abount</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Chinese(中文)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect device</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>English(英文)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Firmware update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Help</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Language(语言)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>中文(Chinese)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>英文(English)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>连接</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CChart_Kst</name>
    <message>
        <source>Num of segments:</source>
        <translation>Num of segments:</translation>
    </message>
    <message>
        <source>XAxis set</source>
        <translation>XAxis set</translation>
    </message>
    <message>
        <source>X_axis length:</source>
        <translation>XAxis length:</translation>
    </message>
    <message>
        <source>分段数:</source>
        <translation>Num of segments:</translation>
    </message>
    <message>
        <source>时间轴范围:</source>
        <translation>Time axis range:</translation>
    </message>
</context>
<context>
    <name>CParaTable_Kst</name>
    <message>
        <source>保存文件成功</source>
        <translation>Save file success</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>Open file failed</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Info</translation>
    </message>
    <message>
        <source>该文件不可读</source>
        <translation>The file is unreadable</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
</context>
<context>
    <name>form_connect</name>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ID</source>
        <translation>ID</translation>
    </message>
    <message>
        <source>搜索连接驱动器</source>
        <translation>Search and connect</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
</context>
<context>
    <name>form_connect_mult</name>
    <message>
        <source>1-10</source>
        <translation>1-10</translation>
    </message>
    <message>
        <source>ID搜索范围</source>
        <translation>ID range</translation>
    </message>
    <message>
        <source>搜索设备</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>Baud rate</translation>
    </message>
</context>
<context>
    <name>Firmware_update</name>
    <message>
        <source>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:'SimSun'; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第一步：选择串口，并打开；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第二步：选择.bin文件；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第三步：给驱动器上电，该界面底部有数据下载提示，大约10秒，固件升级完成；&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>准备显示</source>
        <translation>Ready to display</translation>
    </message>
    <message>
        <source>准备读取数据</source>
        <translation>Ready to read data</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>Firmware Update</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>显示完毕</source>
        <translation>Display finished</translation>
    </message>
    <message>
        <source>读取数据完毕</source>
        <translation>Read file finished</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>Choose file</translation>
    </message>
</context>
<context>
    <name>testFun</name>
    <message>
        <source>MainWindow</source>
        <translation>MainWindow</translation>
    </message>
    <message>
        <source>开始测试</source>
        <translation>Begin test</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>帮助</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>about</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
</context>
</TS>
