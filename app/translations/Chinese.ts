<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN" sourcelanguage="zh_CN">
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
        <translation>RV系列伺服电缸</translation>
    </message>
    <message>
        <source>RV驱动器手册 </source>
        <translation>RV驱动器手册</translation>
    </message>
    <message>
        <source>QSerialPort::BreakConditionError</source>
        <translation>串口错误6：输入线上的硬件检测到中断状态</translation>
    </message>
    <message>
        <source>QSerialPort::DeviceNotFoundError</source>
        <translation>串口错误1：串口不存在</translation>
    </message>
    <message>
        <source>QSerialPort::FramingError</source>
        <translation>串口错误5：写入数据时硬件检测到帧错误</translation>
    </message>
    <message>
        <source>QSerialPort::NotOpenError</source>
        <translation>串口错误13：所进行的串口操作只能在串口被打开的时才能进行</translation>
    </message>
    <message>
        <source>QSerialPort::OpenError</source>
        <translation>串口错误3：串口已经被打开</translation>
    </message>
    <message>
        <source>QSerialPort::ParityError</source>
        <translation>串口错误4：读取数据时硬件检测到校验错误</translation>
    </message>
    <message>
        <source>QSerialPort::PermissionError</source>
        <translation>串口错误2：串口已经被其他程序占用</translation>
    </message>
    <message>
        <source>QSerialPort::ReadError</source>
        <translation>串口错误7：读取数据时发生IO错误</translation>
    </message>
    <message>
        <source>QSerialPort::ResourceError</source>
        <translation>串口错误9：资源失去连接</translation>
    </message>
    <message>
        <source>QSerialPort::TimeoutError</source>
        <translation>串口错误12：延时错误</translation>
    </message>
    <message>
        <source>QSerialPort::UnknownError</source>
        <translation>串口错误11：未知错误</translation>
    </message>
    <message>
        <source>QSerialPort::UnsupportedOperationError</source>
        <translation>串口错误10：系统不允许正在进行的串口操作</translation>
    </message>
    <message>
        <source>QSerialPort::WriteError</source>
        <translation>串口错误8：写入数据时发生IO错误</translation>
    </message>
    <message>
        <source>三角波跟随</source>
        <translation>三角波</translation>
    </message>
    <message>
        <source>中文(Chinese) </source>
        <translation>中文(Chinese)</translation>
    </message>
    <message>
        <source>串口未打开！</source>
        <translation>串口处于关闭状态</translation>
    </message>
    <message>
        <source>串口错误！</source>
        <translation>串口错误</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>停止</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>功能测试</source>
        <translation>功能测试</translation>
    </message>
    <message>
        <source>参数需要保存</source>
        <translation>参数需要保存</translation>
    </message>
    <message>
        <source>反向输出</source>
        <translation>反向输出</translation>
    </message>
    <message>
        <source>Kestro机器人_RV伺服电缸</source>
        <translation>Kestro机器人-RV伺服电缸</translation>
    </message>
    <message>
        <source>堵转 </source>
        <translation>堵转</translation>
    </message>
    <message>
        <source>堵转!</source>
        <translation>堵转！</translation>
    </message>
    <message>
        <source>实际运行次数</source>
        <translation>运行次数</translation>
    </message>
    <message>
        <source>导入标定数据文件</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>导出标定数据文件</source>
        <translation>导出标定数据文件</translation>
    </message>
    <message>
        <source>开始</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>异常 </source>
        <translation>异常</translation>
    </message>
    <message>
        <source>往复运行</source>
        <translation>往复运动</translation>
    </message>
    <message>
        <source>快速连接手册 </source>
        <translation>快速手册</translation>
    </message>
    <message>
        <source>急停</source>
        <translation>急停</translation>
    </message>
    <message>
        <source>抛物线跟随</source>
        <translation>抛物线</translation>
    </message>
    <message>
        <source>搜索连接</source>
        <translation>搜索连接</translation>
    </message>
    <message>
        <source>故障：</source>
        <translation>故障：</translation>
    </message>
    <message>
        <source>时间间隔/ms</source>
        <translation>时间间隔/ms</translation>
    </message>
    <message>
        <source>显示</source>
        <translation>显示</translation>
    </message>
    <message>
        <source>显示 </source>
        <translation>显示</translation>
    </message>
    <message>
        <source>最大位置</source>
        <translation>最大位置</translation>
    </message>
    <message>
        <source>最小位置</source>
        <translation>最小位置</translation>
    </message>
    <message>
        <source>正向输出</source>
        <translation>正向输出</translation>
    </message>
    <message>
        <source>正弦波跟随</source>
        <translation>正弦波</translation>
    </message>
    <message>
        <source>波形周期/ms</source>
        <translation>波形周期/ms</translation>
    </message>
    <message>
        <source>清除故障</source>
        <translation>清除故障</translation>
    </message>
    <message>
        <source>温度</source>
        <translation>温度</translation>
    </message>
    <message>
        <source>监控</source>
        <translation>监控</translation>
    </message>
    <message>
        <source>确认</source>
        <translation>确认</translation>
    </message>
    <message>
        <source>自动搜索 </source>
        <translation>自动搜索</translation>
    </message>
    <message>
        <source>英语(English) </source>
        <translation>英语(English)</translation>
    </message>
    <message>
        <source>设为 0 N</source>
        <translation>设置为0  N</translation>
    </message>
    <message>
        <source>设备列表</source>
        <translation>设备列表</translation>
    </message>
    <message>
        <source>设置运行次数</source>
        <translation>设置运行次数</translation>
    </message>
    <message>
        <source>软件说明 </source>
        <translation>软件使用说明</translation>
    </message>
    <message>
        <source>过流 </source>
        <translation>过流</translation>
    </message>
    <message>
        <source>过流!</source>
        <translation>过流！</translation>
    </message>
    <message>
        <source>过温 </source>
        <translation>过温</translation>
    </message>
    <message>
        <source>过温!</source>
        <translation>过温！</translation>
    </message>
    <message>
        <source>运动形式</source>
        <translation>运动形式</translation>
    </message>
    <message>
        <source>运行故障!</source>
        <translation>运行故障！</translation>
    </message>
    <message>
        <source>还原参数</source>
        <translation>还原参数</translation>
    </message>
    <message>
        <source>连接OK</source>
        <translation>连接成功</translation>
    </message>
    <message>
        <source>驱动器没有回复！</source>
        <translation>驱动器没有回应</translation>
    </message>
