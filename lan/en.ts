<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>MainWindow</name>
    <message>
        <source>触摸屏现场工具</source>
        <translation>Touch Screen Field Tool</translation>
    </message>
    <message>
        <source>   诊 断  </source>
        <translation>   Diagnostics</translation>
    </message>
    <message>
        <source>   校 准  </source>
        <translation>   Calibration</translation>
    </message>
    <message>
        <source>   TUIO</source>
        <translation>   TUIO</translation>
    </message>
    <message>
        <source>  产品信息</source>
        <translation>  Product Info</translation>
    </message>
    <message>
        <source>  信号查看</source>
        <translation>  Signal View</translation>
    </message>
    <message>
        <source>  画点测试</source>
        <translation>  Draw Test</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>简体中文</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>繁体中文</source>
        <translation>繁體中文</translation>
    </message>
    <message>
        <source>选择语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>NWPushButton</source>
        <translation>NWPushButton</translation>
    </message>
    <message>
        <source>   关于...</source>
        <translation>   About...</translation>
    </message>
    <message>
        <source>Diagnostic tool</source>
        <translation>Diagnostic tool</translation>
    </message>
    <message>
        <source>Connected!</source>
        <translation>Connected!</translation>
    </message>
    <message>
        <source>Disconnected!</source>
        <translation>Disconnected!</translation>
    </message>
</context>
<context>
    <name>QDialogButtonBox</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>QThread</name>
    <message>
        <source>PanelConnect</source>
        <translation>Panel connected</translation>
    </message>
    <message>
        <source>PanelUnconnect</source>
        <translation>Panel not connected</translation>
    </message>
    <message>
        <source>log creat error!</source>
        <translation>Log file could not be created!</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>空白</source>
        <translation>Blank</translation>
    </message>
    <message>
        <source>损坏</source>
        <translation>Damaged</translation>
    </message>
    <message>
        <source>未知</source>
        <translation>Unknown</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>获取数据长度有误，解析失败！</source>
        <translation>Wrong data length received, parsing failed!</translation>
    </message>
</context>
<context>
    <name>subw_about</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>statusTip</source>
        <translation>statusTip</translation>
    </message>
    <message>
        <source>accessibleName</source>
        <translation>accessibleName</translation>
    </message>
    <message>
        <source>accessibleDescription</source>
        <translation>accessibleDescription</translation>
    </message>
    <message>
        <source>版本 Version 3.0</source>
        <translation>Version 3.0</translation>
    </message>
    <message>
        <source>发布时间 2020年 9月 1日</source>
        <translation>Released 1 September 2020</translation>
    </message>
    <message>
        <source>版权所有 保留所有权利</source>
        <translation>Copyright. All rights reserved.</translation>
    </message>
    <message>
        <source>用 户 手 册</source>
        <translation>User Manual</translation>
    </message>
    <message>
        <source>Ovex</source>
        <translation>Ovex</translation>
    </message>
    <message>
        <source>公司logo</source>
        <translation>Company logo</translation>
    </message>
    <message>
        <source>公司名称</source>
        <translation>Company name</translation>
    </message>
    <message>
        <source>公司网址</source>
        <translation>Company website</translation>
    </message>
    <message>
        <source>返回</source>
        <translation>Back</translation>
    </message>
</context>
</TS>