</context>
<context>
    <name>QObject</name>
    <message>
        <source>关于</source>
        <translation>关于</translation>
    </message>
    <message>
        <source>语言(Language)</source>
        <translation>语言(Language)</translation>
    </message>
    <message>
        <source>连接设备</source>
        <translation>连接设备</translation>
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
        <translation>分段数：</translation>
    </message>
    <message>
        <source>XAxis set</source>
        <translation>X轴设置</translation>
    </message>
    <message>
        <source>X_axis length:</source>
        <translation>X轴长度：</translation>
    </message>
    <message>
        <source>分段数:</source>
        <translation>分段数：</translation>
    </message>
    <message>
        <source>时间轴范围:</source>
        <translation>时间轴范围：</translation>
    </message>
</context>
<context>
    <name>CParaTable_Kst</name>
    <message>
        <source>保存文件成功</source>
        <translation>保存文件成功</translation>
    </message>
    <message>
        <source>打开文件失败</source>
        <translation>打开文件失败</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>提示</translation>
    </message>
    <message>
        <source>该文件不可读</source>
        <translation>该文件不可读</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>错误</translation>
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
        <translation>搜索连接驱动器</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>波特率</translation>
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
        <translation>ID搜索范围</translation>
    </message>
    <message>
        <source>搜索设备</source>
        <translation>搜索设备</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>搜索</source>
        <translation>搜索</translation>
    </message>
    <message>
        <source>波特率</source>
        <translation>波特率</translation>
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
        <translation>&lt;!DOCTYPE HTML PUBLIC &quot;-//W3C//DTD HTML 4.0//EN&quot; &quot;http://www.w3.org/TR/REC-html40/strict.dtd&quot;&gt;
&lt;html&gt;&lt;head&gt;&lt;meta name=&quot;qrichtext&quot; content=&quot;1&quot; /&gt;&lt;style type=&quot;text/css&quot;&gt;
p, li { white-space: pre-wrap; }
&lt;/style&gt;&lt;/head&gt;&lt;body style=&quot; font-family:'SimSun'; font-size:9pt; font-weight:400; font-style:normal;&quot;&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第一步：选择串口，并打开；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第二步：选择.bin文件；&lt;/p&gt;
&lt;p style=&quot; margin-top:0px; margin-bottom:0px; margin-left:0px; margin-right:0px; -qt-block-indent:0; text-indent:0px;&quot;&gt;第三步：给驱动器上电，该界面底部有数据下载提示，大约10秒，固件升级完成；&lt;/p&gt;&lt;/body&gt;&lt;/html&gt;</translation>
    </message>
    <message>
        <source>串口号</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>准备显示</source>
        <translation>准备显示</translation>
    </message>
    <message>
        <source>准备读取数据</source>
        <translation>准备读取数据</translation>
    </message>
    <message>
        <source>固件升级</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>打开</translation>
    </message>
    <message>
        <source>显示完毕</source>
        <translation>显示完毕</translation>
    </message>
    <message>
        <source>读取数据完毕</source>
        <translation>读取数据完毕</translation>
    </message>
    <message>
        <source>选择文件</source>
        <translation>选择文件</translation>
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
        <translation>开始测试</translation>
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
        <translation>关于</translation>
    </message>
</context>
</TS>
